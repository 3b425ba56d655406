// The folder column over the real folder box: its rows and counts, the choice kept by folder id,
// the folder dialog and the deletion, with box writes that fail on demand.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "entities/folder.h"
#include "page_fixture.h"
#include "widgets/confirm_dialog.h"
#include "widgets/folder_column.h"
#include "widgets/move_folder_dialog.h"

namespace {

using Op = RecordingLoading::Op;

// Runs a FolderColumn over the real folder box, with the chosen folder id, the favourites flag and
// the counts owned by the fixture as a page would own them. SetUp stores three template folders
// and one info folder; make() hands the column pointers to those fields and keeps the dialog it
// opens in a QPointer, which turns null once the dialog is deleted. Tests click or write to the
// box, then compare rows, page state and the recorded loading calls. TearDown drops the column
// before the base class winds down.
class FolderColumnTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    put({"a", "甲", FolderType::template_, 1000});
    put({"b", "乙", FolderType::template_, 3000});
    put({"c", "丙", FolderType::template_, 2000});
    put({"i", "分组", FolderType::info, 4000});  // another page's folder
  }
  void TearDown() override {
    column.reset();
    PageFixture::TearDown();
  }

  void put(const Folder& f) { BoxStore::folderBox().put(f.id, f.toJson()); }
  FolderColumn& make(FolderColumnTexts texts = FolderColumnTexts::templates(), FolderType type = FolderType::template_) {
    FolderColumn::Options o;
    o.type = type;
    o.texts = std::move(texts);
    o.folderId = &folderId;
    o.favoritesOnly = &favoritesOnly;
    o.counts = [this] { return counts; };
    o.openDialog = [this](QDialog* d) {
      opened = d;
      d->show();
    };
    // The new column is built before the assignment destroys the old one, so tests reset column
    // before a second make(); otherwise two columns would briefly share folderId and
    // favoritesOnly.
    column = std::make_unique<FolderColumn>(std::move(o));
    column->show();
    return *column;
  }
  QStringList rowIds() const {
    QStringList ids;
    for (const Folder& f : column->rows()) ids << f.id;
    return ids;
  }

  Observable<std::optional<QString>> folderId;
  Observable<bool> favoritesOnly{false};
  FolderCounts counts;
  std::unique_ptr<FolderColumn> column;
  QPointer<QDialog> opened;
};

TEST_F(FolderColumnTest, RowsOfItsTypeNewestFirstAfterTheFixedOnes) {
  // A folder dated later than kAllTime must still come after the two fixed rows. The rest falls by
  // time: future, b at 3000, c at 2000, a at 1000; i is left out by its type.
  put({"future", "未来", FolderType::template_, FolderColumn::kAllTime + 5});
  BoxStore::folderBox().put("broken", Value(QStringLiteral("not a folder")));
  make();
  EXPECT_EQ(rowIds(), (QStringList{"1", "2", "future", "b", "c", "a"}));
  EXPECT_EQ(column->rows()[0].name, QStringLiteral("全部模板"));
  EXPECT_EQ(column->rows()[1].name, QStringLiteral("我的收藏"));
  // The unreadable record is logged, skipped and left for the pages that share the box.
  EXPECT_TRUE(logText.contains("folder read error"));
  EXPECT_TRUE(BoxStore::folderBox().contains("broken"));

  column.reset();
  make(FolderColumnTexts::records(), FolderType::info);
  EXPECT_EQ(rowIds(), (QStringList{"1", "2", "i"}));
  EXPECT_EQ(column->rows()[0].name, QStringLiteral("全部信息"));
}

TEST_F(FolderColumnTest, CountsFollowRecount) {
  counts = {5, 2, {{"b", 3}}};
  make();
  EXPECT_EQ(column->subtitle("1"), QStringLiteral("5个模板"));
  EXPECT_EQ(column->subtitle("2"), QStringLiteral("2个模板"));
  EXPECT_EQ(column->subtitle("b"), QStringLiteral("3个模板"));
  EXPECT_EQ(column->subtitle("a"), QStringLiteral("0个模板"));
  // The column reads its counts through the callback, so the changed number reaches the label by
  // way of recount(). Until now a had no entry and read as 0.
  counts.byFolder["a"] = 1;
  column->recount();
  EXPECT_EQ(column->findChild<QWidget*>("folderRow_a")->findChild<QLabel*>("folderCount")->text(),
            QStringLiteral("1个模板"));

  struct Item {
    bool fav;
    std::optional<QString> folder;
  };
  // Each item counts towards all and under the folder id it carries, even when no such folder
  // exists: 4 in all, favourites from the first and third, a twice, gone once.
  const QList<Item> items{{true, "a"}, {false, "a"}, {true, std::nullopt}, {false, "gone"}};
  const FolderCounts c = FolderCounts::tally(items, [](const Item& i) { return i.fav; }, [](const Item& i) { return i.folder; });
  EXPECT_EQ(c.all, 4);
  EXPECT_EQ(c.favorites, 2);
  EXPECT_EQ(c.byFolder.value("a"), 2);
  EXPECT_EQ(c.byFolder.value("gone"), 1);
}

TEST_F(FolderColumnTest, TheChoiceIsKeptByFolderId) {
  make();
  QTest::mouseClick(column->findChild<QWidget*>("folderRow_c"), Qt::LeftButton);
  EXPECT_EQ(folderId.value(), std::optional<QString>("c"));
  EXPECT_FALSE(favoritesOnly.value());

  put({"d", "丁", FolderType::template_, 9000});  // goes in at row 2, above the chosen one
  EXPECT_EQ(rowIds(), (QStringList{"1", "2", "d", "b", "c", "a"}));
  // The insertion moved c from index 3 to 4, and removing b moves it back. A choice held by row
  // number would have slid to b here.
  EXPECT_EQ(column->selectedId(), "c");
  BoxStore::folderBox().remove("b");
  EXPECT_EQ(column->selectedId(), "c");
  EXPECT_EQ(folderId.value(), std::optional<QString>("c"));
  EXPECT_TRUE(static_cast<QAbstractButton*>(column->findChild<QWidget*>("folderRow_c"))->isChecked());

  BoxStore::folderBox().remove("c");  // the chosen one goes: back to all
  EXPECT_EQ(column->selectedId(), FolderColumn::kAllId);
  EXPECT_EQ(folderId.value(), std::nullopt);

  // Favourites is a flag beside the folder id, not a folder of its own: choosing row 2 leaves the
  // id empty and sets the flag.
  QTest::mouseClick(column->findChild<QWidget*>("folderRow_2"), Qt::LeftButton);
  EXPECT_EQ(folderId.value(), std::nullopt);
  EXPECT_TRUE(favoritesOnly.value());
  BoxStore::folderBox().remove("a");  // the last folder row goes; the favourites stay chosen
  EXPECT_TRUE(favoritesOnly.value());
}

TEST_F(FolderColumnTest, StartsOnThePagesChoice) {
  folderId.set(QStringLiteral("b"));
  make();
  EXPECT_EQ(column->selectedId(), "b");
  column.reset();
  // An id without a row falls back to the all row, and the column also clears the page's
  // observable, so page and column agree from the start.
  folderId.set(QStringLiteral("missing"));
  make();
  EXPECT_EQ(column->selectedId(), FolderColumn::kAllId);
  EXPECT_EQ(folderId.value(), std::nullopt);
}

TEST_F(FolderColumnTest, FolderDialogChecksSavesAndRenames) {
  struct Case {
    FolderColumnTexts texts;
    FolderType type;
  };
  for (const Case& c : {Case{FolderColumnTexts::templates(), FolderType::template_},
                        Case{FolderColumnTexts::records(), FolderType::info}}) {
    SCOPED_TRACE(c.texts.dialog.title.toStdString());
    column.reset();
    make(c.texts, c.type);
    loading->clear();
    column->findChild<QToolButton*>("addFolderButton")->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowTitle(), c.texts.dialog.title);
    auto* field = opened->findChild<QLineEdit*>("folderName");
    EXPECT_EQ(field->placeholderText(), c.texts.dialog.hint);
    QTest::keyClick(field, Qt::Key_Return);  // empty: the message, nothing written
    EXPECT_EQ(opened->findChild<QLabel*>("folderNameError")->text(), c.texts.dialog.hint);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(loading->calls().isEmpty());

    const qsizetype before = BoxStore::folderBox().length();
    QTest::keyClicks(field, "  ");  // blanks pass as typed
    opened->findChild<QPushButton*>("confirmButton")->click();
    // The dialog goes away some time after the click, so wait for the pointer to turn null before
    // reading the box.
    runUntil([&] { return !opened; });
    EXPECT_EQ(BoxStore::folderBox().length(), before + 1);
    // The new folder carries the current time, later than the seeded ones of its type, so it lands
    // at index 2, right behind the two fixed rows.
    EXPECT_EQ(column->rows()[2].name, QStringLiteral("  "));
    EXPECT_EQ(column->rows()[2].type, c.type);
    EXPECT_EQ(column->rows()[2].createTime, vs->nowMs());
    EXPECT_EQ(loading->calls(), (QList<RecordingLoading::Call>{
                                    {Op::show, "正在保存"}, {Op::success, "保存成功"}, {Op::dismissBusy, {}}}));
  }

  // Renaming keeps the id, the time and so the place.
  column.reset();
  make();
  // The blank-named template saved in the first pass is still in the box and holds index 2, which
  // puts b at 3.
  const Folder b = column->rows()[3];
  ASSERT_EQ(b.id, "b");
  column->openFolderDialog(b);
  auto* field = opened->findChild<QLineEdit*>("folderName");
  EXPECT_EQ(field->text(), QStringLiteral("乙"));
  field->setText(QStringLiteral("乙二"));
  opened->findChild<QPushButton*>("confirmButton")->click();
  runUntil([&] { return !opened; });
  EXPECT_EQ(column->rows()[3].id, "b");
  EXPECT_EQ(column->rows()[3].name, QStringLiteral("乙二"));
  EXPECT_EQ(column->rows()[3].createTime, 3000);
}

TEST_F(FolderColumnTest, FailedSaveAndDeleteSayItAndKeepTheDialogOpen) {
  make();
  column->openFolderDialog();
  opened->findChild<QLineEdit*>("folderName")->setText(QStringLiteral("新的"));
  io->failFromNow();
  loading->clear();
  opened->findChild<QPushButton*>("confirmButton")->click();
  // The dialog is expected to stay, so there is no closing to wait for; a round of events lets the
  // failed save run its course.
  QApplication::processEvents();
  EXPECT_TRUE(opened && opened->isVisible());
  EXPECT_EQ(loading->calls(), (QList<RecordingLoading::Call>{
                                  {Op::show, "正在保存"}, {Op::error, "保存失败"}, {Op::dismissBusy, {}}}));
  EXPECT_EQ(loading->current(), (RecordingLoading::Call{Op::error, "保存失败"}));  // stays for its time
  EXPECT_EQ(rowIds().size(), 5);
  opened->close();

  // Index 2 is b, the newest template. Writes still fail at this point, so the first confirmation
  // must leave both the dialog and the folder in place.
  column->openDeleteDialog(column->rows()[2]);
  ASSERT_EQ(column->rows()[2].id, "b");
  EXPECT_EQ(opened->windowTitle(), QStringLiteral("删除文件夹"));
  EXPECT_EQ(opened->findChild<QLabel*>("confirmText")->text(), QStringLiteral("删除文件夹后，文件夹内的模板将移动到全部模板中"));
  loading->clear();
  static_cast<ConfirmDialog*>(opened.data())->confirmButton()->click();
  QApplication::processEvents();
  EXPECT_TRUE(opened && opened->isVisible());
  EXPECT_EQ(loading->current(), (RecordingLoading::Call{Op::error, "删除失败"}));
  EXPECT_TRUE(rowIds().contains("b"));

  io->heal();
  // The second press goes to the same dialog: after a failed delete its button must work again
  // without reopening it.
  static_cast<ConfirmDialog*>(opened.data())->confirmButton()->click();
  runUntil([&] { return !opened; });
  EXPECT_FALSE(rowIds().contains("b"));
  EXPECT_FALSE(BoxStore::folderBox().contains("b"));
}

}  // namespace

namespace {

// The co_return is never reached, but it makes this function a coroutine. The exception is
// therefore kept in the task and rethrown where the task is awaited; without it, the throw would
// come straight out of the call.
QCoro::Task<bool> confirmThatThrows() {
  throw std::runtime_error("broken action");
  co_return true;
}
QCoro::Task<> moveThatThrows(std::optional<QString>) {
  throw std::runtime_error("broken move");
  co_return;
}

// What an action lets escape stops in the shared dialogs: logged, and the dialog left usable
// (the question stays open, the move dialog closes as after any move).
TEST_F(FolderColumnTest, AnActionThatThrowsStopsInItsDialog) {
  // A QPointer is needed because the dialog deletes itself after closing; a plain pointer would
  // dangle at the wait below.
  QPointer<ConfirmDialog> ask = new ConfirmDialog("删除", "确定吗？", [] { return confirmThatThrows(); });
  ask->show();
  ask->confirmButton()->click();
  QApplication::processEvents();
  ASSERT_TRUE(ask);
  EXPECT_TRUE(ask->isVisible());
  EXPECT_TRUE(ask->confirmButton()->isEnabled());
  EXPECT_TRUE(ask->closeButton()->isEnabled());
  EXPECT_TRUE(logText.contains("broken action"));
  ask->closeButton()->click();
  runUntil([&] { return !ask; });

  QPointer<MoveFolderDialog> move =
      new MoveFolderDialog(FolderType::template_, std::nullopt, QStringLiteral("全部模板"), moveThatThrows);
  move->show();
  move->findChild<QPushButton*>("confirmButton")->click();
  runUntil([&] { return !move; });
  EXPECT_FALSE(move);
  EXPECT_TRUE(logText.contains("broken move"));
}

}  // namespace
