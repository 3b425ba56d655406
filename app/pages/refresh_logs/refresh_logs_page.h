#pragma once

#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>

#include "reactive/signal.h"
#include "refresh_logs_source.h"
#include "time/scheduler.h"

class PaginatedTable;
class QLineEdit;
class QPushButton;
class RefreshLogsService;

// The tab "记录": every attempt log of the refresh engine in a paginated table whose start, end and
// status cells follow running attempts live; search by device name, address or template name; sort;
// tick and delete logs of attempts that are no longer running.
class RefreshLogsPage : public QWidget {
 public:
  explicit RefreshLogsPage(QWidget* parent = nullptr);
  ~RefreshLogsPage() override;

  PaginatedTable* table() const { return table_; }
  RefreshLogsSource* source() const { return source_.get(); }
  QLineEdit* searchField() const { return search_; }
  QPushButton* deleteButton() const { return delete_; }

  // The search: each edit of the field sets it.
  void setKeyword(const QString& keyword);
  // The delete dialog "删除设备", opened over the window.
  void openDeleteDialog();
  // What "确定" runs: the ticked logs that are not running leave the box, and only then the list.
  QCoro::Task<bool> deleteSelected();

 private:
  void relist();
  void relistSoon();
  void sort(int column, bool ascending);
  void updateDeleteButton();

  RefreshLogsService* engine_ = nullptr;
  std::unique_ptr<RefreshLogsSource> source_;
  PaginatedTable* table_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* delete_ = nullptr;
  QString keyword_;
  Subscription listSub_;
  Subscription selectionSub_;
  Timer relistTimer_;
};
