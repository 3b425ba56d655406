// The shared paginated table: one page of a row model, the tick column and select-all over every
// current row, sortable headers, rows per page, the remembered first row, filler rows.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>

#include "accessibility_check.h"
#include "reactive/observable.h"
#include "utils/log.h"
#include "widgets/paginated_table.h"

namespace {

struct Item {
  QString name;
  int size = 0;
  bool selected = false;
};
using ItemPtr = std::shared_ptr<Item>;

QList<ItemPtr> items(int n) {
  QList<ItemPtr> out;
  for (int i = 0; i < n; ++i) out << std::make_shared<Item>(Item{QStringLiteral("item %1").arg(i), i % 3});
  return out;
}

std::unique_ptr<ListTableModel<ItemPtr>> makeModel() {
  QList<TableColumn<ItemPtr>> columns = {
      {QStringLiteral("名称"),
       [](const ItemPtr& r, int role) { return role == Qt::DisplayRole ? QVariant(r->name) : QVariant(); },
       [](const ItemPtr& a, const ItemPtr& b) { return a->name < b->name; }},
      {QStringLiteral("大小"),
       [](const ItemPtr& r, int role) { return role == Qt::DisplayRole ? QVariant(r->size) : QVariant(); },
       [](const ItemPtr& a, const ItemPtr& b) { return a->size < b->size; }},
      {QStringLiteral("操作"),
       [](const ItemPtr&, int role) { return role == TableRole::action ? QVariant(QStringLiteral("详情")) : QVariant(); }},
  };
  TableRowAccess<ItemPtr> access{[](const ItemPtr& r) { return r->selected; },
                                 [](const ItemPtr& r, bool v) { r->selected = v; }};
  return std::make_unique<ListTableModel<ItemPtr>>(columns, access);
}

class PaginatedTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = log::setOutput([this](log::Logger, log::Level, const QString& framed) { logText += framed; });
    model = makeModel();
    table = std::make_unique<PaginatedTable>();
    table->setTitle(QStringLiteral("设备列表"));
    table->setModel(model.get());
    table->onPageChanged = [this](int first) { pages << first; };
    table->resize(900, 800);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
  }
  void TearDown() override {
    table.reset();
    log::setOutput(previous);
  }

  QTableView* view() { return table->view(); }
  // Centre of a page cell (page column 0 is the tick column).
  QPoint cell(int pageRow, int pageColumn) { return view()->visualRect(view()->model()->index(pageRow, pageColumn)).center(); }
  QString pageText(int pageRow) {
    return view()->model()->index(pageRow, 1).data().toString();
  }

  std::unique_ptr<ListTableModel<ItemPtr>> model;
  std::unique_ptr<PaginatedTable> table;
  QList<int> pages;
  log::Output previous;
  QString logText;
};

TEST_F(PaginatedTableTest, PageModelStaysConsistentThroughPagingAndRowChanges) {
  QAbstractItemModelTester tester(table->pageModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  model->setRows(items(23));
  table->pageTo(20);
  table->setShowFillerRows(true);
  model->setRows(items(4));
  model->sortBy(0, false);
  table->setShowCheckboxColumn(false);
  model->setRows({});
  SUCCEED();
}

TEST_F(PaginatedTableTest, PagesThroughRowsAndRemembersTheFirstRow) {
  model->setRows(items(23));
  EXPECT_EQ(table->pageInfo()->text(), "第 1-10 行，共 23 行");
  EXPECT_FALSE(table->previousButton()->isEnabled());
  QTest::mouseClick(table->nextButton(), Qt::LeftButton);
  QTest::mouseClick(table->nextButton(), Qt::LeftButton);
  EXPECT_EQ(table->pageInfo()->text(), "第 21-23 行，共 23 行");
  EXPECT_FALSE(table->nextButton()->isEnabled());
  // No filler rows: the last page is three rows high.
  EXPECT_EQ(view()->model()->rowCount(), 3);
  EXPECT_EQ(pageText(0), "item 20");
  EXPECT_EQ(pages, (QList<int>{10, 20}));

  // Filler rows keep the page ten rows high; they hold nothing and cannot be ticked.
  table->setShowFillerRows(true);
  EXPECT_EQ(view()->model()->rowCount(), 10);
  EXPECT_FALSE(view()->model()->index(5, 0).flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(pageText(5), "");

  table->goToFirstPage();
  EXPECT_EQ(table->firstRowIndex(), 0);
  EXPECT_EQ(pages.last(), 0);
}

TEST_F(PaginatedTableTest, KeepsOrClampsItsPageWhenTheRowsChange) {
  struct Case {
    int firstRow;
    int newRows;
    int expectedFirst;
  };
  for (const Case& c : {Case{20, 30, 20}, Case{20, 15, 10}, Case{20, 5, 0}, Case{10, 0, 0}}) {
    model->setRows(items(25));
    table->pageTo(c.firstRow);
    model->setRows(items(c.newRows));
    EXPECT_EQ(table->firstRowIndex(), c.expectedFirst) << c.firstRow << " -> " << c.newRows;
    EXPECT_EQ(pages.last(), c.expectedFirst);
  }
}

TEST_F(PaginatedTableTest, RowsPerPageChoiceKeepsThePageAlignedAndIsReported) {
  QList<int> chosen;
  table->onRowsPerPageChanged = [&](int n) { chosen << n; };
  model->setRows(items(60));
  table->pageTo(30);
  QComboBox* box = table->rowsPerPageBox();
  box->activated(box->findData(20));
  EXPECT_EQ(chosen, QList<int>{20});
  EXPECT_EQ(table->rowsPerPage(), 20);
  EXPECT_EQ(table->firstRowIndex(), 20);
  EXPECT_EQ(view()->model()->rowCount(), 20);
  // An initial first row given back by the page lands on its page.
  table->setRowsPerPage(10);
  table->pageTo(47);
  EXPECT_EQ(table->firstRowIndex(), 40);
}

TEST_F(PaginatedTableTest, TicksRowsAndSelectsAllCurrentRows) {
  QList<ItemPtr> rows = items(23);
  model->setRows(rows);
  int heard = 0;
  Subscription sub = model->selectionChanged.subscribe([&] { ++heard; });

  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell(2, 0));
  EXPECT_TRUE(rows[2]->selected);
  EXPECT_EQ(table->selectAllBox()->checkState(), Qt::PartiallyChecked);
  // Space on the current tick cell unticks it again.
  view()->setFocus();
  view()->setCurrentIndex(view()->model()->index(2, 0));
  QTest::keyClick(view(), Qt::Key_Space);
  EXPECT_FALSE(rows[2]->selected);
  // A tick set to the value it had is still reported.
  model->setRowSelected(3, false);
  EXPECT_EQ(heard, 3);

  // Select-all takes every current row, also those on other pages; ticked again, it clears them.
  rows[5]->selected = true;
  QTest::mouseClick(table->selectAllBox(), Qt::LeftButton);
  EXPECT_EQ(model->selectedRowCount(), 23);
  EXPECT_EQ(table->selectAllBox()->checkState(), Qt::Checked);
  QTest::mouseClick(table->selectAllBox(), Qt::LeftButton);
  EXPECT_EQ(model->selectedRowCount(), 0);
  EXPECT_EQ(table->selectAllBox()->checkState(), Qt::Unchecked);

  // A filtered copy: select-all touches only the rows shown.
  model->setRows(rows.mid(0, 4));
  QTest::mouseClick(table->selectAllBox(), Qt::LeftButton);
  EXPECT_TRUE(rows[3]->selected);
  EXPECT_FALSE(rows[4]->selected);
}

TEST_F(PaginatedTableTest, SortableHeadersProposeTheDirectionAndShowTheIndicator) {
  QList<ItemPtr> rows = items(6);  // sizes 0 1 2 0 1 2
  model->setRows(rows);
  // Without a handler the table sorts the model itself, stably.
  table->clickHeader(1);
  EXPECT_EQ(table->sortColumn(), 1);
  EXPECT_TRUE(table->sortAscending());
  EXPECT_EQ(pageText(0), "item 0");
  EXPECT_EQ(pageText(1), "item 3");
  table->clickHeader(1);
  EXPECT_FALSE(table->sortAscending());
  // Descending swaps the operands: equal sizes keep their order.
  EXPECT_EQ(pageText(0), "item 2");
  EXPECT_EQ(pageText(1), "item 5");

  QList<std::pair<int, bool>> asked;
  table->onSort = [&](int column, bool ascending) {
    asked.push_back({column, ascending});
    table->setSortIndicator(column, ascending);
  };
  table->clickHeader(1);  // the indicated column: the other direction
  table->clickHeader(0);  // another column: ascending
  table->clickHeader(2);  // not sortable: nothing
  EXPECT_EQ(asked, (QList<std::pair<int, bool>>{{1, true}, {0, true}}));
  // The real header answers the mouse on a sortable section.
  const QHeaderView* h = view()->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(1) + 20, h->height() / 2));
  EXPECT_EQ(asked.back(), (std::pair<int, bool>{0, false}));
}

TEST_F(PaginatedTableTest, ActionCellsReportTheSourceRowAndAHandlerErrorStaysInside) {
  model->setRows(items(15));
  QList<std::pair<int, int>> pressed;
  table->onAction = [&](int row, int column) { pressed.push_back({row, column}); };
  QTest::mouseClick(table->nextButton(), Qt::LeftButton);
  const QRect r = view()->visualRect(view()->model()->index(1, 3));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));
  // Beside the button the cell does nothing.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 5, r.center().y()));
  view()->setFocus();
  view()->setCurrentIndex(view()->model()->index(4, 3));
  QTest::keyClick(view(), Qt::Key_Return);
  EXPECT_EQ(pressed, (QList<std::pair<int, int>>{{11, 2}, {14, 2}}));

  table->onAction = [](int, int) { throw std::runtime_error("boom"); };
  QTest::keyClick(view(), Qt::Key_Return);
  EXPECT_TRUE(logText.contains("boom"));
}

// Rows whose objects tell of their own changes, with the size column sorted by whole-list keys.
struct LiveItem {
  Observable<int> size;
  bool selected = false;
};
using LivePtr = std::shared_ptr<LiveItem>;

TEST(PaginatedTableLive, KeyedSortMatchesTheLessAndOnlyRowsOnScreenAreWatched) {
  int keyCalls = 0;
  QList<TableColumn<LivePtr>> columns = {
      {QStringLiteral("大小"),
       [](const LivePtr& r, int role) { return role == Qt::DisplayRole ? QVariant(r->size()) : QVariant(); },
       [](const LivePtr& a, const LivePtr& b) { return a->size() < b->size(); },
       [&](const QList<LivePtr>& rows) {
         ++keyCalls;
         std::vector<qint64> keys;
         for (const LivePtr& r : rows) keys.push_back(r->size());
         return keys;
       }},
  };
  TableRowAccess<LivePtr> access{[](const LivePtr& r) { return r->selected; },
                                 [](const LivePtr& r, bool v) { r->selected = v; },
                                 [](const LivePtr& r, std::function<void()> f) { return r->size.listen(std::move(f)); }};
  ListTableModel<LivePtr> model(columns, access);
  QList<LivePtr> rows;
  for (int i = 0; i < 25; ++i) {
    rows << std::make_shared<LiveItem>();
    rows.last()->size.set(i % 4);
  }
  PaginatedTable table;
  table.setModel(&model);
  model.setRows(rows);

  // Keys sort as the less does, stably both ways: equal sizes keep their order.
  model.sortBy(0, false);
  QList<LivePtr> expected = rows;
  std::stable_sort(expected.begin(), expected.end(), [](const LivePtr& a, const LivePtr& b) { return b->size() < a->size(); });
  EXPECT_EQ(model.rows(), expected);
  EXPECT_EQ(keyCalls, 1);

  QList<int> changed;
  QObject listening;
  QObject::connect(&model, &QAbstractItemModel::dataChanged, &listening,
                   [&](const QModelIndex& a, const QModelIndex&) { changed << a.row(); });
  model.rows()[3]->size.set(9);   // on the first page
  model.rows()[15]->size.set(9);  // on the second: nobody listens
  EXPECT_EQ(changed, QList<int>{3});
  table.pageTo(10);
  changed.clear();
  model.rows()[3]->size.set(8);
  model.rows()[15]->size.set(8);
  EXPECT_EQ(changed, QList<int>{15});
}

TEST_F(PaginatedTableTest, EveryControlHasANameAndTakesTheKeyboard) {
  model->setRows(items(15));
  EXPECT_EQ(a11y::report(table.get()), "");
  EXPECT_EQ(view()->accessibleName(), "设备列表");

  // Tab reads the table as the eye does: action, select-all, column titles, rows, footer.
  auto* search = new QLineEdit;
  search->setAccessibleName(QStringLiteral("搜索"));
  table->addHeaderAction(search);
  QCoreApplication::processEvents();  // a child added to a shown table shows on the next turn
  table->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(table.get()));
  search->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), search);
  QStringList walk;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    walk << (f == view() ? QStringLiteral("rows") : f == view()->horizontalHeader() ? QStringLiteral("titles") : f->accessibleName());
  }
  EXPECT_EQ(walk, (QStringList{"全选", "titles", "rows", "每页行数", "下一页"}));  // 上一页 is off on page 1
}

}  // namespace
