#include "card_grid_view.h"

#include <QAbstractItemModel>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

namespace info_pages {

CardGridView::CardGridView(Make make, Bind bind, QWidget* parent)
    : QAbstractScrollArea(parent), make_(std::move(make)), bind_(std::move(bind)) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(40);
}

void CardGridView::setModel(QAbstractItemModel* model) {
  if (model_) model_->disconnect(this);
  model_ = model;
  if (model) {
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
      verticalScrollBar()->setValue(0);
      relayout();
      placeCards(true);
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
      relayout();
      placeCards(true);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
      relayout();
      placeCards(true);
    });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { placeCards(true); });
  }
  relayout();
  placeCards(true);
}

void CardGridView::setGeometryRule(int maxCellWidth, int spacing, double widthToHeight) {
  maxCellWidth_ = maxCellWidth;
  spacing_ = spacing;
  widthToHeight_ = widthToHeight;
  relayout();
  placeCards(true);
}

void CardGridView::setLineSpacing(int spacing) {
  lineSpacing_ = spacing;
  relayout();
  placeCards(true);
}

void CardGridView::setBottomSpace(int space) {
  bottomSpace_ = space;
  relayout();
  placeCards(true);
}

int CardGridView::rowCount() const { return model_ ? model_->rowCount() : 0; }

void CardGridView::relayout() {
  const int width = std::max(1, viewport()->width());
  // As many columns as cells of the largest width need, then the cells share the width.
  columns_ = std::max(1, int(std::ceil(double(width + spacing_) / double(maxCellWidth_ + spacing_))));
  cellWidth_ = std::max(1, (width - spacing_ * (columns_ - 1)) / columns_);
  cellHeight_ = int(std::round(cellWidth_ / widthToHeight_));
  const int lines = (rowCount() + columns_ - 1) / columns_;
  const int content = lines ? lines * cellHeight_ + (lines - 1) * lineSpacing() + bottomSpace_ : 0;
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, content - viewport()->height()));
  bar->setPageStep(viewport()->height());
}

void CardGridView::placeCards(bool rebind) {
  const int n = rowCount();
  const int pitch = cellHeight_ + lineSpacing();
  const int top = verticalScrollBar()->value();
  const int firstLine = pitch > 0 ? top / pitch : 0;
  const int lastLine = pitch > 0 ? (top + viewport()->height()) / pitch : 0;
  const int first = std::min(n, firstLine * columns_);
  const int end = std::min(n, (lastLine + 1) * columns_);

  // Free the cards whose rows left the view; keep the others on their rows.
  QHash<int, std::size_t> byRow;
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    Card& c = cards_[i];
    if (c.row >= first && c.row < end) byRow.insert(c.row, i);
    else c.row = -1;
  }
  std::size_t nextFree = 0;
  auto takeFree = [&]() -> std::size_t {
    while (nextFree < cards_.size() && cards_[nextFree].row != -1) ++nextFree;
    if (nextFree == cards_.size()) cards_.push_back(Card{make_(viewport()), -1});
    return nextFree;
  };
  for (int row = first; row < end; ++row) {
    std::size_t i;
    bool fresh = false;
    if (auto it = byRow.find(row); it != byRow.end()) {
      i = *it;
    } else {
      i = takeFree();
      cards_[i].row = row;
      fresh = true;
    }
    Card& c = cards_[i];
    const int line = row / columns_, column = row % columns_;
    c.widget->setGeometry(column * (cellWidth_ + spacing_), line * pitch - top, cellWidth_, cellHeight_);
    if (fresh || rebind) bind_(c.widget, row);
    c.widget->show();
  }
  for (Card& c : cards_)
    if (c.row == -1) c.widget->hide();
  // Keep few spare cards: at most one screen's worth beyond those in view.
  const std::size_t keep = std::size_t(std::max(0, end - first)) + std::size_t(columns_) * 2;
  for (std::size_t i = cards_.size(); i-- > 0 && cards_.size() > keep;)
    if (cards_[i].row == -1) {
      cards_[i].widget->deleteLater();
      cards_.erase(cards_.begin() + std::ptrdiff_t(i));
    }
}

QWidget* CardGridView::cardFor(int row) const {
  for (const Card& c : cards_)
    if (c.row == row) return c.widget;
  return nullptr;
}

void CardGridView::rebindAll() { placeCards(true); }

void CardGridView::scrollToRow(int row) {
  const int line = columns_ > 0 ? row / columns_ : 0;
  verticalScrollBar()->setValue(line * (cellHeight_ + lineSpacing()));
}

void CardGridView::ensureRowVisible(int row) {
  if (columns_ <= 0 || row < 0) return;
  const int pitch = cellHeight_ + lineSpacing();
  const int top = (row / columns_) * pitch;
  QScrollBar* bar = verticalScrollBar();
  if (top < bar->value())
    bar->setValue(top);
  else if (top + cellHeight_ > bar->value() + viewport()->height())
    bar->setValue(top + cellHeight_ - viewport()->height());
}

int CardGridView::rowOf(const QWidget* w) const {
  for (; w; w = w->parentWidget())
    for (const Card& c : cards_)
      if (c.widget == w) return c.row;
  return -1;
}

void CardGridView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  relayout();
  placeCards(true);
}

void CardGridView::scrollContentsBy(int, int) { placeCards(false); }

bool CardGridView::viewportEvent(QEvent* e) {
  // The cards paint themselves; the viewport itself has nothing to draw.
  return QAbstractScrollArea::viewportEvent(e);
}

}  // namespace info_pages
