// The template list page and its picker mode over the real services: the live filter, the
// select-all line, the cards' star and controls, "编辑" and the editor's save, the single delete.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "accessibility_check.h"
#include "size_tabs.h"
#include "template_actions.h"
#include "template_grid_model.h"
#include "template_grid_view.h"
#include "template_page_fixture.h"
#include "template_page.h"
#include "thumbnail_cache.h"
#include "widgets/batch_bar.h"
#include "widgets/folder_column.h"
#include "widgets/select_all_header.h"

namespace {

using Op = RecordingLoading::Op;

// Opens the template list page, or its picker mode when open is given a device type, and works it
// with typed text, clicked tabs and chips, mouse clicks on cards, menu entries and keys. Results
// are read from the page's model, the shared templates, the box and the recorded messages. Cards
// are painted inside one view, so clicks aim at points from cardLayout, and row numbers count in
// the filtered list of that moment. Editing goes through the fixture's "/template/edit" route,
// whose recorded arguments hold the editor's copy and its save.
class TemplatePageTest : public TemplatePageFixture {
 protected:
  void TearDown() override {
    page.reset();
    TemplatePageFixture::TearDown();
  }
  // With a type the page lists that size alone and has no create button or batch bar; their
  // accessors then return null.
  TemplatePage& open(std::optional<DeviceType> type = std::nullopt) {
    page = std::make_unique<TemplatePage>(type);
    page->resize(1040, 680);
    page->show();
    settle();
    return *page;
  }
  QStringList names() const {
    QStringList out;
    for (const TemplatePtr& t : page->model()->listed()) out << t->name();
    return out;
  }
  // Clicks inside a card: its star or its right control.
  void clickStar(int row) { QTest::mouseClick(page->grid()->viewport(), Qt::LeftButton, {}, page->grid()->cardLayout(row).star.center()); }
  // The tests use this while tick boxes are shown, when a click on the right control turns the
  // card's tick on or off.
  void clickControl(int row) {
    QTest::mouseClick(page->grid()->viewport(), Qt::LeftButton, {}, page->grid()->cardLayout(row).control.center());
  }
  // Finds the entry by its text, so the order of the menu does not matter. ASSERT_NE and FAIL
  // leave only this helper; the calling test is marked failed but runs on.
  void trigger(QMenu* menu, const QString& text) {
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->text() == text) {
        a->trigger();
        settle();
        return;
      }
    FAIL() << "no entry " << text.toStdString();
  }

  std::unique_ptr<TemplatePage> page;
};

TEST_F(TemplatePageTest, TheFilterFollowsEveryInputAndTheTemplatesThemselves) {
  const TemplatePtr a = add("会议A", 800, 480, true, "f1", {"简约"});
  const TemplatePtr b = add("会议B", 296, 152, false, "f1");
  const TemplatePtr c = add("标签C", 640, 400, true, "f2", {"简约"});
  folder("f1", "一", 1);
  folder("f2", "二", 2);
  open();
  EXPECT_EQ(names(), (QStringList{"会议A", "会议B", "标签C"}));

  page->searchField()->setText("会议");
  EXPECT_EQ(names(), (QStringList{"会议A", "会议B"}));
  // Tab 0 takes every size. Tab 1 drops 会议B, which is 296 x 152, while the search still keeps 标签C
  // out.
  page->sizeTabs()->tab(1)->click();  // 800 x 480
  EXPECT_EQ(names(), (QStringList{"会议A"}));
  page->sizeTabs()->tab(0)->click();
  // 标签C has this category too, but the search text is still set and its name lacks it.
  page->chip("简约")->click();
  EXPECT_EQ(names(), (QStringList{"会议A"}));
  page->chip("简约")->click();  // deselecting clears the choice
  EXPECT_EQ(page->category(), QString());
  page->searchField()->clear();

  // "2" is the favourites row; a and c carry the mark, in different folders.
  page->folderColumn()->select("2");
  EXPECT_EQ(names(), (QStringList{"会议A", "标签C"}));
  // The grid follows the templates' own changes at once.
  a->isFavorite.set(false);
  EXPECT_EQ(names(), (QStringList{"标签C"}));
  page->folderColumn()->select("f1");
  EXPECT_EQ(names(), (QStringList{"会议A", "会议B"}));
  b->folderId.set(QStringLiteral("f2"));
  EXPECT_EQ(names(), (QStringList{"会议A"}));
  // The folder f1 still applies, and its only template, a, has no 新 in its name, so nothing is
  // listed and the select-all line is hidden.
  page->searchField()->setText("新");
  EXPECT_TRUE(page->showsEmptyTile());
  EXPECT_FALSE(page->header()->isVisible());
  // a is in f1 already, so the new name alone brings it back.
  a->name.set("新名字");
  EXPECT_EQ(names(), (QStringList{"新名字"}));
  EXPECT_FALSE(page->showsEmptyTile());
  page->searchField()->clear();
  page->chip("简约")->click();
  // c lies in f2, outside the chosen folder. a is the one card listed, so the list empties when a
  // loses its category on the next line.
  c->categories.set({});
  a->categories.set({});
  EXPECT_TRUE(page->showsEmptyTile());
  EXPECT_FALSE(page->batchBar()->isShown());
}

TEST_F(TemplatePageTest, SelectAllLineTicksTheListedTemplatesAndStarsHideWhileOneIsTicked) {
  QList<TemplatePtr> ts;
  for (int i = 0; i < 5; ++i) ts << add(QStringLiteral("模板%1").arg(i));
  // Another size, so the tab chosen below leaves it out, and ticking all must not reach it.
  const TemplatePtr other = add("别的", 296, 152);
  open();
  page->sizeTabs()->tab(1)->click();
  ts[1]->checked.set(true);
  ts[3]->checked.set(true);
  SelectAllHeader* h = page->header();
  // Both numbers are about the listed templates: five of the six added, two of them ticked.
  EXPECT_EQ(h->box()->text(), QStringLiteral("全选，共5个模板，已选中2个"));
  EXPECT_EQ(h->boxState(), Qt::PartiallyChecked);
  EXPECT_FALSE(page->grid()->starsShown());
  EXPECT_TRUE(page->grid()->ticksShown());

  h->box()->click();  // mixed: ticks all five
  for (const TemplatePtr& t : ts) EXPECT_TRUE(t->checked());
  EXPECT_FALSE(other->checked());
  EXPECT_EQ(h->boxState(), Qt::Checked);
  // All five are ticked now, so this click clears them.
  h->box()->click();
  for (const TemplatePtr& t : ts) EXPECT_FALSE(t->checked());
  EXPECT_EQ(h->box()->text(), QStringLiteral("全选，共5个模板，已选中0个"));
  EXPECT_TRUE(page->grid()->starsShown());

  // A tick the filter hides no longer hides the stars (the list's own rule).
  ts[0]->checked.set(true);
  EXPECT_FALSE(page->grid()->starsShown());
  page->searchField()->setText("模板4");
  EXPECT_TRUE(page->grid()->starsShown());
  EXPECT_FALSE(page->grid()->ticksShown());
  EXPECT_FALSE(page->batchBar()->isShown());
}

TEST_F(TemplatePageTest, PickerListsOneSizeAndKeepsOneTickAcrossTheWholeList) {
  const TemplatePtr big = add("桌牌", 800, 480);
  const TemplatePtr l1 = add("标签1", 296, 152);
  const TemplatePtr l2 = add("标签2", 296, 152);
  big->checked.set(true);  // a tick of the list page elsewhere
  open(DeviceType::RD_026);
  EXPECT_EQ(page->sizeTabs()->count(), 1);
  EXPECT_EQ(page->sizeTabs()->tab(0)->accessibleName(), DeviceType(DeviceType::RD_026).name() + " 296x152");
  EXPECT_EQ(names(), (QStringList{"标签1", "标签2"}));
  EXPECT_EQ(page->createButton(), nullptr);
  EXPECT_EQ(page->batchBar(), nullptr);
  EXPECT_FALSE(page->header()->box()->isVisible());
  EXPECT_FALSE(page->grid()->starsShown());
  EXPECT_TRUE(page->grid()->ticksShown());

  // A new tick clears the others over the whole shared list: big is of another size and not shown
  // here, yet it loses its tick.
  clickControl(0);
  EXPECT_TRUE(l1->checked());
  EXPECT_FALSE(big->checked());
  clickControl(1);
  EXPECT_TRUE(l2->checked());
  EXPECT_FALSE(l1->checked());
  clickControl(1);  // unticking leaves none
  EXPECT_FALSE(l2->checked());
  // The keyboard does the same: Space on the current card.
  page->grid()->setFocus();
  // Space acts on the current card, so row 0, which is 标签1, is made current first.
  page->grid()->setCurrentIndex(page->model()->index(0));
  QTest::keyClick(page->grid(), Qt::Key_Space);
  EXPECT_TRUE(l1->checked());
}

TEST_F(TemplatePageTest, StarSavesOrPutsTheMarkBack) {
  const TemplatePtr t = add("模板");
  open();
  clickStar(0);
  settle();
  EXPECT_TRUE(t->isFavorite());
  EXPECT_TRUE(storedCopy(t)->isFavorite());
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::toast, "已收藏"}));

  // t carries the mark now, so the next click tries to remove it, and the message is the one for a
  // failed removal.
  io->failFromNow();
  clickStar(0);
  settle();
  EXPECT_TRUE(t->isFavorite());  // put back: nothing was stored
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::error, "取消收藏失败"}));
  io->heal();
  // Changes the object alone, without a write, so that the next click is an attempt to add the
  // mark and gives the other message.
  t->isFavorite.set(false);
  io->failFromNow();
  clickStar(0);
  settle();
  EXPECT_FALSE(t->isFavorite());
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::error, "收藏失败"}));
}

TEST_F(TemplatePageTest, CardMenuEntries) {
  const TemplatePtr t = add("模板");
  const TemplatePtr u = add("另一个");
  open();
  // The call returns the open menu without waiting for a choice, so the test can read its entries
  // and trigger one itself.
  QMenu* menu = page->grid()->openCardMenu(0);
  QStringList entries;
  for (QAction* a : menu->actions()) entries << a->text();
  EXPECT_EQ(entries, (QStringList{"编辑", "移动", "选中", "删除"}));
  trigger(menu, "选中");
  EXPECT_TRUE(t->checked());
  // From then on every card shows its tick box and the batch bar comes in.
  EXPECT_TRUE(page->grid()->ticksShown());
  advance(BatchBar::kSlideMs);
  EXPECT_TRUE(page->batchBar()->isVisible());
  EXPECT_EQ(page->batchBar()->gap(), BatchBar::kShownGap);
  // Tick boxes are shown by now, so this ticks the second card; unlike in the picker, the first
  // tick stays.
  clickControl(1);
  EXPECT_TRUE(u->checked());  // ticks add up in the list
  EXPECT_TRUE(t->checked());

  // The keyboard menu holds the star too.
  t->checked.set(false);
  u->checked.set(false);
  QMenu* keys = page->grid()->openKeyboardMenu(1);
  trigger(keys, "收藏");
  EXPECT_TRUE(u->isFavorite());
}

TEST_F(TemplatePageTest, EditOpensAFreshCopyAndTheSaveListsACopyOnlyWhenStored) {
  const TemplatePtr t = add("模板");
  t->name.set("改过未存");  // the listed object differs from the stored one
  open();
  trigger(page->grid()->openCardMenu(0), "编辑");
  ASSERT_EQ(edits.size(), 1);
  EXPECT_EQ(navigator->routeNames().last(), "/template/edit");
  TemplatePtr editing = edits[0].templ;
  EXPECT_NE(editing, t);
  EXPECT_EQ(editing->name(), "模板");  // read afresh from the box

  editing->name.set("新名");
  // Runs the save the page handed to the editor, with the editor's own object as its argument.
  std::optional<bool> ok = run(edits[0].onSave(editing));
  ASSERT_TRUE(ok && *ok);
  const TemplatePtr shownNow = templates->templates[0];
  EXPECT_EQ(shownNow->name(), "新名");
  EXPECT_NE(shownNow, editing);  // a copy: later edits stay in the editor
  editing->name.set("放弃的修改");
  EXPECT_EQ(templates->templates[0]->name(), "新名");
  EXPECT_EQ(storedCopy(t)->name(), "新名");

  // With writes failing, the save has to answer false and leave the listed copy under its last
  // stored name.
  io->failFromNow();
  editing->name.set("存不下");
  ok = run(edits[0].onSave(editing));
  // The optional is checked before it is read: a failed save still has to give an answer, and that
  // answer is false.
  ASSERT_TRUE(ok);
  EXPECT_FALSE(*ok);
  EXPECT_EQ(templates->templates[0]->name(), "新名");
  io->heal();

  // A listed template the box lacks (its save failed): the editor gets a copy of the listed one.
  auto unsaved = std::make_shared<Template>("unsaved", 800, 480, 5);
  unsaved->name.set("未保存");
  // Put at the front, it becomes card 0 for the menu below. It is never put in the box, so there
  // is no stored copy to open.
  templates->templates.prepend(unsaved);
  trigger(page->grid()->openCardMenu(0), "编辑");
  ASSERT_EQ(edits.size(), 2);
  EXPECT_EQ(edits[1].templ->id, "unsaved");
  EXPECT_EQ(edits[1].templ->name(), "未保存");
  EXPECT_NE(edits[1].templ, unsaved);
}

TEST_F(TemplatePageTest, SingleDeleteKeepsTheTemplateWhenTheBoxFails) {
  const TemplatePtr t = add("模板");
  open();
  io->failFromNow();
  trigger(page->grid()->openCardMenu(0), "删除");
  QDialog* d = page->findChild<QDialog*>("deleteTemplateDialog");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("删除模板"));
  EXPECT_EQ(d->findChild<QLabel*>("confirmText")->text(), QStringLiteral("确定删除该模板吗？"));
  // The dialog is already open; clearing here leaves only the calls made by the delete itself.
  loading->clear();
  confirm(d);
  EXPECT_TRUE(listed(t));
  EXPECT_TRUE(stored(t));
  EXPECT_EQ(loading->calls(), (QList<RecordingLoading::Call>{{Op::show, "删除中..."}, {Op::error, "删除失败"}, {Op::dismissBusy, {}}}));
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::error, "删除失败"}));  // stays for its time

  io->heal();
  // The same delete with writes working again: the template now leaves the list and the box
  // together.
  confirm(page->openDeleteDialog(t));
  EXPECT_FALSE(listed(t));
  EXPECT_FALSE(stored(t));
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::success, "删除成功"}));
}

TEST_F(TemplatePageTest, ThumbnailsAreDrawnOncePerChangeOfTheirTemplate) {
  const TemplatePtr a = add("甲");
  add("乙");
  open();
  // repaint paints at once instead of queuing an update, so the draw count can be read right after
  // it.
  page->grid()->viewport()->repaint();
  // Counts from the creation of the page, so two draws for two cards means that whatever was
  // painted while opening was not drawn a second time.
  const qint64 first = page->thumbnails()->draws();
  EXPECT_EQ(first, 2);
  page->grid()->viewport()->repaint();
  page->grid()->viewport()->repaint();
  EXPECT_EQ(page->thumbnails()->draws(), first);
  // Only the thumbnail of a is out of date; the one of 乙 is reused, so the count goes from 2 to 3.
  a->backgroundColor.set(qRgb(255, 0, 0));
  page->grid()->viewport()->repaint();
  EXPECT_EQ(page->thumbnails()->draws(), first + 1);
}

// Square cells at most 260 wide, 20 apart, as few columns as that allows, at any width.
TEST_F(TemplatePageTest, CellsAreAtMost260WideInTheFewestColumns) {
  for (int i = 0; i < 8; ++i) add(QStringLiteral("模板%1").arg(i));
  open();
  TemplateGridView* grid = page->grid();
  // Width of one cell when the usable width is split into this many columns with 20 between them,
  // rounded down.
  auto cellFor = [](int usable, int columns) { return (usable - 20 * (columns - 1)) / columns; };
  // The column count changes where a cell would pass 260. At 541 usable, two columns give 521 / 2
  // = 260 and fit; at 542 they would give 261, so there are three of 502 / 3 = 167.
  for (int width : {300, 540, 550, 560, 561, 820, 830, 840, 841, 1120, 1200}) {
    grid->resize(width, 600);
    // The viewport can be narrower than the grid, as a frame or scroll bar takes room, so it is
    // measured after each resize.
    const int usable = grid->viewport()->width() - 2 * TemplateGridView::kMargin;
    SCOPED_TRACE(usable);
    EXPECT_LE(grid->cellSize(), 260);
    EXPECT_EQ(grid->cellSize(), cellFor(usable, grid->columns()));
    if (grid->columns() > 1) EXPECT_GT(cellFor(usable, grid->columns() - 1), 260) << "one column fewer would do";
    EXPECT_EQ(grid->cardLayout(0).card.width(), grid->cardLayout(0).card.height());
    if (grid->columns() > 1) EXPECT_EQ(grid->cardLayout(1).card.left() - grid->cardLayout(0).card.right() - 1, 20);
  }
}

// The cards are painted, not widgets: a screen reader still meets each one, by its name and state,
// and hears the card the arrow keys land on.
TEST_F(TemplatePageTest, ScreenReadersMeetEveryCard) {
  const TemplatePtr a = add("甲");
  const TemplatePtr b = add("乙", 296, 152);
  open();
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(page->grid());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->role(), QAccessible::List);
  EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("模板列表"));
  ASSERT_EQ(grid->childCount(), 2);
  QAccessibleInterface* card = grid->child(1);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->role(), QAccessible::ListItem);
  EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("乙，296x152"));
  // A reader reaches a card from its parent, by its index or from a point on the screen, so all
  // these ways have to lead to the same interface.
  EXPECT_EQ(card->parent(), grid);
  EXPECT_EQ(grid->indexOfChild(card), 1);
  // An accessible rect is in screen coordinates and cardLayout in those of the viewport, hence
  // mapToGlobal.
  EXPECT_EQ(card->rect().center(), page->grid()->viewport()->mapToGlobal(page->grid()->cardLayout(1).card.center()));
  EXPECT_EQ(grid->childAt(card->rect().center().x(), card->rect().center().y()), card);

  // Its name and state follow the template.
  b->isFavorite.set(true);
  b->checked.set(true);
  // card is the interface fetched before the changes, so it has to read the template at each call
  // and not keep the name it had.
  EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("乙，296x152，已收藏，已选中"));
  EXPECT_TRUE(card->state().checkable);
  EXPECT_TRUE(card->state().checked);
  EXPECT_FALSE(grid->child(0)->state().checked);

  // The focus is on the current card.
  page->grid()->setFocus();
  page->grid()->setCurrentIndex(page->model()->index(0));
  ASSERT_NE(grid->focusChild(), nullptr);
  EXPECT_EQ(grid->focusChild()->text(QAccessible::Name), QStringLiteral("甲，800x480"));
  EXPECT_TRUE(grid->focusChild()->state().focused);
  // The right arrow goes from the first card to the second, and the interface already held for
  // that card comes back.
  QTest::keyClick(page->grid(), Qt::Key_Right);
  EXPECT_EQ(grid->focusChild(), card);

  // A filter changes the cards the reader meets.
  page->searchField()->setText("甲");
  EXPECT_EQ(grid->childCount(), 1);
  EXPECT_EQ(grid->child(0)->text(QAccessible::Name), QStringLiteral("甲，800x480"));
  // The card of 乙 has left the list, but the old pointer can still be asked and answers that it is
  // no longer valid.
  EXPECT_FALSE(card->isValid());
}

TEST_F(TemplatePageTest, EveryControlIsNamedAndReachable) {
  add("模板", 800, 480, false, "f1");
  folder("f1", "文件夹", 1);
  open();
  EXPECT_EQ(a11y::report(page.get()), "");
  templates->templates[0]->checked.set(true);
  // The bar slides in after the tick, so its buttons are checked once the slide has run.
  advance(BatchBar::kSlideMs);
  EXPECT_EQ(a11y::report(page.get()), "");
  // Matches nothing, which puts the page in its empty state; the ticked template is no longer
  // listed, so the bar goes out again.
  page->searchField()->setText("无");
  advance(BatchBar::kSlideMs);
  EXPECT_EQ(a11y::report(page.get()), "");
  // open builds the new page before it lets go of the old one; the reset keeps the list page and
  // the picker from existing together.
  page.reset();
  open(DeviceType::RA_074);
  EXPECT_EQ(a11y::report(page.get()), "");
}

}  // namespace
