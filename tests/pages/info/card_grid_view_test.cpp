// The lazily built card grid: its geometry rules and the help it gives keyboard navigation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStringListModel>

#include "card_grid_view.h"

using info_pages::CardGridView;

namespace {

struct Grid {
  QStringListModel model;
  CardGridView view{[](QWidget* parent) { return new QLabel(parent); },
                    [](QWidget* card, int row) { static_cast<QLabel*>(card)->setText(QString::number(row)); }};
  explicit Grid(int rows) {
    QStringList items;
    for (int i = 0; i < rows; ++i) items << QString::number(i);
    model.setStringList(items);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the whole width for the cells
    view.setGeometryRule(300, 10, 1.0);
    view.setModel(&model);
  }
};

}  // namespace

TEST(CardGridView, LinesAndColumnsKeepTheirOwnSpacingAndTheLastLineLeavesRoomBelow) {
  Grid g(10);
  g.view.setLineSpacing(20);
  g.view.setBottomSpace(200);
  g.view.resize(610 + g.view.frameWidth() * 2, 400);  // two cells of 300 and one gap of 10
  g.view.show();
  QApplication::processEvents();
  ASSERT_EQ(g.view.columns(), 2);
  EXPECT_EQ(g.view.cellSize(), QSize(300, 300));
  ASSERT_NE(g.view.cardFor(1), nullptr);
  EXPECT_EQ(g.view.cardFor(1)->geometry().topLeft(), QPoint(310, 0));
  // Five lines of 300, four gaps of 20 and 200 below, less what the viewport shows.
  EXPECT_EQ(g.view.verticalScrollBar()->maximum(), 5 * 300 + 4 * 20 + 200 - g.view.viewport()->height());
  g.view.verticalScrollBar()->setValue(320);
  QApplication::processEvents();
  ASSERT_NE(g.view.cardFor(2), nullptr);
  EXPECT_EQ(g.view.cardFor(2)->geometry().top(), 0);
}

TEST(CardGridView, ScrollsALineIntoViewAndNamesTheRowOfAWidget) {
  Grid g(40);
  g.view.setLineSpacing(20);
  g.view.resize(610 + g.view.frameWidth() * 2, 400);
  g.view.show();
  QApplication::processEvents();
  const int viewport = g.view.viewport()->height();
  g.view.ensureRowVisible(1);  // already whole in view: nothing moves
  EXPECT_EQ(g.view.verticalScrollBar()->value(), 0);
  g.view.ensureRowVisible(7);  // line 3: scrolled just far enough to show its bottom edge
  EXPECT_EQ(g.view.verticalScrollBar()->value(), 3 * 320 + 300 - viewport);
  QApplication::processEvents();
  QWidget* card = g.view.cardFor(7);
  ASSERT_NE(card, nullptr);
  auto* inner = new QWidget(card);
  EXPECT_EQ(g.view.rowOf(inner), 7);
  EXPECT_EQ(g.view.rowOf(&g.view), -1);
  g.view.ensureRowVisible(0);  // above the view: its top edge at the top
  EXPECT_EQ(g.view.verticalScrollBar()->value(), 0);
}
