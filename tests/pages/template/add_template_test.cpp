// The add-template dialog and the picker call the task pages use.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accessibility_check.h"
#include "add_template_dialog.h"
#include "size_tabs.h"
#include "template_grid_model.h"
#include "template_page.h"
#include "template_page_fixture.h"
#include "template_picker.h"
#include "widgets/folder_column.h"

namespace {

using Op = RecordingLoading::Op;

// Drives the add-template dialog from the page's create button, and the picker through its choose
// call, checking what each hands back and what stays unstored. openDialog shows a new page, lets
// its events run, clicks the button and looks the dialog up among the page's children. A copy made
// by create reaches the edits list through the fixture's "/template/edit" route, and only running
// that entry's onSave puts it in the box and the list. The template list, the recorded messages
// and the edits belong to the base fixture, so the page is dropped before that is torn down.
class AddTemplateTest : public TemplatePageFixture {
 protected:
  // Members are destroyed only after TearDown, so without the reset the page would still exist
  // while the base takes the navigator out of AppPages and destroys it.
  void TearDown() override {
    page.reset();
    TemplatePageFixture::TearDown();
  }
  AddTemplateDialog* openDialog() {
    page = std::make_unique<TemplatePage>();
    page->show();
    settle();
    page->createButton()->click();
    auto* d = page->findChild<AddTemplateDialog*>();
    dialog = d;
    return d;
  }

  std::unique_ptr<TemplatePage> page;
  // Turns null by itself when the dialog is deleted, so a test can ask whether it is gone without
  // touching freed memory.
  QPointer<AddTemplateDialog> dialog;
};

TEST_F(AddTemplateTest, TabsOfferTheBuiltInsOfTheirSizeInTableOrder) {
  AddTemplateDialog* d = openDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("添加模板"));
  ASSERT_EQ(d->tabs()->count(), 3);
  const QList<int> counts{7, 2, 2};
  // k only moves forward within a tab, so a template out of table order is not found. With A, B, C
  // in the table and a tab showing B, A: B stops k at 1, then the search for A runs past C to 3,
  // the table's size, and the check fails.
  int k = 0;
  for (int tab = 0; tab < 3; ++tab) {
    // The tab number is also the index into DeviceType::values(), so both must keep the same
    // order.
    const DeviceType type = DeviceType::values()[tab];
    EXPECT_EQ(d->tabs()->tab(tab)->accessibleName(), type.name() + QStringLiteral(" %1x%2").arg(type.width()).arg(type.height()));
    ASSERT_EQ(d->builtIns(tab).size(), counts[tab]);
    for (const TemplatePtr& t : d->builtIns(tab)) {
      EXPECT_EQ(QSize(t->width, t->height), type.pixelSize());
      // In the order of the service's built-ins.
      while (k < templates->systemTemplates.size() && templates->systemTemplates[k]->id != t->id) ++k;
      EXPECT_LT(k, templates->systemTemplates.size()) << t->name().toStdString();
    }
    // Each tab searches the table from its start, as the sizes may be mixed there.
    k = 0;
  }
  EXPECT_EQ(a11y::report(d), "");
}

// Tiles at most 220 wide, 10 wide to 9 high, 20 apart, as few to a row as that allows.
TEST_F(AddTemplateTest, TilesAreAtMost220WideInTheFewestColumns) {
  AddTemplateDialog* d = openDialog();
  ASSERT_NE(d, nullptr);
  const QList<TemplatePtr>& seven = d->builtIns(0);
  for (int width : {500, 570, 700, 760, 810, 1000, 1050, 1200}) {
    d->resize(width, 700);
    QApplication::processEvents();
    QList<QRect> tiles;
    for (const TemplatePtr& t : seven) tiles << d->tile(t->id)->geometry();
    // Counts the tiles that share the first one's top edge, which gives the columns the layout
    // really made; it ends at the tile count if all fit in one row.
    int columns = 0;
    while (columns < tiles.size() && tiles[columns].top() == tiles[0].top()) ++columns;
    // Measured on the tiles' parent, so the sums do not depend on how much of the dialog's width
    // reaches the tiles.
    const int usable = d->tile(seven[0]->id)->parentWidget()->width();
    SCOPED_TRACE(usable);
    const int cell = tiles[0].width();
    EXPECT_LE(cell, 220);
    EXPECT_EQ(tiles[0].height(), cell * 9 / 10);
    // Division rounds down: 690 usable in 3 columns gives (690 - 40) / 3 = 216, and a height of
    // 216 * 9 / 10 = 194. Two columns would give 335, over 220, so three is the fewest.
    EXPECT_EQ(cell, (usable - 20 * (columns - 1)) / columns);
    if (columns > 1) {
      // QRect::right() is left + width - 1, hence the extra 1: a tile 216 wide at 0 has right 215,
      // and its neighbour starts at 236.
      EXPECT_EQ(tiles[1].left() - tiles[0].right() - 1, 20);
      EXPECT_GT((usable - 20 * (columns - 2)) / (columns - 1), 220) << "one column fewer would do";
    }
  }
}

TEST_F(AddTemplateTest, TilesNameTheTemplateAndTheChecksStopCreating) {
  AddTemplateDialog* d = openDialog();
  // No name: the field's message.
  d->findChild<QPushButton*>("createButton")->click();
  EXPECT_TRUE(d->nameError()->isVisible());
  EXPECT_EQ(d->nameError()->text(), QStringLiteral("请输入模板名称"));
  // A name but no template: the toast, and the dialog stays.
  d->nameField()->setText("我的");
  EXPECT_EQ(d->create(), nullptr);
  // shown() gives a dismiss call when no message is up, so a missing toast fails here as well.
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::toast, "请选择模板"}));
  EXPECT_TRUE(dialog && dialog->isVisible());

  const TemplatePtr second = d->builtIns(0)[1];
  d->tile(second->id)->click();
  EXPECT_EQ(d->selectedId(), second->id);
  EXPECT_EQ(d->nameField()->text(), second->name());  // replaces what was typed
  d->tile(second->id)->click();  // clicking the chosen one keeps it
  EXPECT_EQ(d->selectedId(), second->id);
  EXPECT_TRUE(d->tile(second->id)->isChecked());
  // The choice is one for all tabs.
  d->tabs()->tab(2)->click();
  EXPECT_EQ(d->selectedId(), second->id);
  const TemplatePtr seven = d->builtIns(2)[0];
  d->tile(seven->id)->click();
  EXPECT_FALSE(d->tile(second->id)->isChecked());
}

TEST_F(AddTemplateTest, TheCopyTakesThePagesFolderOrFavouritesAndIsStoredOnlyBySaving) {
  folder("f1", "文件夹", 1);
  // A folder-column row and the marks a copy made under it gets. "2" is the favourites row and
  // sets only the mark, a folder's own id sets only the folder, and "1", the row of every
  // template, sets neither.
  struct Case {
    const char* row;
    bool favorite;
    std::optional<QString> folder;
  };
  const Case cases[] = {{"2", true, std::nullopt}, {"f1", false, "f1"}, {"1", false, std::nullopt}};
  QList<TemplatePtr> made;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    page = std::make_unique<TemplatePage>();
    page->show();
    settle();
    // The dialog takes the page's choice when it opens.
    page->folderColumn()->select(c.row);
    page->createButton()->click();
    AddTemplateDialog* d = page->findChild<AddTemplateDialog*>();
    ASSERT_NE(d, nullptr);
    dialog = d;
    const TemplatePtr source = d->builtIns(0)[0];
    d->tile(source->id)->click();
    d->nameField()->setText("  带空格  ");
    const qsizetype storedBefore = BoxStore::templateBox().length();
    const TemplatePtr copy = d->create();
    ASSERT_NE(copy, nullptr);
    // settle also delivers deferred deletes, which is what empties the QPointer checked next.
    settle();
    EXPECT_FALSE(dialog);  // closed
    EXPECT_NE(copy->id, source->id);
    EXPECT_EQ(copy->id.size(), 36);
    EXPECT_EQ(copy->createTime, vs->nowMs());
    EXPECT_EQ(copy->name(), QStringLiteral("  带空格  "));
    EXPECT_EQ(copy->isFavorite(), c.favorite);
    EXPECT_EQ(copy->folderId(), c.folder);
    EXPECT_EQ(copy->categories(), source->categories());
    EXPECT_EQ(copy->blocks.size(), source->blocks.size());
    // Handed to the editor; nothing stored or listed yet.
    ASSERT_FALSE(edits.isEmpty());
    // Compares pointers: the editor gets the very object create returned, not a second copy.
    EXPECT_EQ(edits.last().templ, copy);
    EXPECT_EQ(BoxStore::templateBox().length(), storedBefore);
    EXPECT_FALSE(listed(copy));
    made << copy;
  }
  // Two copies of the same built-in share nothing.
  EXPECT_NE(made[0]->blocks[0], made[1]->blocks[0]);
  // Moving one block and reading the other shows that the position is not shared behind two
  // separate block objects.
  made[0]->blocks[0]->x.set(made[0]->blocks[0]->x() + 5);
  EXPECT_NE(made[0]->blocks[0]->x(), made[1]->blocks[0]->x());

  // The editor's save stores it and lists it first.
  std::optional<bool> ok = run(edits.last().onSave(made.last()));
  ASSERT_TRUE(ok && *ok);
  EXPECT_TRUE(stored(made.last()));
  EXPECT_EQ(templates->templates[0]->id, made.last()->id);
}

TEST_F(AddTemplateTest, PickerCallReturnsACopyOfTheTickedTemplateAndClearsTheTicks) {
  add("桌牌", 800, 480)->checked.set(true);  // left over from the list page
  const TemplatePtr label = add("标签", 296, 152);
  // The outer optional tells whether the call has finished; the pointer inside may still be null,
  // which is the answer when nothing was chosen.
  std::optional<TemplatePtr> result;
  page_fixture::store(TemplatePicker::choose(DeviceType::RD_026), &result);
  settle();
  // This local hides the fixture's dialog member. If the picker is not the active modal widget,
  // the visible top-level widgets are searched for it.
  auto* dialog = dynamic_cast<TemplatePickerDialog*>(QApplication::activeModalWidget());
  if (!dialog) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = dynamic_cast<TemplatePickerDialog*>(w); p && p->isVisible()) dialog = p;
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择模板"));
  // The picker takes its choice from the ticks of these shared objects, so a leftover tick would
  // count as one.
  for (const TemplatePtr& t : templates->templates) EXPECT_FALSE(t->checked());
  EXPECT_EQ(a11y::report(dialog), "");

  dialog->confirm();  // nothing ticked
  EXPECT_EQ(shown(), (RecordingLoading::Call{Op::toast, "请选择模板"}));
  EXPECT_TRUE(dialog->isVisible());
  label->checked.set(true);
  dialog->confirm();
  runUntil([&] { return result.has_value(); }, 1000);
  ASSERT_TRUE(result.has_value());
  ASSERT_NE(*result, nullptr);
  EXPECT_EQ((*result)->id, label->id);
  // Same id, different object: the caller can change its copy without touching the listed
  // template.
  EXPECT_NE(*result, label);
  EXPECT_FALSE(label->checked());

  // Closed without a choice: null.
  result.reset();
  page_fixture::store(TemplatePicker::choose(DeviceType::RD_026), &result);
  settle();
  // Only a visible picker is rejected, because the confirmed one may still exist as a hidden
  // window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = dynamic_cast<TemplatePickerDialog*>(w); p && p->isVisible()) p->reject();
  runUntil([&] { return result.has_value(); }, 1000);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, nullptr);
}

}  // namespace
