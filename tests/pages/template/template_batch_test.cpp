// Folders and batch actions of the template list: the counts and the kept choice, the move
// dialog, the batch bar's delete and favourite buttons with box writes that fail on demand.
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "accessibility_check.h"
#include "template_grid_model.h"
#include "template_page.h"
#include "template_page_fixture.h"
#include "widgets/batch_bar.h"
#include "widgets/folder_column.h"
#include "widgets/move_folder_dialog.h"

namespace {

using Op = RecordingLoading::Op;

// Checks how folders and ticks act on the template list page: the folder counts, the move dialog,
// the batch bar, and the batch delete and favourite buttons. Templates are added before open
// builds the page; a test then changes the shared objects or the folder box, or presses the page's
// buttons. Results are compared in up to three places: the listed objects, the copies read back
// from the box and the recorded messages. Write failures are set on io between steps, so the same
// action can be tried both failing and working.
class TemplateBatchTest : public TemplatePageFixture {
 protected:
  // The move dialog lists these folders as new, mid, old, and the row numbers 0, 1 and 2 in the
  // tests rest on that.
  void SetUp() override {
    TemplatePageFixture::SetUp();
    folder("old", "旧", 1000);
    folder("mid", "中", 2000);
    folder("new", "新", 3000);
  }
  void TearDown() override {
    page.reset();
    TemplatePageFixture::TearDown();
  }
  TemplatePage& open() {
    page = std::make_unique<TemplatePage>();
    page->resize(1040, 680);
    page->show();
    settle();
    return *page;
  }
  // Box writes complete at once, so the flow a button starts is over when this returns and its
  // results can be read straight away.
  void press(const char* batchButton) {
    page->batchBar()->button(batchButton)->click();
    settle();
  }
  // Returns a move dialog found under the page, so an earlier one must be closed and deleted,
  // which settle sees to, before the next is opened.
  MoveFolderDialog* moveDialog() { return page->findChild<MoveFolderDialog*>(); }
  // Confirming deletes the dialog, so it is held by a QPointer; one still set after settle means
  // the dialog stayed open.
  void confirmMove() {
    QPointer<MoveFolderDialog> d = moveDialog();
    runVoid(d->confirm());
    settle();
    EXPECT_FALSE(d);  // closed in every case
  }

  std::unique_ptr<TemplatePage> page;
};

TEST_F(TemplateBatchTest, FolderCountsFollowAtOnceAndTheChoiceStaysOnItsFolder) {
  const TemplatePtr a = add("甲", 800, 480, true, "mid");
  const TemplatePtr b = add("乙", 800, 480, false, "mid");
  add("丙", 800, 480, false, "gone");  // a deleted folder's template stays under "全部模板"
  open();
  FolderColumn* col = page->folderColumn();
  // All three count under "1", only a is a favourite, and a and b are in mid. The template of the
  // folder gone counts in none of the folder rows.
  EXPECT_EQ(col->subtitle("1"), QStringLiteral("3个模板"));
  EXPECT_EQ(col->subtitle("2"), QStringLiteral("1个模板"));
  EXPECT_EQ(col->subtitle("mid"), QStringLiteral("2个模板"));
  // Favourites go from 1 to 2; moving a takes mid from 2 to 1 and gives new its first. No settle
  // comes between, so the counts have to change within the set calls.
  b->isFavorite.set(true);
  a->folderId.set(QStringLiteral("new"));
  EXPECT_EQ(col->subtitle("2"), QStringLiteral("2个模板"));
  EXPECT_EQ(col->subtitle("mid"), QStringLiteral("1个模板"));
  EXPECT_EQ(col->subtitle("new"), QStringLiteral("1个模板"));

  col->select("mid");
  EXPECT_EQ(page->model()->listed(), (QList<TemplatePtr>{b}));
  // The new row pushes mid from row 3 to row 4, so a choice remembered by row number would now be
  // on another folder. It has to be kept by id.
  folder("newest", "最新", 9000);  // goes in at row 2
  BoxStore::folderBox().remove("old");
  EXPECT_EQ(col->selectedId(), "mid");
  EXPECT_EQ(page->folderId(), std::optional<QString>("mid"));
  EXPECT_EQ(page->model()->listed(), (QList<TemplatePtr>{b}));
  BoxStore::folderBox().remove("mid");  // the chosen one: back to every template
  EXPECT_EQ(col->selectedId(), FolderColumn::kAllId);
  EXPECT_EQ(page->model()->listed().size(), 3);
  // Its templates keep their folder id.
  EXPECT_EQ(b->folderId(), std::optional<QString>("mid"));
}

TEST_F(TemplateBatchTest, MoveDialogPreselectsAndAFailureKeepsWhatWasSaved) {
  const TemplatePtr a = add("甲", 800, 480, false, "mid");
  const TemplatePtr b = add("乙", 800, 480, false, "gone");
  open();
  page->openMoveDialog({a});
  ASSERT_NE(moveDialog(), nullptr);
  QStringList ids;
  for (const Folder& f : moveDialog()->folders()) ids << f.id;
  EXPECT_EQ(ids, (QStringList{"new", "mid", "old"}));
  // Row 1 is mid, the folder a is in.
  EXPECT_EQ(moveDialog()->chosen(), 1);
  moveDialog()->close();
  settle();
  // b comes first and decides the row, although a's folder mid still exists.
  page->openMoveDialog({b, a});  // the first one's folder is gone: the first folder
  EXPECT_EQ(moveDialog()->chosen(), 0);
  moveDialog()->clickRadio(0);  // clearing the choice takes them out of every folder
  EXPECT_EQ(moveDialog()->chosen(), std::nullopt);
  a->checked.set(true);
  confirmMove();
  EXPECT_EQ(a->folderId(), std::nullopt);
  EXPECT_EQ(storedCopy(b)->folderId(), std::nullopt);
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::success, "移动成功"}));
  EXPECT_TRUE(a->checked());  // ticks stay after a move

  page->openMoveDialog({a, b});
  moveDialog()->clickRow(2);
  // One write passes and the next fails: a, first in the list, is stored in old, while b's write
  // fails and b stays without a folder.
  io->failAfter(1);
  loading->clear();
  confirmMove();
  // dismissBusy takes away only the busy note, so the error sent just before it is still up, as
  // the next check shows.
  EXPECT_EQ(loading->calls(), (QList<RecordingLoading::Call>{{Op::show, "移动中..."}, {Op::error, "移动失败"}, {Op::dismissBusy, {}}}));
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::error, "移动失败"}));
  EXPECT_EQ(a->folderId(), std::optional<QString>("old"));
  EXPECT_EQ(storedCopy(a)->folderId(), std::optional<QString>("old"));
  EXPECT_EQ(b->folderId(), std::nullopt);  // not stored, so not shown in the new folder either
  EXPECT_EQ(storedCopy(b)->folderId(), std::nullopt);
}

TEST_F(TemplateBatchTest, MoveDialogWithoutFolders) {
  // The setup's folders have to be gone before the dialog opens for it to show its hint.
  BoxStore::folderBox().removeAll({"old", "mid", "new"});
  const TemplatePtr a = add("甲");
  open();
  page->openMoveDialog({a});
  MoveFolderDialog* d = moveDialog();
  // The hint is spread over several labels, so the texts are gathered first and looked up one by
  // one.
  QStringList texts;
  for (QLabel* l : d->findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains("暂无文件夹"));
  EXPECT_TRUE(texts.contains("点击全部模板"));
  EXPECT_TRUE(texts.contains("按钮创建文件夹"));
  EXPECT_EQ(a11y::report(d), "");
  // Cleared so that the empty list below speaks for the confirm alone.
  loading->clear();
  confirmMove();
  EXPECT_TRUE(loading->calls().isEmpty());  // only closes
}

TEST_F(TemplateBatchTest, BarSlidesWithTheTicksOfTheListAndClearsThem) {
  const TemplatePtr a = add("甲");
  const TemplatePtr b = add("乙");
  open();
  EXPECT_FALSE(page->batchBar()->isVisible());
  a->checked.set(true);
  b->checked.set(true);
  advance(BatchBar::kSlideMs);
  EXPECT_EQ(page->batchBar()->gap(), BatchBar::kShownGap);
  // Only a stays listed; b keeps its tick out of sight.
  page->searchField()->setText("甲");
  press("batchClear");  // clears the listed ticks only
  EXPECT_FALSE(a->checked());
  EXPECT_TRUE(b->checked());
  // b is still ticked, but the bar goes by the listed ticks, so it slides out and is hidden at the
  // end of the slide.
  advance(BatchBar::kSlideMs);
  EXPECT_FALSE(page->batchBar()->isVisible());
}

TEST_F(TemplateBatchTest, BatchDeleteRemovesOnlyWhatTheBoxDeleted) {
  const TemplatePtr a = add("甲");
  const TemplatePtr b = add("乙");
  const TemplatePtr c = add("丙");
  for (const TemplatePtr& t : {a, b, c}) t->checked.set(true);
  open();
  press("batchDelete");
  QDialog* d = page->findChild<QDialog*>("batchDeleteDialog");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->findChild<QLabel*>("confirmText")->text(), QStringLiteral("确定要删除选中的模板吗？"));
  // The delete of a goes through and the next one fails, so b and c stay both in the box and in
  // the list.
  io->failAfter(1);
  loading->clear();
  confirm(d);
  EXPECT_FALSE(listed(a));
  EXPECT_FALSE(stored(a));
  EXPECT_TRUE(listed(b) && stored(b) && listed(c) && stored(c));
  EXPECT_EQ(loading->calls(), (QList<RecordingLoading::Call>{{Op::show, "删除中..."}, {Op::error, "删除失败"}, {Op::dismissBusy, {}}}));
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::error, "删除失败"}));

  io->heal();
  // Nothing is ticked again: b and c kept their ticks through the failure, and they are what this
  // round deletes.
  confirm(page->openBatchDeleteDialog());
  EXPECT_TRUE(templates->templates.isEmpty());
  EXPECT_EQ(BoxStore::templateBox().length(), 0);
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::success, "删除成功"}));
}

TEST_F(TemplateBatchTest, BatchFavouritesSaveOnlyWhatChangesAndReportFailures) {
  const TemplatePtr a = add("甲", 800, 480, true);
  const TemplatePtr b = add("乙");
  a->checked.set(true);
  b->checked.set(true);
  open();
  // No write may pass. a is a favourite already and needs none, so the failing write is b's.
  io->failAfter(0);
  press("batchFavorite");
  EXPECT_FALSE(b->isFavorite());  // its save failed: put back
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::error, "收藏失败"}));
  io->failAfter(1);  // one write: only the template that changes is saved
  press("batchFavorite");
  EXPECT_TRUE(b->isFavorite());
  EXPECT_TRUE(storedCopy(b)->isFavorite());
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::toast, "收藏成功"}));
  EXPECT_TRUE(a->checked() && b->checked());

  // Both are favourites by now, so both would change; neither is stored, and both marks come back.
  io->failFromNow();
  press("batchUnfavorite");
  EXPECT_TRUE(a->isFavorite() && b->isFavorite());
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::error, "取消收藏失败"}));
  io->heal();
  press("batchUnfavorite");
  EXPECT_FALSE(a->isFavorite() || b->isFavorite());
  EXPECT_FALSE(storedCopy(a)->isFavorite());
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::toast, "取消收藏成功"}));
}

}  // namespace
