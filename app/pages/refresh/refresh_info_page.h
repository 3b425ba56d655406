#pragma once
// "/refresh/info": the working screen of one task. One card per entry (re-bound to the live bound
// devices on opening), a search, the select-all line, the floating bar of actions on the ticked
// entries, and the flows: adding devices, choosing a template or records, editing one entry,
// deleting entries and pushing the ticked entries to a face through the refresh engine.

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

#include "device_picker_dialog.h"
#include "entities/info.h"
#include "entities/refresh.h"
#include "reactive/observable.h"
#include "reactive/signal.h"

class BatchBar;
class EntryCard;
class EntryListModel;
class LogListWatch;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class SelectAllHeader;
namespace info_pages {
class CardGridView;
}

// The page's controller: the task shown. A new one for every opening of the route.
class RefreshInfoLogic {
 public:
  RefreshPtr refreshEntity;

  // Reads the route's argument (a missing or wrong one throws: the 404 page), then opens it.
  void onInit();
  // Re-binds each entry to the bound device of the same id, saves the task and logs it.
  void open(RefreshPtr task);
};

// Starts the task's save without waiting; a failure is logged by the save itself.
void saveInBackground(RefreshPtr task);

class RefreshInfoPage : public QWidget {
 public:
  static constexpr int kMaxTile = 300;

  explicit RefreshInfoPage(RefreshInfoLogic& logic, QWidget* parent = nullptr);
  ~RefreshInfoPage() override;

  const RefreshPtr& task() const { return task_; }
  const QString& keyword() const { return keyword_; }
  const QList<RefreshContentPtr>& visibleContents() const { return visible_; }
  const QList<RefreshContentPtr>& selectedContents() const { return selected_; }
  const QList<InfoPtr>& selectedInfos() const { return selectedInfos_.items(); }

  void setKeyword(const QString& keyword);
  // Recomputes what is shown from the task: the visible and ticked entries, the header, the bar.
  void rebuild();

  // The flows (each catches and reports its own failures).
  QCoro::Task<> addDevice(DevicePicker::Source source);
  QCoro::Task<> selectTemplate(QList<RefreshContentPtr> entries);
  QCoro::Task<> selectInfo(QList<RefreshContentPtr> entries);
  void editEntry(RefreshContentPtr entry);
  // What the entry editor's "保存" hands back.
  void adoptEdited(const RefreshContentPtr& entry, const RefreshContentPtr& edited);
  void openDeleteDialog();
  // What "确定" of the delete dialog runs: the ticked entries leave the task once it is stored.
  QCoro::Task<bool> deleteSelected();
  void refreshDevice();
  void toggleProgress();
  void clearSelection();
  void selectAllVisible(bool tick);

  // Parts, for tests.
  QLineEdit* searchField() const { return search_; }
  QPushButton* addBoundButton() const { return addBound_; }
  QPushButton* addScanButton() const { return addScan_; }
  QStackedWidget* body() const { return body_; }
  QLabel* emptyTitle() const { return emptyTitle_; }
  SelectAllHeader* header() const { return header_; }
  info_pages::CardGridView* grid() const { return grid_; }
  EntryCard* cardFor(int visibleRow) const;
  BatchBar* bar() const { return bar_; }

 protected:
  bool focusNextPrevChild(bool next) override;

 private:
  void watchEntries();
  void focusChanged(QWidget* now);
  QList<QWidget*> focusChain() const;

  RefreshPtr task_;
  QString keyword_;
  QList<RefreshContentPtr> visible_;
  QList<RefreshContentPtr> selected_;
  ObservableList<InfoPtr> selectedInfos_;
  bool batching_ = false;

  std::unique_ptr<LogListWatch> logs_;
  std::unique_ptr<EntryListModel> model_;
  QWidget* appBar_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* addBound_ = nullptr;
  QPushButton* addScan_ = nullptr;
  QStackedWidget* body_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  SelectAllHeader* header_ = nullptr;
  info_pages::CardGridView* grid_ = nullptr;
  QWidget* gridHost_ = nullptr;
  BatchBar* bar_ = nullptr;
  std::vector<Subscription> entrySubs_;
};
