/*
 * Shows a TableRowsModel one page at a time, with painted cells, sortable headings, row ticks and
 * a pager footer. TablePageModel is a window onto the source: it maps page rows and columns to
 * source ones and turns structural changes of the source into resets of itself. Each reset makes
 * PaginatedTable::refresh bring the footer, column widths, height and select-all box up to date.
 * Clicks and keys travel from the header and the view through callbacks set in the constructor to
 * the source or to the owner's hooks. Those hooks run inside guarded, so their exceptions end in
 * the log.
 */
#include "widgets/paginated_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/select_all_header.h"

namespace {

constexpr int kTickRole = Qt::UserRole + 100;  // page model: the row's tick, for every column
constexpr int kTickColumnWidth = 56;

// Runs f and logs whatever it throws. The rest of f is skipped but the caller carries on, so code
// placed after the call still runs when a hook or the source fails.
template <typename F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log::error(what, e);
  } catch (...) {
    log::error(what, "unknown error");
  }
}

QColor primary(const QWidget* w) { return w->palette().color(QPalette::Highlight); }

// The rectangle of an action cell's text button.
QRect actionRect(const QRect& cell, const QString& label, const QFont& font, int padding) {
  QFont f = font;
  f.setWeight(QFont::Medium);
  const int w = QFontMetrics(f).horizontalAdvance(label) + 24;
  const int h = 36;
  // QRect::center rounds down for an even height, which the 1 makes up for: in a cell 52 high at y
  // 0 the centre is 25, so the button runs from 8 to 44 with 8 px free on both sides.
  return QRect(cell.left() + padding, cell.center().y() - h / 2 + 1, w, h);
}

}  // namespace

// ---------------------------------------------------------------------------------------- page model

TablePageModel::TablePageModel(QObject* parent) : QAbstractTableModel(parent) {}

// Swaps the source inside one reset, so the view doesn't see columns of one source with rows of
// another. Null is allowed and leaves an empty model. The current page position is kept.
void TablePageModel::setSource(TableRowsModel* source) {
  beginResetModel();
  // Without this the former source would go on resetting the page model after it has been
  // replaced.
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  source_ = source;
  if (source) {
    // A row added or removed above the page shifts the whole page, so structural changes become
    // full resets. The two lambdas must stay paired: before opens the reset and sourceReset closes
    // it.
    auto before = [this] { beginResetModel(); };
    auto after = [this] { sourceReset(); };
    connections_ << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, before)
                 << connect(source, &QAbstractItemModel::modelReset, this, after)
                 << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, before)
                 << connect(source, &QAbstractItemModel::rowsInserted, this, after)
                 << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, before)
                 << connect(source, &QAbstractItemModel::rowsRemoved, this, after)
                 << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, before)
                 << connect(source, &QAbstractItemModel::rowsMoved, this, after)
                 << connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, before)
                 << connect(source, &QAbstractItemModel::columnsInserted, this, after)
                 << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, before)
                 << connect(source, &QAbstractItemModel::columnsRemoved, this, after)
                 << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, before)
                 << connect(source, &QAbstractItemModel::layoutChanged, this, after)
                 << connect(source, &QAbstractItemModel::dataChanged, this,
                            [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                              // Changed values don't go through a reset, which lets the view keep
                              // its current cell.
                              sourceDataChanged(a, b, roles);
                            })
                 << connect(source, &QAbstractItemModel::headerDataChanged, this,
                            [this] { emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1)); });
  }
  endResetModel();
  // Tells the source which rows the page covers. setPage and sourceReset repeat this when the page
  // moves.
  if (source_) source_->setWatchWindow(firstRow_, rowsPerPage_);
}

void TablePageModel::setPage(int firstRow, int rowsPerPage) {
  // At least one row per page, because the page arithmetic divides by this value. The first row
  // has no upper bound here; PaginatedTable::setPage takes care of that.
  rowsPerPage = std::max(1, rowsPerPage);
  firstRow = std::max(0, firstRow);
  // An unchanged page causes no reset, so the view's current cell survives.
  if (firstRow == firstRow_ && rowsPerPage == rowsPerPage_) return;
  beginResetModel();
  firstRow_ = firstRow;
  rowsPerPage_ = rowsPerPage;
  endResetModel();
  if (source_) source_->setWatchWindow(firstRow_, rowsPerPage_);
}

void TablePageModel::setFillerRows(bool on) {
  if (on == filler_) return;
  // Fillers change rowCount, so the view has to read the model afresh.
  beginResetModel();
  filler_ = on;
  endResetModel();
}

void TablePageModel::setTickColumn(bool on) {
  if (on == tick_) return;
  // The tick column comes first and shifts each source column by one, which changes the meaning of
  // existing indexes; hence a reset.
  beginResetModel();
  tick_ = on;
  endResetModel();
}

int TablePageModel::realRows() const {
  if (!source_) return 0;
  // With 23 source rows and 10 per page, a page starting at 20 has 3 real rows. A start beyond the
  // end would give a negative number, which the clamp turns into 0.
  return std::clamp(source_->rowCount() - firstRow_, 0, rowsPerPage_);
}

int TablePageModel::sourceRow(int pageRow) const {
  // The answer -1 marks a filler row or a row off the page, and callers test for it before they
  // touch the source. On a page starting at 20 with 3 real rows, page row 2 is source row 22 and
  // page row 3 gives -1.
  if (pageRow < 0 || pageRow >= realRows()) return -1;
  return firstRow_ + pageRow;
}

void TablePageModel::sourceReset() {
  // Rows went away under the page: show the last page that still has rows.
  const int n = source_ ? source_->rowCount() : 0;
  const int before = firstRow_;
  // With 10 per page and the page at 20, losing row 21 of 21 leaves n at 20, and (19 / 10) * 10
  // moves the page to 10. This happens before endResetModel so that the views read the new page at
  // once.
  if (firstRow_ >= n) firstRow_ = n > 0 ? ((n - 1) / rowsPerPage_) * rowsPerPage_ : 0;
  endResetModel();
  if (source_ && firstRow_ != before) source_->setWatchWindow(firstRow_, rowsPerPage_);
  // The flag says whether the page had to move; the table reports a page change to its owner when
  // it did.
  if (onSourceRowsChanged) onSourceRowsChanged(firstRow_ != before);
}

void TablePageModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>&) {
  // Cuts the changed source rows down to the page. For a full page of 10 starting at 20, a change
  // of rows 25 to 40 becomes page rows 5 to 9, while a change of rows 0 to 5 ends up with last
  // below first and is dropped.
  const int first = std::max(topLeft.row(), firstRow_) - firstRow_;
  const int last = std::min(bottomRight.row(), firstRow_ + realRows() - 1) - firstRow_;
  if (first > last || columnCount() == 0) return;
  // The whole row: its tick and tint may have changed with it.
  emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

int TablePageModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !source_) return 0;
  // With fillers on, a short page still counts as a full one; sourceRow tells the real rows from
  // the empty ones.
  return filler_ ? rowsPerPage_ : realRows();
}

int TablePageModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !source_) return 0;
  return source_->columnCount() + (tick_ ? 1 : 0);
}

QVariant TablePageModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !source_) return {};
  const int row = sourceRow(index.row());
  if (row < 0) return {};
  // Answered before the column is looked at, so a cell in any column can tint itself when its row
  // is ticked.
  if (role == kTickRole) return source_->isRowSelected(row);
  const int column = sourceColumn(index.column());
  if (column < 0) {
    // The tick column exists in this model and not in the source, so its values are made up here
    // from the row's selection.
    if (role == Qt::CheckStateRole) return source_->isRowSelected(row) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::AccessibleTextRole) return QStringLiteral("选择");
    return {};
  }
  return source_->data(source_->index(row, column), role);
}

bool TablePageModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Ticking is the one edit accepted: any other role, a source column or an invalid index is
  // refused.
  if (!index.isValid() || !source_ || role != Qt::CheckStateRole || sourceColumn(index.column()) >= 0) return false;
  const int row = sourceRow(index.row());
  if (row < 0) return false;
  source_->setRowSelected(row, value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags TablePageModel::flags(const QModelIndex& index) const {
  // Filler rows are neither enabled nor selectable, so the keyboard can't make them current.
  if (!index.isValid() || sourceRow(index.row()) < 0) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (sourceColumn(index.column()) < 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant TablePageModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!source_ || orientation != Qt::Horizontal) return {};
  const int column = sourceColumn(section);
  // The tick column has an empty title, as the select-all box lies over it.
  if (column < 0) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  return source_->headerData(column, orientation, role);
}

// ---------------------------------------------------------------------------------------- header

class TableHeaderView : public QHeaderView {
 public:
  explicit TableHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);  // clicks are ours: no automatic indicator flips
    setHighlightSections(false);
    // Lets mouse moves arrive with no button held, which the hover arrow and the cursor shape
    // need.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("列标题"));
    setFixedHeight(PaginatedTable::kHeadingHeight);
  }

  std::function<void(int)> onClick;  // page column
  std::function<bool(int)> sortable;  // page column
  // Page column that carries the arrow, or -1 for none. setSortIndicator sets it; a click by
  // itself does not.
  int sortSection = -1;
  bool ascending = true;
  // Must equal the delegate's padding or the titles no longer line up with the cells;
  // setColumnSpacing changes both.
  int padding = 15;

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    p->save();
    p->fillRect(rect, Qt::white);
    p->setPen(QColor(0xE0, 0xE0, 0xE0));
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QString text = model() ? model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    p->setFont(f);
    const QFontMetrics fm(f);
    const QRect inner = rect.adjusted(padding, 0, -padding, 0);
    const bool isSortable = sortable && sortable(logical);
    const bool sorted = logical == sortSection;
    // Space for the arrow is kept in a sortable heading even while no arrow is drawn, so the title
    // isn't cut differently when the mouse moves over it.
    const int arrow = (isSortable || sorted) ? 18 : 0;
    const QString shown = fm.elidedText(text, Qt::ElideRight, std::max(0, inner.width() - arrow));
    p->setPen(QColor(0x1F, 0x1F, 0x1F));
    p->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, shown);
    const bool hovered = hover_ == logical;
    if (arrow && (sorted || hovered)) {
      const int x = inner.left() + fm.horizontalAdvance(shown) + 4;
      const int cy = rect.center().y();
      QColor c = sorted ? QColor(0x1F, 0x1F, 0x1F) : QColor(0x9E, 0x9E, 0x9E);
      p->setRenderHint(QPainter::Antialiasing);
      p->setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // A heading that is hovered but not sorted shows a grey upward arrow, since its first click
      // sorts ascending.
      const bool up = sorted ? ascending : true;
      // y grows downwards, so -1 points up: with cy at 28 the shaft runs from 33 to 23 and the two
      // head strokes go from the tip at 23 back to 27.
      const double dir = up ? -1 : 1;
      p->drawLine(QPointF(x + 6, cy - 5 * dir), QPointF(x + 6, cy + 5 * dir));
      p->drawLine(QPointF(x + 6, cy + 5 * dir), QPointF(x + 2, cy + 1 * dir));
      p->drawLine(QPointF(x + 6, cy + 5 * dir), QPointF(x + 10, cy + 1 * dir));
    }
    if (hasFocus() && logical == focusSection_) {
      QPen pen(primary(this), 2);
      p->setPen(pen);
      p->setBrush(Qt::NoBrush);
      p->drawRoundedRect(QRectF(rect).adjusted(3, 8, -3, -8), 4, 4);
    }
    p->restore();
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    const int at = logicalIndexAt(e->position().toPoint());
    if (at != hover_) {
      hover_ = at;
      viewport()->update();
    }
    setCursor(sortable && at >= 0 && sortable(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QHeaderView::mouseMoveEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    hover_ = -1;
    viewport()->update();
    QHeaderView::leaveEvent(e);
  }
  // The base class is left out of both press and release, so a click means what these two handlers
  // say: left button, pressed and released on the same section.
  void mousePressEvent(QMouseEvent* e) override { pressed_ = logicalIndexAt(e->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const int at = logicalIndexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && at >= 0 && at == pressed_ && onClick) onClick(at);
    pressed_ = -1;
  }
  // The keyboard walks the sortable headers with the arrow keys and sorts with Enter or Space.
  void focusInEvent(QFocusEvent* e) override {
    // Keeps the section focused earlier if it can still be sorted; otherwise starts at the first
    // sortable one, or at -1 if there is none.
    if (focusSection_ < 0 || !(sortable && sortable(focusSection_))) focusSection_ = nextSortable(-1, 1);
    viewport()->update();
    QHeaderView::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    viewport()->update();
    QHeaderView::focusOutEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right: {
        const int n = nextSortable(focusSection_, e->key() == Qt::Key_Left ? -1 : 1);
        // At either end nextSortable gives -1 and the focus stays where it is instead of wrapping
        // round.
        if (n >= 0) focusSection_ = n;
        viewport()->update();
        return;
      }
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (focusSection_ >= 0 && onClick) onClick(focusSection_);
        return;
      default:
        QHeaderView::keyPressEvent(e);
    }
  }

 private:
  // Searches from the neighbour of from in the direction of step. If sections 1 and 3 are
  // sortable, going right from 1 gives 3 and going right from 3 gives -1. A from of -1 with step 1
  // covers all sections.
  int nextSortable(int from, int step) const {
    for (int i = from + step; i >= 0 && i < count(); i += step)
      if (sortable && sortable(i)) return i;
    return -1;
  }

  int hover_ = -1;
  int pressed_ = -1;
  int focusSection_ = -1;
};

// ---------------------------------------------------------------------------------------- cells

class TableCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int padding = 15;

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    paintBackground(p, option, index);
    // The cast requires that this delegate serves a view whose model is a TablePageModel, as
    // PaginatedTable sets it up.
    const auto* page = static_cast<const TablePageModel*>(index.model());
    if (page->sourceRow(index.row()) < 0) return;  // filler
    if (page->sourceColumn(index.column()) < 0) {
      paintTick(p, option, index);
    } else if (const QVariant a = index.data(TableRole::action); a.isValid()) {
      paintAction(p, option, a.toString());
    } else {
      paintText(p, option, index);
    }
    // Drawn last so that the focus frame lies on top of the cell's content.
    if (option.state & QStyle::State_HasFocus) {
      p->save();
      p->setRenderHint(QPainter::Antialiasing);
      p->setPen(QPen(primary(option.widget), 1.5));
      p->setBrush(Qt::NoBrush);
      p->drawRoundedRect(QRectF(option.rect).adjusted(2, 4, -2, -4), 4, 4);
      p->restore();
    }
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {80, PaginatedTable::kRowHeight};
  }

  // Static, so that paintCellBackground can lend it to column delegates from outside. White goes
  // down first because the 8 percent tint is translucent and would otherwise build up on what was
  // there before.
  static void paintBackground(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) {
    p->fillRect(option.rect, Qt::white);
    if (index.data(kTickRole).toBool()) {
      QColor tint = primary(option.widget);
      tint.setAlphaF(0.08);
      p->fillRect(option.rect, tint);
    }
    p->setPen(QColor(0xE0, 0xE0, 0xE0));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  }

  void paintTick(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled;
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QSize s(style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight));
    // Half the indicator's size is taken off the cell's centre, which centres the box at whatever
    // size the style reports.
    box.rect = QRect(option.rect.center() - QPoint(s.width() / 2, s.height() / 2), s);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, option.widget);
  }

  void paintAction(QPainter* p, const QStyleOptionViewItem& option, const QString& label) const {
    const QRect r = actionRect(option.rect, label, option.font, padding);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The state alone covers the whole cell; the stored mouse position narrows the tint to the
    // button. Both the position and the rectangle are in viewport coordinates.
    if (option.state & QStyle::State_MouseOver && r.contains(hover)) {
      QColor tint = primary(option.widget);
      tint.setAlphaF(0.1);
      p->setPen(Qt::NoPen);
      p->setBrush(tint);
      p->drawRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
    }
    QFont f = option.font;
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    p->setFont(f);
    p->setPen(primary(option.widget));
    p->drawText(r, Qt::AlignCenter, label);
    p->restore();
  }

  void paintText(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect inner = option.rect.adjusted(padding, 0, -padding, 0);
    QFont f = option.font;
    f.setPixelSize(14);
    // A font from the source replaces the default completely, its size included, while the
    // subtitle below is set to 12 px in either case.
    if (const QVariant v = index.data(Qt::FontRole); v.isValid()) f = v.value<QFont>();
    QColor colour(0x1F, 0x1F, 0x1F);
    if (const QVariant v = index.data(Qt::ForegroundRole); v.isValid()) colour = v.value<QColor>();
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    if (const QVariant v = index.data(Qt::TextAlignmentRole); v.isValid()) align = Qt::Alignment(v.toInt());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString sub = index.data(TableRole::subtitle).toString();
    p->save();
    p->setFont(f);
    p->setPen(colour);
    const QFontMetrics fm(f);
    if (sub.isEmpty()) {
      p->drawText(inner, int(align), fm.elidedText(text, Qt::ElideRight, inner.width()));
    } else {
      QFont sf = f;
      sf.setPixelSize(12);
      const QFontMetrics sfm(sf);
      // Title and subtitle are centred as one block with a 2 px gap. For line heights of 17 and 15
      // the total is 34; around a centre of 26 the title starts at 9 and the subtitle at 28.
      const int total = fm.height() + 2 + sfm.height();
      const int top = inner.center().y() - total / 2;
      // Just the horizontal part of the alignment is kept, because each line is centred vertically
      // in its own rectangle.
      const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
      p->drawText(QRect(inner.left(), top, inner.width(), fm.height()), int(h | Qt::AlignVCenter),
                  fm.elidedText(text, Qt::ElideRight, inner.width()));
      p->setFont(sf);
      p->setPen(QColor(0x75, 0x75, 0x75));
      p->drawText(QRect(inner.left(), top + fm.height() + 2, inner.width(), sfm.height()), int(h | Qt::AlignVCenter),
                  sfm.elidedText(sub, Qt::ElideRight, inner.width()));
    }
    p->restore();
  }

  QPoint hover{-1, -1};  // viewport position of the mouse
};

// ---------------------------------------------------------------------------------------- view

namespace {

class TableView : public QTableView {
 public:
  TableView(TableCellDelegate* delegate, QWidget* parent) : QTableView(parent), delegate_(delegate) {}

  std::function<void(const QModelIndex&)> onActivate;  // a tick or action cell pressed

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const QModelIndex i = currentIndex();
    if (i.isValid() && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        isPressable(i)) {
      if (onActivate) onActivate(i);
      return;
    }
    QTableView::keyPressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    delegate_->hover = e->position().toPoint();
    // Repaints on each move, not just on a change of cell, since the mouse can enter or leave a
    // button within the same cell.
    viewport()->update();
    QTableView::mouseMoveEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    delegate_->hover = {-1, -1};
    viewport()->update();
    QTableView::leaveEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // A persistent index, so a reset of the page between press and release makes it invalid and
    // the release then triggers nothing.
    pressed_ = indexAt(e->position().toPoint());
    QTableView::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint pos = e->position().toPoint();
    const QModelIndex i = indexAt(pos);
    QTableView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !i.isValid() || i != pressed_ || !isPressable(i)) return;
    const QVariant a = i.data(TableRole::action);
    // In an action cell the release must fall on the button itself; a tick cell counts over its
    // whole area.
    if (a.isValid() && !actionRect(visualRect(i), a.toString(), font(), delegate_->padding).contains(pos)) return;
    if (onActivate) onActivate(i);
  }

 private:
  bool isPressable(const QModelIndex& i) const {
    const auto* page = static_cast<const TablePageModel*>(model());
    // Filler rows are ruled out first; after that the tick column and cells with an action value
    // can be pressed.
    if (page->sourceRow(i.row()) < 0) return false;
    return page->sourceColumn(i.column()) < 0 || i.data(TableRole::action).isValid();
  }

  TableCellDelegate* delegate_;
  QPersistentModelIndex pressed_;
};

QToolButton* pagerButton(const QString& tip, bool next) {
  auto* b = new QToolButton;
  Accessible::nameByToolTip(b, tip);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setAutoRaise(true);
  b->setArrowType(next ? Qt::RightArrow : Qt::LeftArrow);
  b->setFixedSize(36, 36);
  return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------- table

PaginatedTable::PaginatedTable(QWidget* parent) : QWidget(parent) {
  setObjectName("paginatedTable");
  // A QWidget subclass paints a style sheet background only with this attribute. The selector by
  // object name keeps the border off the child widgets.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#paginatedTable { background: white; border: 1px solid #e3e3e3; border-radius: 12px; }"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  outer->setSpacing(0);

  auto* header = new QWidget;
  header->setMinimumHeight(64);
  auto* hl = new QHBoxLayout(header);
  hl->setContentsMargins(20, 8, 12, 8);
  hl->setSpacing(8);
  title_ = new QLabel;
  title_->setObjectName("tableTitle");
  QFont tf = title_->font();
  tf.setPixelSize(20);
  tf.setWeight(QFont::Medium);
  title_->setFont(tf);
  hl->addWidget(title_);
  hl->addStretch(1);
  actions_ = new QHBoxLayout;
  actions_->setSpacing(8);
  hl->addLayout(actions_);
  outer->addWidget(header);

  delegate_ = new TableCellDelegate(this);
  auto* view = new TableView(delegate_, this);
  view_ = view;
  view_->setObjectName("tableView");
  page_ = new TablePageModel(this);
  header_ = new TableHeaderView(view_);
  view_->setHorizontalHeader(header_);
  view_->setModel(page_);
  view_->setItemDelegate(delegate_);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->setShowGrid(false);
  view_->setFrameShape(QFrame::NoFrame);
  // The ticks held by the source are the selection, so the view keeps none of its own.
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the rows for the next control in the chain of orderTabs; the arrow keys move
  // between cells.
  view_->setTabKeyNavigation(false);
  view_->setFocusPolicy(Qt::StrongFocus);
  view_->setMouseTracking(true);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // fitHeight makes the view as high as its rows, so it has nothing to scroll; a surrounding
  // scroll area does that.
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setWordWrap(false);
  view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Columns share the width by default; applyColumnWidths then fixes the tick column and those
  // with a set width.
  header_->setSectionResizeMode(QHeaderView::Stretch);
  header_->setMinimumSectionSize(40);
  header_->sortable = [this](int pageColumn) {
    const int c = page_->sourceColumn(pageColumn);
    return c >= 0 && page_->source() && page_->source()->isSortable(c);
  };
  header_->onClick = [this](int pageColumn) { headerClicked(pageColumn); };
  view->onActivate = [this](const QModelIndex& i) {
    // The page position is turned into source coordinates here, so the owner's onAction isn't
    // affected by paging or by the tick column.
    const int row = page_->sourceRow(i.row());
    const int column = page_->sourceColumn(i.column());
    if (row < 0 || !page_->source()) return;
    guarded("table action", [&] {
      if (column < 0) {
        page_->source()->setRowSelected(row, !page_->source()->isRowSelected(row));
      } else if (onAction) {
        onAction(row, column);
      }
    });
  };
  outer->addWidget(view_);

  // The box is a child of the header's viewport and in no layout, so placeSelectAll has to
  // position it whenever the sections move or change size.
  selectAll_ = new QCheckBox(header_->viewport());
  selectAll_->setObjectName("selectAll");
  selectAll_->setAccessibleName(QStringLiteral("全选"));
  selectAll_->setFocusPolicy(Qt::StrongFocus);
  selectAll_->setTristate(true);
  connect(selectAll_, &QCheckBox::clicked, this, [this] {
    TableRowsModel* m = model();
    if (!m) return;
    // All ticked clears all; none or some ticks all.
    const bool tick = selection::clickTicks(m->rowCount(), m->selectedRowCount(), MixedClick::tickAll);
    guarded("select all", [&] { m->selectAll(tick); });
    // The check box has already moved to its own next state on the click. This sets it back to
    // what the source reports, also when selectAll threw.
    updateSelectAll();
  });
  connect(header_, &QHeaderView::sectionResized, this, [this] { placeSelectAll(); });
  connect(header_, &QHeaderView::geometriesChanged, this, [this] { placeSelectAll(); });

  auto* footer = new QWidget;
  footer->setObjectName("tableFooter");
  auto* fl = new QHBoxLayout(footer);
  fl->setContentsMargins(16, 4, 12, 4);
  fl->setSpacing(8);
  fl->addStretch(1);
  auto* perPageLabel = new QLabel(QStringLiteral("每页行数："));
  perPageLabel->setStyleSheet("color: #616161;");
  fl->addWidget(perPageLabel);
  perPage_ = new QComboBox;
  perPage_->setObjectName("rowsPerPage");
  perPage_->setAccessibleName(QStringLiteral("每页行数"));
  perPage_->setFocusPolicy(Qt::StrongFocus);
  fl->addWidget(perPage_);
  fl->addSpacing(24);
  info_ = new QLabel;
  info_->setObjectName("pageInfo");
  info_->setStyleSheet("color: #616161;");
  fl->addWidget(info_);
  fl->addSpacing(16);
  prev_ = pagerButton(QStringLiteral("上一页"), false);
  next_ = pagerButton(QStringLiteral("下一页"), true);
  fl->addWidget(prev_);
  fl->addWidget(next_);
  outer->addWidget(footer);

  connect(prev_, &QToolButton::clicked, this, [this] { setPage(page_->firstRow() - page_->rowsPerPage()); });
  connect(next_, &QToolButton::clicked, this, [this] { setPage(page_->firstRow() + page_->rowsPerPage()); });
  for (int c : choices_) perPage_->addItem(QString::number(c), c);
  perPage_->setCurrentIndex(0);
  orderTabs();
  // activated fires on a choice by the user and not on setCurrentIndex, so setRowsPerPage can
  // update the box without coming back here.
  connect(perPage_, &QComboBox::activated, this, [this](int i) {
    const QVariant v = perPage_->itemData(i);
    const int rows = v.isValid() ? v.toInt() : 10;  // a choice without a value means 10
    setRowsPerPage(rows);
    if (onRowsPerPageChanged) guarded("rows per page", [&] { onRowsPerPageChanged(rows); });
  });

  // Runs after the reset has ended, so the owner hears of the moved page when the table already
  // shows it.
  page_->onSourceRowsChanged = [this](bool moved) {
    refresh();
    if (moved && onPageChanged) guarded("page changed", [&] { onPageChanged(page_->firstRow()); });
  };
  connect(page_, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
  // A change of data may include ticks, and no reset comes with it to refresh the select-all box.
  connect(page_, &QAbstractItemModel::dataChanged, this, [this] { updateSelectAll(); });
  refresh();
}

PaginatedTable::~PaginatedTable() {
  // The view goes before the page model it shows.
  view_->setModel(nullptr);
}

void PaginatedTable::setTitle(const QString& title) {
  title_->setText(title);
  view_->setAccessibleName(title);
}

QString PaginatedTable::title() const { return title_->text(); }

void PaginatedTable::addHeaderAction(QWidget* action) {
  actions_->addWidget(action);
  // The pointer is kept for later calls of orderTabs, so the widget has to live as long as the
  // table.
  actionWidgets_ << action;
  orderTabs();
}

void PaginatedTable::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Moving the table into its page and the page into a tab stack re-threads the window's focus
  // chain, and Shift+Tab from the select-all box then left the table; set the order again in place.
  orderTabs();
}

void PaginatedTable::orderTabs() {
  // Tab goes the way the eye reads: the header's actions, the select-all box left of the column
  // titles, the rows, then the footer.
  QList<QWidget*> chain = actionWidgets_;
  chain << selectAll_ << header_ << view_ << perPage_ << prev_ << next_;
  for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void PaginatedTable::setModel(TableRowsModel* model) {
  // Ends the subscription to the former model before the swap, so its selection changes no longer
  // reach this table.
  selectionSub_.reset();
  page_->setSource(model);
  if (model) selectionSub_ = model->selectionChanged.subscribe([this] { updateSelectAll(); });
  refresh();
}

TableRowsModel* PaginatedTable::model() const { return page_->source(); }

void PaginatedTable::setRowsPerPage(int rows) {
  rows = std::max(1, rows);
  // A size that isn't on offer is added in order: 25 joins 10, 20, 50 as 10, 20, 25, 50. The box
  // can then show it.
  if (!choices_.contains(rows)) {
    choices_.append(rows);
    std::sort(choices_.begin(), choices_.end());
    setAvailableRowsPerPage(choices_);
  }
  perPage_->setCurrentIndex(perPage_->findData(rows));
  // Keeps the row that was at the top in view: with the page at 20, changing to 15 rows gives (20
  // / 15) * 15 = 15, and rows 15 to 29 include it.
  const int first = (page_->firstRow() / rows) * rows;
  page_->setPage(first, rows);
  refresh();
}

int PaginatedTable::rowsPerPage() const { return page_->rowsPerPage(); }

void PaginatedTable::setAvailableRowsPerPage(QList<int> choices) {
  choices_ = std::move(choices);
  perPage_->clear();
  for (int c : choices_) perPage_->addItem(QString::number(c), c);
  // Changes the choices but not the page size. If the current size isn't among them, findData
  // gives -1 and the box shows no choice.
  perPage_->setCurrentIndex(perPage_->findData(page_->rowsPerPage()));
}

void PaginatedTable::pageTo(int rowIndex) {
  const int per = page_->rowsPerPage();
  // Goes to the page that holds the row: row 27 at 10 per page gives 20. A negative row means the
  // first page, and setPage pulls a row past the end back to the last one.
  setPage((std::max(0, rowIndex) / per) * per);
}

void PaginatedTable::setPage(int firstRow) {
  const int n = model() ? model()->rowCount() : 0;
  const int per = page_->rowsPerPage();
  // Start of the last page: 23 rows at 10 per page give 20, and exactly 20 rows give 10, not an
  // empty page at 20. The pager buttons can therefore ask for a page beyond either end.
  const int last = n > 0 ? ((n - 1) / per) * per : 0;
  firstRow = std::clamp(firstRow, 0, std::max(0, last));
  page_->setPage(firstRow, per);
  refresh();
  // Reported on every call, even if the clamp left the page where it was.
  if (onPageChanged) guarded("page changed", [&] { onPageChanged(firstRow); });
}

int PaginatedTable::firstRowIndex() const { return page_->firstRow(); }

void PaginatedTable::setShowFillerRows(bool on) {
  page_->setFillerRows(on);
  refresh();
}

void PaginatedTable::setShowCheckboxColumn(bool on) {
  page_->setTickColumn(on);
  refresh();
}

void PaginatedTable::setColumnSpacing(int spacing) {
  // Each cell takes half the spacing on either side, so 30 gives the default padding of 15.
  delegate_->padding = spacing / 2;
  header_->padding = spacing / 2;
  view_->viewport()->update();
  header_->viewport()->update();
}

void PaginatedTable::setSortIndicator(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  // The arrow's place is worked out once, here, from the source column, so it reflects the tick
  // column as it is at the time of the call.
  header_->sortSection = column >= 0 ? page_->pageColumn(column) : -1;
  header_->ascending = ascending;
  header_->viewport()->update();
}

void PaginatedTable::setColumnDelegate(int column, QAbstractItemDelegate* delegate) {
  // The page column depends on the tick column, so switch that on or off before setting a
  // delegate. The view doesn't take ownership of the delegate.
  view_->setItemDelegateForColumn(page_->pageColumn(column), delegate);
}

void PaginatedTable::setColumnWidth(int column, int width) {
  bool known = false;
  // Widths are stored by source column and one entry per column is kept, so refresh can apply them
  // again after the source or the tick column changes.
  for (auto& fw : fixedWidths_)
    if (fw.first == column) {
      fw.second = width;
      known = true;
    }
  if (!known) fixedWidths_.append({column, width});
  applyColumnWidths();
}

void PaginatedTable::applyColumnWidths() {
  const int count = page_->columnCount();
  if (page_->tickColumn() && count > 0) {
    header_->setSectionResizeMode(0, QHeaderView::Fixed);
    header_->resizeSection(0, kTickColumnWidth);
  }
  for (const auto& [column, width] : fixedWidths_) {
    const int pc = page_->pageColumn(column);
    // A width may be set before its column exists; it is passed over here until the source has
    // that column.
    if (pc < 0 || pc >= count) continue;
    header_->setSectionResizeMode(pc, QHeaderView::Fixed);
    header_->resizeSection(pc, width);
  }
}

bool PaginatedTable::paintCellBackground(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) {
  TableCellDelegate::paintBackground(p, option, index);
  const auto* page = dynamic_cast<const TablePageModel*>(index.model());
  // Tells an outside delegate whether to paint content: false for a filler row, and also for an
  // index that belongs to another kind of model.
  return page && page->sourceRow(index.row()) >= 0;
}

void PaginatedTable::clickHeader(int column) { headerClicked(page_->pageColumn(column)); }

void PaginatedTable::headerClicked(int pageColumn) {
  const int column = page_->sourceColumn(pageColumn);
  TableRowsModel* m = model();
  if (column < 0 || !m || !m->isSortable(column)) return;
  // A second click on the sorted column reverses the direction; a different column starts
  // ascending.
  const bool ascending = column == sortColumn_ ? !sortAscending_ : true;
  guarded("sort", [&] {
    if (onSort) {
      // With onSort set, the owner does the sorting and calls setSortIndicator itself; the arrow
      // doesn't move here.
      onSort(column, ascending);
    } else {
      m->sortBy(column, ascending);
      // Comes after sortBy, so the arrow stays as it was if sorting throws.
      setSortIndicator(column, ascending);
    }
  });
}

void PaginatedTable::refresh() {
  TableRowsModel* m = model();
  const int n = m ? m->rowCount() : 0;
  const int first = page_->firstRow();
  const int shown = page_->realRows();
  // Rows are counted from 1 for the reader: a page at 20 with 3 rows of 23 shows 21-23 of 23, and
  // an empty table shows 0-0 of 0.
  info_->setText(QStringLiteral("第 %1-%2 行，共 %3 行").arg(n ? first + 1 : 0).arg(first + shown).arg(n));
  prev_->setEnabled(first > 0);
  // At 10 of 20 rows with 10 per page, 20 < 20 is false, so the last full page offers no next one.
  next_->setEnabled(first + page_->rowsPerPage() < n);
  applyColumnWidths();
  updateSelectAll();
  fitHeight();
  // Comes after the column widths, since the box is centred on the size of section 0.
  placeSelectAll();
}

void PaginatedTable::updateSelectAll() {
  TableRowsModel* m = model();
  const int n = m ? m->rowCount() : 0;
  const int selected = m ? m->selectedRowCount() : 0;
  selectAll_->setVisible(page_->tickColumn() && m);
  selectAll_->setEnabled(n > 0);
  // setCheckState doesn't emit clicked, so showing the state can't start another select-all.
  selectAll_->setCheckState(selection::boxState(n, selected));
}

void PaginatedTable::fitHeight() {
  // rowCount includes fillers, so with them on the table keeps its height on a short last page;
  // without them it shrinks.
  view_->setFixedHeight(kHeadingHeight + page_->rowCount() * kRowHeight);
}

void PaginatedTable::placeSelectAll() {
  if (!page_->tickColumn()) return;
  const QSize s = selectAll_->sizeHint();
  const int x = header_->sectionViewportPosition(0);
  const int w = header_->sectionSize(0);
  // Centres the box in the first section: 56 px wide at x 0 with a box of 18 gives x 19.
  selectAll_->setGeometry(x + (w - s.width()) / 2, (header_->height() - s.height()) / 2, s.width(), s.height());
}

QVBoxLayout* PaginatedTable::scrollingBody(QWidget* page, const QString& bodyName) {
  // Installs a layout on page, which must not have one yet. The caller adds its content to the
  // returned layout, which belongs to the body inside the scroll area.
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  // Lets the body follow the width of the area, so a table in it stretches its columns and scrolls
  // vertically only.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFocusPolicy(Qt::NoFocus);  // Tab stops on the table's controls, not on the bare area
  outer->addWidget(scroll);
  auto* body = new QWidget;
  body->setObjectName(bodyName);
  scroll->setWidget(body);
  auto* l = new QVBoxLayout(body);
  l->setContentsMargins(20, 16, 20, 16);  // ten rows fit the window without scrolling
  return l;
}
