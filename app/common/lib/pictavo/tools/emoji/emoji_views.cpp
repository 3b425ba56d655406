/*
 * Turns sections of emoji into one flat run of rows, then lays those rows out, paints them and
 * turns mouse and key input into callbacks. The model maps a row to its section; a view's cellRect
 * maps the row to content coordinates, and hit testing, painting and scrolling all build on that
 * rectangle minus the scroll offset. The base view handles presses and keys and reports through
 * onSelect, onLongPress and onMoved, while the grid and the result row supply geometry and cursor
 * movement. The grid caches its section positions, so they have to be measured again after the
 * model's sections change.
 */
#include "pictavo/tools/emoji/emoji_views.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

namespace pictavo {

// ---- model ------------------------------------------------------------------------------------------------------

void EmojiListModel::setSections(QList<CategoryEmoji> sections) {
  // The reset brackets the whole rebuild, so attached views drop their indexes and never see
  // sections_ and starts_ out of step. starts_ holds running totals: sections of 5, 0 and 7 emoji
  // give starts 0, 5, 5 and a count of 12.
  beginResetModel();
  sections_ = std::move(sections);
  starts_.clear();
  count_ = 0;
  for (const CategoryEmoji& c : sections_) {
    starts_ << count_;
    count_ += int(c.emoji.size());
  }
  endResetModel();
}

int EmojiListModel::sectionOf(int row) const {
  // Finds the last section that starts at or before the row, which steps over empty sections. With
  // starts 0, 5, 5, row 5 gives section 2, the one that really holds it, and not the empty section
  // 1. The outer max keeps the result at 0 when there are no sections.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), row);
  return std::max(0, int(it - starts_.begin()) - 1);
}

// Does no range check: the row must lie in 0 to rowCount() - 1. The reference points into
// sections_ and is good only until the next setSections.
const Emoji& EmojiListModel::emojiAt(int row) const {
  const int s = sectionOf(row);
  return sections_[s].emoji[row - starts_[s]];
}

QVariant EmojiListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count_) return {};
  const Emoji& e = emojiAt(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case EmojiRole: return e.emoji;
    case Qt::AccessibleTextRole:
    // An emoji without a name falls back to its own text, so the tooltip and the accessible text
    // are not blank.
    case Qt::ToolTipRole: return e.name.isEmpty() ? e.emoji : e.name;
    case CategoryRole: return int(categoryAt(index.row()));
    case HasSkinToneRole: return e.hasSkinTone;
    default: return {};
  }
}

void paintEmojiCell(QPainter& p, const QRectF& cell, const Emoji& e, const QFont& font, QRgb mark, bool current,
                    bool focused) {
  // The highlight goes down before the glyph so that it lies beneath it, and it shows only while
  // the view has the focus.
  if (current && focused) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(cell.adjusted(2, 2, -2, -2), 6, 6);
  }
  p.setFont(font);
  // Sets the pen again because the highlight above may have left it at NoPen, with which no text
  // would be drawn.
  p.setPen(Qt::black);
  p.drawText(cell, Qt::AlignCenter, emojiDrawText(e.emoji));
  if (e.hasSkinTone) {
    // A right triangle with legs of 8, its corner 3 in from the cell's lower right. For a 44 by 44
    // cell at the origin the points are (41, 33), (41, 41) and (33, 41).
    const double s = 8;
    QPainterPath tri;
    tri.moveTo(cell.right() - 3, cell.bottom() - 3 - s);
    tri.lineTo(cell.right() - 3, cell.bottom() - 3);
    tri.lineTo(cell.right() - 3 - s, cell.bottom() - 3);
    tri.closeSubpath();
    // fromRgba keeps the alpha of the mark colour, which the plain QColor(QRgb) constructor
    // ignores.
    p.fillPath(tri, QColor::fromRgba(mark));
  }
}

// ---- cells -------------------------------------------------------------------------------------------------------

EmojiCellsView::EmojiCellsView(const EmojiEditorTheme& theme, QWidget* parent)
    : QAbstractItemView(parent), theme_(theme), font_(pictavo::emojiFont(theme, 32)) {
  setFrameShape(QFrame::NoFrame);
  // Nothing is ever selected in the item view sense; the current index alone marks the cell that
  // the keyboard acts on.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  setStyleSheet(QStringLiteral("QAbstractItemView { background: transparent; }"
                               "QScrollBar:vertical { width: 8px; background: rgba(255,255,255,20); }"
                               "QScrollBar:horizontal { height: 8px; background: rgba(255,255,255,20); }"
                               "QScrollBar::handle { background: rgba(255,255,255,90); border-radius: 4px;"
                               " min-height: 24px; min-width: 24px; }"
                               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"));
}

// Sets the cell side and the font that fits it. The glyph is capped at 32 and shrinks with smaller
// cells: a box of 44 gives 32, a box of 24 gives 24. Callers must refresh the scroll range and
// repaint themselves.
void EmojiCellsView::setCellSizes(double box) {
  box_ = box;
  emojiSize_ = std::min(32.0, box);
  font_ = pictavo::emojiFont(theme_, emojiSize_);
}

QModelIndex EmojiCellsView::indexAt(const QPoint& point) const {
  if (!model()) return {};
  // The point arrives in viewport coordinates and cellRect answers in content coordinates, so the
  // scroll offset is added first. Titles, gaps and the space after a last cell match no row and
  // give an invalid index.
  const QPointF content = QPointF(point) + QPointF(horizontalOffset(), verticalOffset());
  const int n = model()->rowCount();
  for (int r = 0; r < n; ++r)
    if (cellRect(r).contains(content)) return model()->index(r, 0);
  return {};
}

QRect EmojiCellsView::visualRect(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  return cellRect(index.row()).translated(-horizontalOffset(), -verticalOffset()).toAlignedRect();
}

void EmojiCellsView::paintCells(QPainter& p, const QRect& exposed) {
  if (!model()) return;
  // The exposed area moves into content coordinates for the visibility test, and the painter is
  // shifted the opposite way so that cells can be drawn at their cellRect. The loop visits every
  // row but paints only those that meet the area.
  const QRectF visible = QRectF(exposed).translated(horizontalOffset(), verticalOffset());
  const int n = model()->rowCount();
  const int current = currentIndex().isValid() ? currentIndex().row() : -1;
  p.save();
  p.translate(-horizontalOffset(), -verticalOffset());
  p.setRenderHint(QPainter::Antialiasing);
  for (int r = 0; r < n; ++r) {
    const QRectF cell = cellRect(r);
    if (!cell.intersects(visible)) continue;
    paintEmojiCell(p, cell, emojiModel()->emojiAt(r), font_, theme_.skinToneIndicatorColor, r == current,
                   hasFocus());
  }
  p.restore();
}

// Starts a tap or a long press; which one it becomes is settled by the timer, by movement or by
// the release. The base handler is not called, so its own selection and drag handling stays out of
// the way.
void EmojiCellsView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QModelIndex i = indexAt(e->position().toPoint());
  pressedRow_ = i.isValid() ? i.row() : -1;
  longPressed_ = false;
  pressPos_ = e->position().toPoint();
  if (pressedRow_ < 0) return;
  setCurrentIndex(i);
  // The timer gets its own copy of the row, as pressedRow_ changes on movement and release.
  const int row = pressedRow_;
  pressTimer_.start(kLongPressMs, [this, row] { longPressAt(row); });
}

void EmojiCellsView::mouseMoveEvent(QMouseEvent* e) {
  // More than 8 pixels of travel, counted as horizontal plus vertical, makes the press a drag: a
  // move of 5 and 4 gives 9 and cancels. With pressedRow_ at -1 the later release selects nothing.
  if (pressedRow_ >= 0 && (e->position().toPoint() - pressPos_).manhattanLength() > 8) {
    pressTimer_.cancel();
    pressedRow_ = -1;
  }
}

void EmojiCellsView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The timer stops first, so a short tap cannot turn into a long press afterwards. The exchange
  // clears the pressed row on every path, including the early returns below.
  pressTimer_.cancel();
  const int row = std::exchange(pressedRow_, -1);
  if (row < 0 || longPressed_) return;
  const QModelIndex i = indexAt(e->position().toPoint());
  // The release must land on the row that was pressed; sliding onto a neighbouring cell within the
  // 8 pixels selects neither.
  if (i.isValid() && i.row() == row && onSelect) onSelect(row);
}

void EmojiCellsView::longPressAt(int row) {
  // Set even without a handler, so the release that ends this press does not also select the
  // emoji. The next left press clears it, which covers calls from the keyboard too.
  longPressed_ = true;
  if (!onLongPress || !model()) return;
  const QRect cell = visualRect(model()->index(row, 0));
  onLongPress(row, QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size()));
}

void EmojiCellsView::keyPressEvent(QKeyEvent* e) {
  const QModelIndex current = currentIndex();
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (current.isValid() && onSelect) onSelect(current.row());
      return;
    case Qt::Key_Menu:
      if (current.isValid()) longPressAt(current.row());
      return;
    case Qt::Key_F10:
      // Only Shift+F10 stands in for the long press; plain F10 goes on to the base class.
      if (e->modifiers() & Qt::ShiftModifier) {
        if (current.isValid()) longPressAt(current.row());
        return;
      }
      break;
    default: break;
  }
  // The first arrow key only makes row 0 current and is used up by that, whatever its direction.
  if (!current.isValid() && model() && model()->rowCount() > 0 &&
      (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    setCurrentIndex(model()->index(0, 0));
    return;
  }
  QAbstractItemView::keyPressEvent(e);
}

void EmojiCellsView::scrollContentsBy(int dx, int dy) {
  QAbstractItemView::scrollContentsBy(dx, dy);
  // Repaints the whole viewport, since cells and titles are placed from the scroll bar's value at
  // paint time. onMoved then fires for scrolling by code as well as by the user.
  viewport()->update();
  if (onMoved) onMoved();
}

// ---- the grid ------------------------------------------------------------------------------------------------------

EmojiGridView::EmojiGridView(const EmojiEditorTheme& theme, const I18nEmojiEditor& texts, QWidget* parent)
    : EmojiCellsView(theme, parent), texts_(texts) {
  setObjectName(QStringLiteral("emojiScrollView"));
  // A bar that is always there keeps the viewport width steady. The cell size derives from that
  // width and the content height from the cell size, so a bar that came and went would change the
  // very layout that decides on it.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalScrollBar()->setAccessibleName(QStringLiteral("表情列表滚动条"));
  verticalScrollBar()->setFocusPolicy(Qt::TabFocus);
}

void EmojiGridView::setColumns(int columns) {
  columns_ = std::max(1, columns);
  relayout();
}

// Measures every section and caches the tops of its title and of its cells. It runs from
// setColumns and on a resize, so one of these has to follow a setSections for the cached tops to
// match the model.
void EmojiGridView::relayout() {
  const double w = viewport()->width();
  setCellSizes(w / columns_);
  titleTops_.clear();
  gridTops_.clear();
  double y = 0;
  if (EmojiListModel* m = emojiModel()) {
    for (const CategoryEmoji& c : m->sections()) {
      titleTops_ << y;
      y += kTitleHeight;
      gridTops_ << y;
      // Rounds up to whole rows. With 9 columns in a width of 396 the box is 44; 20 emoji take (20
      // + 8) / 9 = 3 rows, so the next title starts at 34 + 132 + 20 = 186.
      const int rows = int((c.emoji.size() + columns_ - 1) / columns_);
      y += rows * box_ + kSectionGap;
    }
  }
  // Must be stored before updateGeometries, which derives the scroll range from it.
  height_ = y;
  updateGeometries();
  viewport()->update();
}

void EmojiGridView::resizeEvent(QResizeEvent* e) {
  QAbstractItemView::resizeEvent(e);
  relayout();
}

QRectF EmojiGridView::cellRect(int row) const {
  const EmojiListModel* m = emojiModel();
  if (!m || gridTops_.isEmpty()) return {};
  const int s = m->sectionOf(row);
  // The index counts from the section's first row, so each section starts again at column 0. Row
  // 21 in a section whose first row is 20 gets index 1: second column, first line.
  const int i = row - m->firstRow(s);
  return QRectF((i % columns_) * box_, gridTops_.value(s) + (i / columns_) * box_, box_, box_);
}

int EmojiGridView::verticalOffset() const { return verticalScrollBar()->value(); }

void EmojiGridView::updateGeometries() {
  const int page = viewport()->height();
  // The range ends where the last content pixel meets the bottom edge, and is 0 when everything
  // fits.
  verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(height_)) - page));
  verticalScrollBar()->setPageStep(page);
  verticalScrollBar()->setSingleStep(std::max(1, int(box_)));
  QAbstractItemView::updateGeometries();
}

int EmojiGridView::sectionUnderTop() const {
  const double offset = verticalOffset();
  // Searches from the last section up, so the lowest title above the edge wins. A title exactly at
  // the edge does not count yet, hence -1 at offset 0.
  for (int i = int(titleTops_.size()) - 1; i >= 0; --i)
    if (titleTops_[i] - offset < 0) return i;
  return -1;
}

void EmojiGridView::scrollToSection(int section) {
  if (section < 0 || section >= titleTops_.size()) return;
  verticalScrollBar()->setValue(int(std::round(titleTops_[section])));
}

void EmojiGridView::scrollTo(const QModelIndex& index, ScrollHint) {
  if (!index.isValid()) return;
  const QRectF r = cellRect(index.row());
  const int top = verticalOffset(), h = viewport()->height();
  // Scrolls by the least that shows the cell and ignores the hint. A cell from 220 to 264 in a
  // view 250 high at offset 0 moves the bar to 14.
  if (r.top() < top) verticalScrollBar()->setValue(int(r.top()));
  else if (r.bottom() > top + h) verticalScrollBar()->setValue(int(std::ceil(r.bottom() - h)));
}

QModelIndex EmojiGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const EmojiListModel* m = emojiModel();
  if (!m || m->rowCount() == 0) return {};
  // Focus without a current cell starts on the first one.
  if (!currentIndex().isValid()) return m->index(0, 0);
  int r = currentIndex().row();
  const int rowsPerPage = std::max(1, int(viewport()->height() / box_));
  switch (action) {
    case MoveLeft: case MovePrevious: r -= 1; break;
    case MoveRight: case MoveNext: r += 1; break;
    // Up and down step by a full line of columns over the flat rows, straight across section
    // borders. The clamp below turns a step past either end into the first or last emoji.
    case MoveUp: r -= columns_; break;
    case MoveDown: r += columns_; break;
    case MovePageUp: r -= columns_ * rowsPerPage; break;
    case MovePageDown: r += columns_ * rowsPerPage; break;
    case MoveHome: r = 0; break;
    case MoveEnd: r = m->rowCount() - 1; break;
  }
  return m->index(std::clamp(r, 0, m->rowCount() - 1), 0);
}

void EmojiGridView::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  const EmojiListModel* m = emojiModel();
  if (!m) return;
  QFont title = font();
  title.setPixelSize(int(theme_.categoryTextSize));
  title.setWeight(QFont::Weight(theme_.categoryTextWeight));
  p.setFont(title);
  p.setPen(QColor::fromRgba(theme_.categoryTextColor));
  const double offset = verticalOffset();
  for (int s = 0; s < titleTops_.size(); ++s) {
    // Titles are placed in viewport coordinates by taking off the offset here, while paintCells
    // shifts the painter itself. The painter must therefore still be untranslated when it is
    // handed over.
    const QRectF r(10, titleTops_[s] - offset, viewport()->width() - 10, kTitleHeight);
    if (!r.intersects(e->rect())) continue;
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, categoryTitle(m->sections()[s].category, texts_));
  }
  paintCells(p, e->rect());
}

// ---- the result row ----------------------------------------------------------------------------------------------

EmojiResultRow::EmojiResultRow(const EmojiEditorTheme& theme, QWidget* parent) : EmojiCellsView(theme, parent) {
  setObjectName(QStringLiteral("emojiSearchResults"));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  horizontalScrollBar()->setAccessibleName(QStringLiteral("搜索结果滚动条"));
  horizontalScrollBar()->setFocusPolicy(Qt::TabFocus);
}

void EmojiResultRow::setBox(double box) {
  setCellSizes(box);
  updateGeometries();
  viewport()->update();
}

QRectF EmojiResultRow::cellRect(int row) const { return QRectF(row * box_, 4, box_, box_); }

int EmojiResultRow::horizontalOffset() const { return horizontalScrollBar()->value(); }

void EmojiResultRow::updateGeometries() {
  const int n = model() ? model()->rowCount() : 0;
  const int page = viewport()->width();
  // For example, 20 results in cells of 44 need 880; a viewport 400 wide leaves a range of 0 to
  // 480.
  horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(n * box_)) - page));
  horizontalScrollBar()->setPageStep(page);
  horizontalScrollBar()->setSingleStep(std::max(1, int(box_)));
  QAbstractItemView::updateGeometries();
}

void EmojiResultRow::scrollTo(const QModelIndex& index, ScrollHint) {
  if (!index.isValid()) return;
  const QRectF r = cellRect(index.row());
  const int left = horizontalOffset(), w = viewport()->width();
  if (r.left() < left) horizontalScrollBar()->setValue(int(r.left()));
  else if (r.right() > left + w) horizontalScrollBar()->setValue(int(std::ceil(r.right() - w)));
}

QModelIndex EmojiResultRow::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int n = model() ? model()->rowCount() : 0;
  if (n == 0) return {};
  if (!currentIndex().isValid()) return model()->index(0, 0);
  int r = currentIndex().row();
  switch (action) {
    // With a single row there is no line above or below, so up and down act as left and right, and
    // the page keys jump to the ends.
    case MoveLeft: case MovePrevious: case MoveUp: r -= 1; break;
    case MoveRight: case MoveNext: case MoveDown: r += 1; break;
    case MoveHome: case MovePageUp: r = 0; break;
    case MoveEnd: case MovePageDown: r = n - 1; break;
  }
  return model()->index(std::clamp(r, 0, n - 1), 0);
}

void EmojiResultRow::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  paintCells(p, e->rect());
}

// ---- skin tones ---------------------------------------------------------------------------------------------------

SkinToneOverlay::SkinToneOverlay(const QStringList& variants, const QString& name, const QFont& font,
                                 const EmojiEditorTheme& theme, std::function<void(const QString&)> onPick,
                                 QWidget* parent)
    : QWidget(parent), background_(theme.skinToneDialogBgColor) {
  setObjectName(QStringLiteral("skinToneOverlay"));
  static const char* tones[] = {"light skin tone", "medium-light skin tone", "medium skin tone",
                                "medium-dark skin tone", "dark skin tone"};
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(0);
  for (int i = 0; i < variants.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("skinTone-%1").arg(i));
    b->setText(emojiDrawText(variants[i]));
    b->setFont(font);
    // The label follows the position of the variant, so variants must come in order from light to
    // dark. The index is capped at 4 to stay inside the array.
    const QString label = name + QStringLiteral(": ") + QLatin1String(tones[std::min(i, 4)]);
    b->setAccessibleName(label);
    b->setToolTip(label);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 6px; }"
                                    "QToolButton:hover, QToolButton:focus { background: rgba(255,255,255,40); }"));
    // A copy for the click handler, which outlives the variants reference passed to the
    // constructor.
    const QString v = variants[i];
    connect(b, &QToolButton::clicked, this, [onPick, v] {
      if (onPick) onPick(v);
    });
    buttons_ << b;
    row->addWidget(b);
  }
}

// Centres the overlay above the cell, or puts it below when there is no room above, then pushes it
// inside the parent. It needs a parent widget, as the limits come from its size.
void SkinToneOverlay::placeAt(const QRect& cell) {
  // The buttons take the cell's size before adjustSize, so that width() and height() below are the
  // final ones.
  for (QToolButton* b : buttons_) b->setFixedSize(cell.size());
  adjustSize();
  const QWidget* p = parentWidget();
  int x = cell.center().x() - width() / 2;
  int y = cell.top() - height();
  // QRect::bottom() is the last row inside the cell, so one more is the first free one.
  if (y < 0) y = cell.bottom() + 1;
  // The inner max keeps the upper bound from dropping below 0 when the overlay is wider than the
  // parent; std::clamp requires ordered bounds.
  x = std::clamp(x, 0, std::max(0, p->width() - width()));
  y = std::clamp(y, 0, std::max(0, p->height() - height()));
  move(x, y);
  raise();
}

void SkinToneOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(background_));
  p.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace pictavo
