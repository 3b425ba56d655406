// The information page as the operator uses it: what the grid shows for each filter and what the
// folder column counts, the choice of folder kept by id, the select-all line, the cards' stars,
// menus and tick boxes, the picker's callbacks, and a grid of ten thousand records.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "accessibility_check.h"
#include "batch_import_dialog.h"
#include "card_grid_view.h"
#include "card_pictures.h"
#include "field_table.h"
#include "info_fixture.h"
#include "home_page.h"
#include "info_list_model.h"
#include "end_drawer.h"
#include "info_actions.h"
#include "info_picker.h"
#include "register_pages.h"
#include "widgets/batch_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/folder_column.h"
#include "widgets/select_all_header.h"

namespace {

using info_pages::InfoCard;

class InfoPageTest : public InfoFixture {
 protected:
  // Five records, newest first: 甲 (A, ★), 乙 (B), 丙 (★), 丁 (A), 戊; folder A is older than B.
  void putFive() {
    storeFolder("A", "甲组", 1000);
    storeFolder("B", "乙组", 2000);
    storeFolder("T", "模板夹", 3000, FolderType::template_);
    store(record("1", "甲", 5000, "A", true, {}, "北京 会议"));
    store(record("2", "乙", 4000, "B", false, {}, "上海"));
    store(record("3", "丙", 3000, {}, true, {}, "北京"));
    store(record("4", "丁", 2000, "A"));
    store(record("5", "戊", 1000));
  }
  QStringList subtitles() {
    QStringList out;
    for (const Folder& f : page->folderColumn()->rows()) out << f.name + ":" + page->folderColumn()->subtitle(f.id);
    return out;
  }
  InfoCard* card(int row) { return page->cardFor(row); }
};

TEST_F(InfoPageTest, FiltersAndCountsOverTheWholeList) {
  putFive();
  open();
  // Template folders never appear; folders newest first below the two fixed rows.
  EXPECT_EQ(subtitles(), (QStringList{"全部信息:5个信息", "我的收藏:2个信息", "乙组:1个信息", "甲组:2个信息"}));
  struct Case {
    const char* search;
    QString row;
    QStringList shown;
  };
  const Case cases[] = {
      {"", "1", {"甲", "乙", "丙", "丁", "戊"}},
      {"", "2", {"甲", "丙"}},
      {"", "A", {"甲", "丁"}},
      {"北京", "1", {"甲", "丙"}},  // the description matches
      {"北京", "2", {"甲", "丙"}},
      {"北京", "A", {"甲"}},
      {"会议", "1", {"甲"}},
      {"乙", "1", {"乙"}},        // the title matches
      {"乙", "B", {"乙"}},
      {"无此人", "1", {}},
  };
  for (const Case& k : cases) {
    page->folderColumn()->select(k.row);
    page->searchField()->setText(QString::fromUtf8(k.search));
    EXPECT_EQ(shownTitles(), k.shown) << k.search << " in " << k.row.toStdString();
    // An empty list shows the empty state instead of the grid.
    EXPECT_EQ(page->body()->currentIndex(), k.shown.isEmpty() ? 0 : 1);
    // The counts never follow the search.
    EXPECT_EQ(page->folderColumn()->subtitle("1"), QStringLiteral("5个信息"));
  }
  // A search typed letter by letter narrows the list it has, and shortening it widens again.
  page->folderColumn()->select("1");
  page->searchField()->setText("北");
  page->searchField()->setText("北京 ");
  EXPECT_EQ(shownTitles(), (QStringList{"甲"}));
  page->searchField()->setText("北");
  EXPECT_EQ(shownTitles(), (QStringList{"甲", "丙"}));
  page->searchField()->setText("");
  EXPECT_EQ(shownTitles().size(), 5);
}

TEST_F(InfoPageTest, TheChosenFolderIsKeptByIdAcrossAddedAndDeletedFolders) {
  putFive();
  storeFolder("C", "丙组", 500);
  open();
  page->folderColumn()->select("B");
  EXPECT_EQ(shownTitles(), (QStringList{"乙"}));

  // A new folder comes in right under "我的收藏", above the chosen one: the choice stays on B.
  ASSERT_TRUE(runVoid(Folder{"N", "新组", FolderType::info, 9000}.save()));
  EXPECT_EQ(page->folderColumn()->rows()[2].id, QStringLiteral("N"));
  EXPECT_EQ(page->folderColumn()->selectedId(), QStringLiteral("B"));
  EXPECT_EQ(shownTitles(), (QStringList{"乙"}));

  // Deleting another folder leaves it too; deleting the chosen one returns to every record.
  BoxStore::folderBox().remove(QStringLiteral("C"));
  EXPECT_EQ(page->folderColumn()->selectedId(), QStringLiteral("B"));
  EXPECT_EQ(shownTitles(), (QStringList{"乙"}));
  BoxStore::folderBox().remove(QStringLiteral("B"));
  EXPECT_EQ(page->folderColumn()->selectedId(), QStringLiteral("1"));
  EXPECT_EQ(shownTitles().size(), 5);
  // Its records keep their folder id.
  EXPECT_EQ(state().infos[1]->folderId(), std::optional<QString>("B"));
}

TEST_F(InfoPageTest, SelectAllLineTicksAndUnticksTheShownRecords) {
  putFive();
  open();
  SelectAllHeader* header = page->selectAllHeader();
  state().setTicked(state().shown()[1], true);
  state().setTicked(state().shown()[3], true);
  EXPECT_EQ(header->text(), QStringLiteral("全选，共5个信息，已选中2个"));
  EXPECT_EQ(header->boxState(), Qt::PartiallyChecked);
  // Here a click on the mixed box unticks all; a second click ticks all.
  QTest::mouseClick(header->box(), Qt::LeftButton);
  EXPECT_EQ(header->text(), QStringLiteral("全选，共5个信息，已选中0个"));
  EXPECT_EQ(header->boxState(), Qt::Unchecked);
  QTest::mouseClick(header->box(), Qt::LeftButton);
  EXPECT_EQ(header->boxState(), Qt::Checked);
  EXPECT_EQ(state().tickedShown().size(), 5);

  // A search that hides ticked records keeps their ticks; the bar follows the shown ticks only.
  advance(600);
  EXPECT_TRUE(page->batchBar()->isShown());
  page->searchField()->setText("无此人");
  EXPECT_FALSE(page->batchBar()->isShown());
  EXPECT_EQ(state().tickedCount(), 5);
  page->searchField()->setText("北京");
  EXPECT_EQ(header->text(), QStringLiteral("全选，共2个信息，已选中2个"));
  // "取消选择" unticks only what is shown.
  page->batchBar()->button("batchClear")->click();
  EXPECT_EQ(state().tickedCount(), 3);
}

TEST_F(InfoPageTest, CardsShowStarsOrTickBoxesByWhatIsTicked) {
  putFive();
  open();
  InfoCard* first = card(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->titleLabel()->text(), QStringLiteral("甲"));
  EXPECT_TRUE(first->star()->isVisible());
  EXPECT_TRUE(first->menuButton()->isVisible());
  EXPECT_FALSE(first->tick()->isVisible());
  const QStringList entries = [&] {
    QStringList t;
    for (QAction* a : first->menu()->actions()) t << a->text();
    return t;
  }();
  EXPECT_EQ(entries, (QStringList{"编辑", "移动", "选中", "删除"}));

  // "选中" on one card: every card turns its menu into a tick box and hides its star; the bar slides in.
  first->menu()->actions()[2]->trigger();
  for (int row = 0; row < 5; ++row) {
    ASSERT_NE(card(row), nullptr);
    EXPECT_FALSE(card(row)->star()->isVisible()) << row;
    EXPECT_TRUE(card(row)->tick()->isVisible()) << row;
    EXPECT_EQ(card(row)->tick()->isChecked(), row == 0) << row;
  }
  EXPECT_TRUE(page->batchBar()->isShown());
  advance(BatchBar::kSlideMs);
  EXPECT_EQ(page->batchBar()->gap(), BatchBar::kShownGap);

  // The stars stay hidden while any record is ticked, even one the search hides.
  page->searchField()->setText("乙");
  EXPECT_FALSE(card(0)->star()->isVisible());
  page->searchField()->setText("");
  QTest::mouseClick(card(0)->tick(), Qt::LeftButton);
  EXPECT_TRUE(card(0)->star()->isVisible());
  advance(BatchBar::kSlideMs);
  EXPECT_EQ(page->batchBar()->gap(), BatchBar::kHiddenGap);
}

TEST_F(InfoPageTest, ScrolledToTheEndTheLastLineLiesAboveTheBatchBar) {
  for (int i = 0; i < 40; ++i) store(record(QString::number(i), QStringLiteral("记录%1").arg(i), 1000 + i));
  open();
  state().setTicked(state().shown().first(), true);
  advance(BatchBar::kSlideMs);
  ASSERT_EQ(page->batchBar()->gap(), BatchBar::kShownGap);
  QScrollBar* scroll = page->grid()->verticalScrollBar();
  scroll->setValue(scroll->maximum());
  QApplication::processEvents();
  InfoCard* last = card(39);
  ASSERT_NE(last, nullptr);
  QWidget* host = page->batchBar()->parentWidget();
  const QRect lastCard(last->mapTo(host, QPoint()), last->size());
  EXPECT_FALSE(lastCard.intersects(page->batchBar()->geometry()));
  EXPECT_LT(lastCard.bottom(), page->batchBar()->geometry().top());
}

TEST_F(InfoPageTest, CardFieldsAndPicturesThatCannotBeShown) {
  const QString tooLong(3000, QLatin1Char('x'));  // more than any QR symbol holds
  store(record("1", "甲", 1000, {}, false,
               {TypeKeyValue("姓名", BlockType::text, "张三"), TypeKeyValue("二维码", BlockType::qrCode, tooLong),
                TypeKeyValue("头像", BlockType::avatar, "/no/such/picture.png"),
                TypeKeyValue("照片", BlockType::image, "x.png")}));
  open();
  info_pages::FieldTable* fields = card(0)->fields();
  ASSERT_EQ(fields->fields().size(), 4);
  EXPECT_EQ(fields->contentHeight(), 35 + 60 + 60 + 60);
  // Both pictures fall back to the placeholder and the card still draws.
  EXPECT_TRUE(info_pages::qrPicture(tooLong, 52).isNull());
  EXPECT_TRUE(info_pages::circlePicture("/no/such/picture.png", 60).isNull());
  EXPECT_FALSE(info_pages::qrPicture("张三", 52).isNull());
  EXPECT_FALSE(info_pages::circlePicture("assets/images/avatar/1.png", 60).isNull());
  EXPECT_FALSE(card(0)->grab().isNull());
}

TEST_F(InfoPageTest, PickerReportsTheTickedShownRecordsNewestFirst) {
  putFive();
  QList<QStringList> heard;
  open([&](const QList<InfoPtr>& ticked) { heard << titles(ticked); });
  EXPECT_EQ(page->createButton(), nullptr);
  EXPECT_EQ(page->batchBar(), nullptr);
  EXPECT_FALSE(card(0)->star()->isVisible());
  EXPECT_TRUE(card(0)->tick()->isVisible());

  // Ticked in any order, always reported in display order.
  QTest::mouseClick(card(3)->tick(), Qt::LeftButton);
  QTest::mouseClick(card(0)->tick(), Qt::LeftButton);
  QTest::mouseClick(card(2)->tick(), Qt::LeftButton);
  EXPECT_EQ(heard, (QList<QStringList>{{"丁"}, {"甲", "丁"}, {"甲", "丙", "丁"}}));

  // Only what is shown counts; the select-all box reports too (a mixed box unticks all).
  heard.clear();
  page->folderColumn()->select("A");
  QTest::mouseClick(page->selectAllHeader()->box(), Qt::LeftButton);
  QTest::mouseClick(page->selectAllHeader()->box(), Qt::LeftButton);
  QTest::mouseClick(card(1)->tick(), Qt::LeftButton);
  EXPECT_EQ(heard, (QList<QStringList>{{}, {"甲", "丁"}, {"甲"}}));
}

TEST_F(InfoPageTest, TheTaskPagesPickRecordsInAModalDialog) {
  putFive();
  QList<int> sizes;
  InfoPickerOptions o;
  o.onSelect = [&](const QList<InfoPtr>& ticked) { sizes << int(ticked.size()); };
  std::optional<std::optional<QList<InfoPtr>>> result;
  page_fixture::store(pickInfos(o), &result);
  QDialog* picker = dialog("infoPickerDialog");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->windowTitle(), QStringLiteral("选择信息"));
  EXPECT_TRUE(picker->isModal());
  auto* inside = picker->findChild<info_pages::InfoPage*>("infoPage");
  ASSERT_NE(inside, nullptr);
  EXPECT_TRUE(inside->state()->isPicker());
  QTest::mouseClick(inside->cardFor(2)->tick(), Qt::LeftButton);
  QTest::mouseClick(inside->cardFor(0)->tick(), Qt::LeftButton);
  EXPECT_EQ(sizes, (QList<int>{1, 2}));
  EXPECT_EQ(a11y::report(picker), "");
  picker->findChild<QPushButton*>("confirmButton")->click();
  runUntil([&] { return result.has_value(); }, 100);
  ASSERT_TRUE(result.has_value() && result->has_value());
  EXPECT_EQ(titles(**result), (QStringList{"甲", "丙"}));

  // A fresh picker each time: nothing ticked; closed without "确定" it gives nothing.
  result.reset();
  page_fixture::store(pickInfos(), &result);
  picker = dialog("infoPickerDialog");
  ASSERT_NE(picker, nullptr);
  inside = picker->findChild<info_pages::InfoPage*>("infoPage");
  EXPECT_EQ(inside->state()->tickedCount(), 0);
  picker->findChild<QPushButton*>("closeButton")->click();
  runUntil([&] { return result.has_value(); }, 100);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->has_value());
}

TEST_F(InfoPageTest, TheTabPageKeepsItsStateAcrossTabsAndShapesItsFolderDialogAndMenu) {
  putFive();
  AppPages& pages = AppPages::to();
  registerPages(pages);
  HomePage home;
  home.resize(1080, 720);
  home.show();
  pages.currentIndex.set(3);
  QApplication::processEvents();
  auto* tab = home.findChild<info_pages::InfoPage*>("infoPage");
  ASSERT_NE(tab, nullptr);
  tab->folderColumn()->select("A");
  tab->searchField()->setText("甲");
  tab->state()->setTicked(tab->state()->shown()[0], true);
  pages.currentIndex.set(0);
  QApplication::processEvents();
  pages.currentIndex.set(3);
  QApplication::processEvents();
  EXPECT_EQ(home.findChild<info_pages::InfoPage*>("infoPage"), tab);
  EXPECT_EQ(tab->searchField()->text(), QStringLiteral("甲"));
  EXPECT_EQ(tab->folderColumn()->selectedId(), QStringLiteral("A"));
  EXPECT_EQ(tab->state()->tickedCount(), 1);

  QDialog* folder = tab->folderColumn()->openFolderDialog();
  EXPECT_EQ(folder->windowTitle(), QStringLiteral("新增分组"));
  EXPECT_EQ(folder->findChild<QLineEdit*>()->placeholderText(), QStringLiteral("请输入分组名称"));
  folder->close();

  // A folder's menu: "编辑" and "删除", each entry 48 high.
  auto* menu = tab->folderColumn()->findChild<QMenu*>("folderMenu");
  ASSERT_NE(menu, nullptr);
  menu->ensurePolished();
  menu->adjustSize();
  ASSERT_EQ(menu->actions().size(), 2);
  for (QAction* a : menu->actions()) EXPECT_EQ(menu->actionGeometry(a).height(), 48) << a->text().toStdString();
}

TEST_F(InfoPageTest, TenThousandRecordsBuildOnlyTheCardsInView) {
  QList<std::pair<zelt::BoxKey, Value>> all;
  for (int i = 0; i < 10000; ++i) {
    const InfoPtr r = record(QStringLiteral("id%1").arg(i), QStringLiteral("员工%1").arg(i), 100000 - i, {}, false,
                             {TypeKeyValue("姓名", BlockType::text, QString::number(i))});
    all.append({r->id, r->toJson()});
  }
  BoxStore::infoBox().putAll(all);
  open();
  info_pages::CardGridView* grid = page->grid();
  EXPECT_EQ(page->model()->rowCount(), 10000);
  const int inView = grid->builtCards();
  EXPECT_GT(inView, 0);
  EXPECT_LT(inView, 60);
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_LT(grid->builtCards(), 60);
  ASSERT_NE(page->cardFor(9999), nullptr);
  EXPECT_EQ(page->cardFor(9999)->titleLabel()->text(), QStringLiteral("员工9999"));
  EXPECT_EQ(page->cardFor(0), nullptr);
}

TEST_F(InfoPageTest, AChangedRecordLeavesTheGridWhereItWasANewFilterShowsItsTop) {
  QList<std::pair<zelt::BoxKey, Value>> all;
  for (int i = 0; i < 300; ++i) {
    const InfoPtr r = record(QStringLiteral("id%1").arg(i), QStringLiteral("员工%1").arg(i), 100000 - i, {}, false);
    all.append({r->id, r->toJson()});
  }
  BoxStore::infoBox().putAll(all);
  open();
  QScrollBar* bar = page->grid()->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  QApplication::processEvents();
  const int middle = bar->value();
  ASSERT_GT(middle, 0);
  auto firstInView = [&] {
    for (int row = 0; row < 300; ++row)
      if (page->cardFor(row)) return row;
    return -1;
  };
  const int row = firstInView();
  const InfoPtr info = state().shown()[row];

  // The star, a save in the side editor, a deletion elsewhere: the operator stays where they were.
  page->cardFor(row)->star()->click();
  ASSERT_TRUE(info->isFavorite());
  EXPECT_EQ(bar->value(), middle) << "after the star";
  ASSERT_NE(page->cardFor(row), nullptr);
  EXPECT_EQ(page->cardFor(row)->info(), info);
  page->openDrawer(info);
  page->drawer()->titleField()->setText(QStringLiteral("改过"));
  EXPECT_EQ(finish(page->drawer()->save()), true);
  EXPECT_EQ(bar->value(), middle) << "after a save";
  ASSERT_NE(page->cardFor(row), nullptr);
  EXPECT_EQ(page->cardFor(row)->titleLabel()->text(), QStringLiteral("改过"));
  EXPECT_EQ(run(info_pages::deleteInfo(page->state(), state().shown()[299])), true);
  EXPECT_EQ(bar->value(), middle) << "after a deletion";

  // A new search or folder starts at the top of what it shows.
  page->searchField()->setText(QStringLiteral("员工1"));
  EXPECT_EQ(bar->value(), 0);
  bar->setValue(bar->maximum());
  page->folderColumn()->select("2");
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(InfoPageTest, TheKeyboardWalksEveryRecordInOrderAndStaysInTheSideEditor) {
  QList<std::pair<zelt::BoxKey, Value>> all;
  for (int i = 0; i < 60; ++i) {
    const InfoPtr r = record(QStringLiteral("id%1").arg(i), QStringLiteral("员工%1").arg(i), 100000 - i);
    all.append({r->id, r->toJson()});
  }
  BoxStore::infoBox().putAll(all);
  open();
  QApplication::setActiveWindow(page.get());
  info_pages::CardGridView* grid = page->grid();
  auto tab = [](bool forward = true) {
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    return QApplication::focusWidget();
  };
  // Where the focus is: the row of its card and the control, and whether that card is wholly in view.
  auto where = [&](QWidget* w) {
    const int row = grid->rowOf(w);
    const bool inView = row >= 0 && grid->viewport()->rect().contains(page->cardFor(row)->geometry());
    return QStringLiteral("%1 %2%3").arg(row).arg(w->objectName(), inView || row < 0 ? "" : " (out of view)");
  };

  // From the grid on, star and menu of one card after the other, each brought into view.
  grid->setFocus(Qt::TabFocusReason);
  QStringList walked, expected;
  for (int row = 0; row < 60; ++row) {
    expected << QStringLiteral("%1 starButton").arg(row) << QStringLiteral("%1 moreButton").arg(row);
    walked << where(tab()) << where(tab());
  }
  EXPECT_EQ(walked.join('\n'), expected.join('\n'));
  // Past the last record the focus leaves the grid; back in, it walks the records backwards.
  EXPECT_EQ(grid->rowOf(tab()), -1);
  walked.clear();
  expected.clear();
  grid->ensureRowVisible(59);
  page->cardFor(59)->menuButton()->setFocus(Qt::TabFocusReason);
  for (int row = 59; row > 40; --row) {
    expected << QStringLiteral("%1 starButton").arg(row) << QStringLiteral("%1 moreButton").arg(row - 1);
    walked << where(tab(false)) << where(tab(false));
  }
  EXPECT_EQ(walked.join('\n'), expected.join('\n'));

  // While the side editor is open the keyboard stays in it; closed, it is back on the card's menu.
  QWidget* menu = QApplication::focusWidget();
  page->cardFor(grid->rowOf(menu))->menu()->actions()[0]->trigger();
  ASSERT_TRUE(page->isDrawerOpen());
  for (int i = 0; i < 30; ++i) {
    QWidget* f = tab(i % 3 != 0);
    ASSERT_TRUE(page->drawer()->isAncestorOf(f)) << i << " " << (f ? f->objectName().toStdString() : "none");
  }
  const int scrolled = grid->verticalScrollBar()->value();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(page->isDrawerOpen());
  EXPECT_EQ(QApplication::focusWidget(), menu);
  EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
}

TEST_F(InfoPageTest, UnreadableRecordsAreLoggedSkippedAndKept) {
  store(record("1", "甲", 1000));
  BoxStore::infoBox().put("broken", ValueMap{{"id", "broken"}, {"title", 5}});
  BoxStore::infoBox().put("garbage", Value(QStringLiteral("not a record")));
  open();
  EXPECT_EQ(shownTitles(), (QStringList{"甲"}));
  EXPECT_TRUE(logText.contains("InfoPage load error")) << logText.toStdString();
  EXPECT_TRUE(BoxStore::infoBox().contains("broken"));
  EXPECT_TRUE(BoxStore::infoBox().contains("garbage"));
}

TEST_F(InfoPageTest, EveryControlHasANameAndTakesTheKeyboard) {
  putFive();
  open();
  EXPECT_EQ(a11y::report(page.get()), "");
  card(0)->menu()->actions()[2]->trigger();  // tick boxes and the batch bar
  advance(BatchBar::kSlideMs);
  EXPECT_EQ(a11y::report(page.get()), "");
  page->openDrawer(state().shown()[0]);
  EXPECT_EQ(a11y::report(page.get()), "");
  auto rows = std::make_shared<info_pages::ImportTable>(QStringList{"姓名"});
  rows->appendRow({"张三"});
  auto* grid = new info_pages::BatchImportDialog(rows, page->state());
  info_pages::openDialog(grid);
  grid->view()->setCurrentIndex(grid->model()->index(0, 0));  // with its cell editor open
  for (QDialog* d : {page->openAddDialog(), page->openImportDialog(), page->openMoveDialog({state().shown()[0]}),
                     static_cast<QDialog*>(grid)}) {
    EXPECT_EQ(a11y::report(d), "") << d->objectName().toStdString();
    d->close();
  }
  page.reset();
  open([](const QList<InfoPtr>&) {});
  EXPECT_EQ(a11y::report(page.get()), "");
}

}  // namespace
