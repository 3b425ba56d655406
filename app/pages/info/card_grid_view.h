#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <functional>
#include <vector>

class QAbstractItemModel;

namespace info_pages {

// A grid of cards over a list model: cells at most `maxCellWidth` wide with `spacing` between them
// and a fixed height-to-width ratio. Card widgets are made only for the rows in view and reused as
// the view scrolls, so a model of any length costs only the cards on screen.
class CardGridView : public QAbstractScrollArea {
 public:
  using Make = std::function<QWidget*(QWidget* parent)>;
  using Bind = std::function<void(QWidget* card, int row)>;

  CardGridView(Make make, Bind bind, QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model);
  void setGeometryRule(int maxCellWidth, int spacing, double widthToHeight);
  // Space between lines of cards when it differs from the space between columns, and empty space
  // below the last line (so a bar floating over the grid's bottom never hides a card).
  void setLineSpacing(int spacing);
  void setBottomSpace(int space);

  int columns() const { return columns_; }
  QSize cellSize() const { return QSize(cellWidth_, cellHeight_); }
  // The card showing `row`, when that row is in view.
  QWidget* cardFor(int row) const;
  int builtCards() const { return int(cards_.size()); }
  // Binds every card in view again (a record they show changed).
  void rebindAll();
  void scrollToRow(int row);
  // Scrolls as little as needed to bring the whole line of `row` into view.
  void ensureRowVisible(int row);
  // The row a card widget (or a widget inside one) shows; -1 when none.
  int rowOf(const QWidget* w) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* e) override;

 private:
  void relayout();
  void placeCards(bool rebind);
  int rowCount() const;
  int lineSpacing() const { return lineSpacing_ < 0 ? spacing_ : lineSpacing_; }

  Make make_;
  Bind bind_;
  QPointer<QAbstractItemModel> model_;
  int maxCellWidth_ = 260;
  int spacing_ = 10;
  int lineSpacing_ = -1;  // -1: spacing_
  int bottomSpace_ = 0;
  double widthToHeight_ = 0.9009009009009008;
  int columns_ = 1;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  struct Card {
    QWidget* widget;
    int row;  // -1: free
  };
  std::vector<Card> cards_;
};

}  // namespace info_pages
