#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

#include "entities/refresh.h"
#include "reactive/signal.h"
#include "time/scheduler.h"
#include <value/value.h>
#include "widgets/table_rows_model.h"

class PaginatedTable;
class QLineEdit;
class QPushButton;
namespace zelt {
struct BoxEvent;
}

// The rows of the task table; a row's tick is the task's own `selected` flag.
using RefreshDataSource = ListTableModel<RefreshPtr>;

namespace RefreshTable {
enum Column { name, devices, created, type, action };
std::unique_ptr<RefreshDataSource> makeSource();
// The tasks whose name holds the keyword in any case, in list order; all of them for an empty one.
QList<RefreshPtr> filter(const QList<RefreshPtr>& tasks, const QString& keyword);
}  // namespace RefreshTable

// The tab "任务": the stored refresh tasks in a paginated table that follows "refreshBox" (new
// tasks at the top, saved ones in place, deleted ones gone), searched by name, sorted, ticked and
// deleted; "编辑" opens a task's detail page and "创建任务" the creation wizard.
class RefreshPage : public QWidget {
 public:
  explicit RefreshPage(QWidget* parent = nullptr);
  ~RefreshPage() override;

  // What "创建任务" opens (the creation wizard); nothing until one is set.
  std::function<void()> onCreate;

  PaginatedTable* table() const { return table_; }
  RefreshDataSource* source() const { return source_.get(); }
  const QList<RefreshPtr>& tasks() const { return tasks_; }
  QLineEdit* searchField() const { return search_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* createButton() const { return create_; }

  void setKeyword(const QString& keyword);
  void openDeleteDialog();
  // What "确定" runs: the ticked tasks leave the box; their rows go with the box's events.
  QCoro::Task<bool> deleteSelected();

 private:
  void load();
  void boxChanged(const zelt::BoxEvent& event);
  void readSaved();
  void showRows(QList<RefreshPtr> rows);
  void sort(int column, bool ascending);
  void edit(int row);
  void updateDeleteButton();

  QList<RefreshPtr> tasks_;  // every task, newest first after loading
  // Tasks stored since the last turn, in the order first stored, each with its latest map: read once
  // on the next turn, so a flow that stores a large task does not also decode it in its own turn.
  QList<std::pair<QString, Value>> saved_;
  Timer readTurn_;
  QString keyword_;
  std::unique_ptr<RefreshDataSource> source_;
  PaginatedTable* table_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* create_ = nullptr;
  Subscription selectionSub_;
};
