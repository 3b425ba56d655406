// The task list: loading "refreshBox", following its changes, search, sorting, ticks and deletion.
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accessibility_check.h"
#include "entities/ble_device.h"
#include "home_page.h"
#include "page_fixture.h"
#include "refresh_page.h"
#include "register_pages.h"
#include "tab_navigator.h"
#include "widgets/confirm_dialog.h"
#include "widgets/paginated_table.h"

namespace {

// Builds a task without storing it. The devices get consecutive addresses, so they stay distinct,
// and the entries have no template.
RefreshPtr task(const QString& id, const QString& name, qint64 created, int devices = 0) {
  QList<RefreshContentPtr> contents;
  for (int i = 0; i < devices; ++i) {
    BleAdvertisement ad;
    ad.name = QStringLiteral("RA_074_%1").arg(i);
    contents << std::make_shared<RefreshContent>(
        makeObservable(BleDevice(ad, 0, QString(), BlePeripheral::fromAddress(0xA4C138F01100ULL + i), -60, 0)), nullptr);
  }
  return std::make_shared<Refresh>(id, name, created, DeviceType::RA_074, contents);
}

// Writes under the task's own id, so storing a second task with the same id replaces the first.
void store(const RefreshPtr& t) { BoxStore::refreshBox().put(t->id, Value(t->toJson())); }

QStringList names(const QList<RefreshPtr>& rows) {
  QStringList out;
  for (const RefreshPtr& r : rows) out << r->name;
  return out;
}

class RefreshPageTest : public PageFixture {
 protected:
  // Tasks stored before this call are loaded with the page; those stored later reach it through
  // the box's changes.
  void open() {
    page = std::make_unique<RefreshPage>();
    page->resize(1000, 700);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  }
  QStringList shown() const { return names(page->source()->rows()); }
  // Replaces the field's text as typing does (an input method commits the Chinese text).
  void type(const QString& text) {
    QLineEdit* field = page->searchField();
    field->setFocus();
    field->selectAll();
    // Typing starts by emptying the field, so an empty text needs nothing more and the search is
    // simply cleared.
    QTest::keyClick(field, Qt::Key_Backspace);
    if (text.isEmpty()) return;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
  }
  // Looks through the rows the search lets through and ticks those with this name. A hidden or
  // unknown name changes nothing and raises no failure.
  void tick(const QString& name, bool on = true) {
    for (int r = 0; r < page->source()->rowCount(); ++r)
      if (page->source()->rows()[r]->name == name) page->source()->setRowSelected(r, on);
  }
  ConfirmDialog* confirmDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<ConfirmDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
  void confirm() {
    page->openDeleteDialog();
    ASSERT_NE(confirmDialog(), nullptr);
    EXPECT_EQ(confirmDialog()->windowTitle(), "删除任务");
    QTest::mouseClick(confirmDialog()->confirmButton(), Qt::LeftButton);
    QApplication::processEvents();
    // processEvents() does not carry out deleteLater() when no event loop is running, so the
    // pending deletions are sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(confirmDialog(), nullptr);
  }

  std::unique_ptr<RefreshPage> page;
};

}  // namespace

TEST_F(RefreshPageTest, LoadsNewestFirstAndRemovesABrokenRecordOnlyUnderItsOwnId) {
  store(task("t1", "a1", 100));
  store(task("t2", "Ba", 300));
  store(task("t3", "c", 200, 2));
  // The record has no devices and cannot be read as a task. Under k1 the key equals the id inside,
  // so it is removed; the copy under k2 carries the id "other" and has to stay. Both attempts are
  // logged.
  ValueMap broken{{"id", Value("k1")}, {"name", Value("缺少设备")}, {"createTime", Value(qint64(1))}};
  BoxStore::refreshBox().put("k1", Value(broken));
  ValueMap elsewhere = broken;
  elsewhere.insert("id", Value("other"));
  BoxStore::refreshBox().put("k2", Value(elsewhere));
  open();
  EXPECT_EQ(shown(), QStringList({"Ba", "c", "a1"}));
  EXPECT_FALSE(BoxStore::refreshBox().contains("k1"));
  EXPECT_TRUE(BoxStore::refreshBox().contains("k2")) << "its id names another record";
  EXPECT_EQ(logText.count("初始化刷新任务失败: "), 2);

  const QAbstractItemModel* cells = page->table()->pageModel();
  // The page model has one column ahead of the table's own, hence the added 1. Row 1 is "c", the
  // second newest, with its two devices.
  EXPECT_EQ(cells->index(1, 1 + RefreshTable::devices).data().toInt(), 2);
  EXPECT_EQ(cells->index(0, 1 + RefreshTable::type).data().toString(), "会议桌牌(7.4寸)");
  EXPECT_EQ(cells->index(0, 1 + RefreshTable::created).data().toString(),
            QDateTime::fromMSecsSinceEpoch(300).toString("yyyy-MM-dd HH:mm:ss"));
  EXPECT_EQ(cells->index(0, 1 + RefreshTable::action).data(TableRole::action).toString(), "编辑");
  EXPECT_FALSE(page->source()->isSortable(RefreshTable::type));
  EXPECT_FALSE(page->source()->isSortable(RefreshTable::action));
}

TEST_F(RefreshPageTest, FollowsTheBoxWithASearchInForce) {
  store(task("t1", "会议 A", 100));
  store(task("t2", "展台", 200));
  open();
  EXPECT_EQ(a11y::report(page.get()), "");
  type("会议");
  EXPECT_EQ(shown(), QStringList({"会议 A"}));

  store(task("t3", "会议 B", 300));  // new: at the top
  store(task("t4", "签到", 400));    // new, but not what the search asks for
  advance(0);                         // stored tasks are read back on the next turn
  EXPECT_EQ(shown(), QStringList({"会议 B", "会议 A"}));
  // The master list takes in 签到 although the search hides it, so it can appear once the search is
  // cleared.
  EXPECT_EQ(names(page->tasks()), QStringList({"签到", "会议 B", "展台", "会议 A"}));

  tick("会议 A");
  store(task("t1", "会议 A", 100, 1));
  // Two writes of t1 fall into one turn and the last one counts: the name is 会议 A2 and there are 3
  // devices, not 1. The tick was on the object that has been replaced.
  store(task("t1", "会议 A2", 100, 3));  // saved elsewhere: in place, a fresh object without its tick
  advance(0);
  EXPECT_EQ(names(page->tasks()), QStringList({"签到", "会议 B", "展台", "会议 A2"}));
  EXPECT_FALSE(page->tasks().last()->selected);
  EXPECT_EQ(page->tasks().last()->contents.size(), 3);

  store(task("t5", "会议 C", 500));  // stored and deleted within one turn: never listed
  BoxStore::refreshBox().remove("t5");
  BoxStore::refreshBox().remove("t3");
  advance(0);
  // t3 leaves the list through its removal from the box, and t5, gone before it could be read
  // back, leaves no trace.
  EXPECT_EQ(shown(), QStringList({"会议 A2"}));
  type("");
  EXPECT_EQ(shown(), QStringList({"签到", "展台", "会议 A2"}));
}

TEST_F(RefreshPageTest, SearchSortAndTicks) {
  store(task("t1", "a1", 100, 1));
  store(task("t2", "Ba", 300, 3));
  store(task("t3", "c", 200, 2));
  open();
  EXPECT_FALSE(page->deleteButton()->isVisible());
  EXPECT_TRUE(page->createButton()->isVisible());
  // Three tasks and seven empty rows make up the ten.
  EXPECT_EQ(page->table()->pageModel()->rowCount(), 10) << "empty rows fill the page";

  type("A");
  // The search ignores case: "A" finds both "Ba" and "a1", and they keep the newest-first order.
  EXPECT_EQ(shown(), QStringList({"Ba", "a1"}));
  type("");
  EXPECT_EQ(shown(), QStringList({"Ba", "c", "a1"}));

  page->table()->clickHeader(RefreshTable::devices);  // ascending
  page->table()->clickHeader(RefreshTable::devices);  // descending
  // Device counts 3, 2, 1 in descending order. The first click on another column starts ascending
  // again, so the creation times then run 100, 200, 300.
  EXPECT_EQ(shown(), QStringList({"Ba", "c", "a1"}));
  page->table()->clickHeader(RefreshTable::created);
  EXPECT_EQ(shown(), QStringList({"a1", "c", "Ba"}));
  EXPECT_EQ(names(page->tasks()), shown()) << "without a search the master list takes the order";

  tick("a1");
  tick("c");
  EXPECT_TRUE(page->deleteButton()->isVisible());
  tick("a1", false);
  tick("c", false);
  EXPECT_FALSE(page->deleteButton()->isVisible());
}

TEST_F(RefreshPageTest, DeletesOnlyTheShownTickedTasksThroughTheBox) {
  store(task("t1", "会议 A", 100));
  store(task("t2", "会议 B", 200));
  store(task("t3", "展台", 300));
  open();
  type("会议");
  // Select-all reaches the two tasks the search shows. 展台 is hidden, stays unticked and has to
  // outlive the deletion.
  QTest::mouseClick(page->table()->selectAllBox(), Qt::LeftButton);
  EXPECT_TRUE(page->deleteButton()->isVisible());

  io->failFromNow();
  confirm();
  // Rows go when the box reports a deletion, not when the button is pressed, so a failed write
  // leaves the list as it was.
  EXPECT_EQ(shown(), QStringList({"会议 B", "会议 A"})) << "no deletion event, no row gone";
  ASSERT_TRUE(loading->current().has_value());
  EXPECT_EQ(loading->current()->text, "删除失败");

  io->heal();
  // The ticks have survived the failure, so the same two tasks are deleted without being ticked
  // again.
  confirm();
  EXPECT_EQ(shown(), QStringList());
  EXPECT_EQ(names(page->tasks()), QStringList({"展台"}));
  EXPECT_TRUE(BoxStore::refreshBox().contains("t3"));
  ASSERT_TRUE(loading->current().has_value());
  EXPECT_EQ(loading->current()->text, "删除成功");
}

TEST_F(RefreshPageTest, EditPushesTheDetailRouteWithTheTask) {
  store(task("t1", "会议", 100));
  AppPages& pages = AppPages::to();
  registerPages(pages);
  pages.currentIndex.set(4);
  HomePage home;
  home.resize(1080, 720);
  home.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
  auto* list = dynamic_cast<RefreshPage*>(home.navigator(4)->top());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->table()->onAction, nullptr);
  // Kept from before the push, because the list swaps this object for a new one once the detail
  // page has stored the task. The route argument must still be this very object.
  const RefreshPtr listed = list->tasks().first();
  list->table()->onAction(0, RefreshTable::action);
  EXPECT_EQ(home.navigator(4)->routeNames(), QStringList({"/refresh", "/refresh/info"}));
  EXPECT_EQ(pages.argumentAs<RefreshPtr>(), listed);
  // The detail page stores the task as it opens: the list then holds the stored record, in place.
  advance(0);
  EXPECT_NE(list->tasks().first(), listed);
  EXPECT_EQ(list->tasks().first()->id, "t1");
}
