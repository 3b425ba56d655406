/*
 * Turns row numbers into card positions by arithmetic, and runs the same arithmetic backwards to
 * find the card under a point. relayout fixes the column count and cell side from the viewport
 * width; painting, hit testing and cursor moves read these two, so a new width or a model reset
 * goes through relayout first. Drawing and mouse handling share CardLayout, so a click lands on
 * what is drawn. The view changes no template itself: clicks, keys and menu entries end in the
 * CardActions callbacks, and the results come back as model signals that repaint the viewport.
 */
#include "template_grid_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <cmath>

#include "template_grid_accessible.h"
#include "template_grid_model.h"
#include "thumbnail_cache.h"
#include "time/scheduler.h"
#include "utils/time_ago.h"
#include "widgets/accessible.h"
#include "widgets/select_all_header.h"
#include "widgets/style.h"

namespace {

const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kOrange(0xFF, 0x98, 0x00);
const QColor kIcon(0x44, 0x47, 0x4e);
constexpr int kPad = 10;
// Light grey under the white cards, in the tab and in the picker dialog alike.
const QColor kGridBackground(0xF2, 0xF2, 0xF4);
// Side of the square that takes clicks for the star and for the right control. The pictures drawn
// inside are smaller, so paintCard centres them by hand.
constexpr int kControl = 24;

}  // namespace

// Works upwards from the bottom edge, each part placed from the one below it. For a 260 pixel cell
// at 0,0 the inner area runs from 10 to 249: time starts at 234, name at 212, size at 192, and the
// thumbnail gets 10 to 187. A tiny cell still gives the thumbnail a height of 1.
CardLayout CardLayout::of(const QRect& cell) {
  CardLayout l;
  l.card = cell;
  const QRect in = cell.adjusted(kPad, kPad, -kPad, -kPad);
  // From the bottom: the age, the name, the size; the thumbnail takes the rest.
  l.time = QRect(in.left(), in.bottom() - 15, in.width(), 16);
  l.name = QRect(in.left(), l.time.top() - 22, in.width(), 20);
  l.size = QRect(in.left(), l.name.top() - 20, in.width(), 18);
  l.thumb = QRect(in.left(), in.top(), in.width(), qMax(1, l.size.top() - 4 - in.top()));
  // Centres the controls over the name and age lines together: (249 - 212 - 24) / 2 = 6, so they
  // start at 218 in a 260 pixel cell.
  const int controlsTop = l.name.top() + (l.time.bottom() - l.name.top() - kControl) / 2;
  l.control = QRect(in.right() - kControl + 1, controlsTop, kControl, kControl);
  l.star = QRect(l.control.left() - 4 - kControl, controlsTop, kControl, kControl);
  // The texts stop 6 pixels before the star's place even when no star is shown, so names don't
  // change length as stars come and go. The size line keeps the full width, being above the
  // controls.
  const int textRight = l.star.left() - 6;
  l.name.setRight(textRight);
  l.time.setRight(textRight);
  return l;
}

TemplateGridView::TemplateGridView(TemplateGridModel* model, ThumbnailCache* cache, bool picker, CardActions actions,
                                   QWidget* parent)
    : QAbstractItemView(parent), model_(model), cache_(cache), picker_(picker), actions_(std::move(actions)) {
  setObjectName("templateGrid");
  // Before anything asks a screen reader's question of this view.
  TemplateGridAccessible::install();
  setAccessibleName(QStringLiteral("模板列表"));
  QAbstractItemView::setModel(model);
  // Ticks live on the templates, not in Qt's selection. The current index still works without a
  // selection and serves as the keyboard cursor.
  setSelectionMode(NoSelection);
  setEditTriggers(NoEditTriggers);
  // Without tracking, move events come only while a button is held, and hover would not follow the
  // pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(ScrollPerPixel);
  verticalScrollBar()->setSingleStep(40);
  Accessible::nameScrollBars(this, QStringLiteral("模板列表"));
  viewport()->setAutoFillBackground(false);
  starOn_ = style::iconPixmap(icons::star, 22, kOrange);
  starOff_ = style::iconPixmap(icons::starBorder, 22, kGrey);
  more_ = style::iconPixmap(icons::moreHoriz, 20, kIcon);
  // After a reset the old row numbers may mean other templates, so the hovered row is dropped. The
  // number of rows may differ too, hence the new scroll range.
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    hoverRow_ = -1;
    relayout();
  });
  connect(model, &QAbstractItemModel::dataChanged, viewport(), [this](const QModelIndex& from, const QModelIndex& to) {
    viewport()->update();
    for (int row = from.row(); row <= to.row(); ++row) TemplateGridAccessible::cardChanged(this, row);
  });
  // Repaints all visible cards, not just the ticked one: the first or last tick among the listed
  // templates switches the right control of every card.
  model_->ticksChanged.connect(viewport(), [this] { viewport()->update(); });
  // The cached picture has to go before the repaint, or paintCard would draw the old one again.
  model_->drawingChanged.connect(this, [this](const Template* t) {
    cache_->invalidate(t);
    viewport()->update();
  });
  relayout();
}

int TemplateGridView::rowCount() const { return model_->rowCount(); }
TemplatePtr TemplateGridView::templateAt(int row) const { return model_->at(row); }

bool TemplateGridView::starsShown() const {
  return !picker_ && selection::starsShown(model_->tickedListed(), model_->tickedAll(), kTemplateSelection.starsHiddenBy);
}
// Outside the picker, one ticked template within the filter turns the menu button of every card
// into a tick box. Ticks on templates the filter leaves out don't count here.
bool TemplateGridView::ticksShown() const { return picker_ || model_->tickedListed() > 0; }

// The column count is rounded up, so cells shrink to fill the width. A viewport 1000 wide leaves
// 980 usable: 1000 / 280 = 3.57 gives 4 columns, and (980 - 60) / 4 = 230 pixels a cell. At 1120
// wide the division is exactly 4 and cells reach the full 260. columns_ never drops below 1, which
// the divisions by it elsewhere rely on.
void TemplateGridView::relayout() {
  const int usable = qMax(1, viewport()->width() - 2 * kMargin);
  // The fewest columns whose cells are no wider than kMaxCell.
  columns_ = qMax(1, int(std::ceil(double(usable + kSpacing) / (kMaxCell + kSpacing))));
  cell_ = qMax(1, (usable - kSpacing * (columns_ - 1)) / columns_);
  updateGeometries();
  viewport()->update();
}

// Nine cards in 4 columns make (9 + 3) / 4 = 3 rows; with 230 pixel cells the content is 10 + 690
// + 40 + 200 = 940 high, so a viewport of 600 scrolls from 0 to 340. It uses columns_ and cell_,
// so relayout sets both before calling it.
void TemplateGridView::updateGeometries() {
  const int rows = (rowCount() + columns_ - 1) / columns_;
  const int content = rows == 0 ? 0 : kMargin + rows * cell_ + (rows - 1) * kSpacing + kBottomSpace;
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setRange(0, qMax(0, content - viewport()->height()));
}

void TemplateGridView::resizeEvent(QResizeEvent* e) {
  QAbstractItemView::resizeEvent(e);
  relayout();
}

QRect TemplateGridView::cellRect(int row) const {
  const int r = row / columns_, c = row % columns_;
  return QRect(kMargin + c * (cell_ + kSpacing), kMargin + r * (cell_ + kSpacing), cell_, cell_);
}

int TemplateGridView::verticalOffset() const { return verticalScrollBar()->value(); }

QRect TemplateGridView::visualRect(const QModelIndex& index) const {
  // A stale or invalid index gives an empty rectangle, which scrollTo takes as nothing to do.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  return cellRect(index.row()).translated(0, -verticalOffset());
}

CardLayout TemplateGridView::cardLayout(int row) const { return CardLayout::of(visualRect(model_->index(row))); }

// Scrolls just far enough, leaving a margin of 10 at the edge. A card whose top is at -50 moves
// the offset by -60 and ends up 10 below the top edge. The hint is ignored.
void TemplateGridView::scrollTo(const QModelIndex& index, ScrollHint) {
  const QRect r = visualRect(index);
  if (r.isEmpty()) return;
  if (r.top() < 0)
    verticalScrollBar()->setValue(verticalOffset() + r.top() - kMargin);
  else if (r.bottom() > viewport()->height())
    verticalScrollBar()->setValue(verticalOffset() + r.bottom() - viewport()->height() + kMargin);
}

// The reverse of cellRect, from viewport to content coordinates first. Gaps between cards belong
// to no card: with 230 pixel cells the step is 250, so x = 235 past the margin leaves a remainder
// of 235 and gives no index, while x = 250 is the start of the second column. Places after the
// last card in its row give none either.
QModelIndex TemplateGridView::indexAt(const QPoint& point) const {
  const QPoint p = point + QPoint(0, verticalOffset());
  const int x = p.x() - kMargin, y = p.y() - kMargin;
  // Tested before dividing, because integer division rounds towards zero and would put a point in
  // the left or top margin into the first cell.
  if (x < 0 || y < 0) return {};
  const int c = x / (cell_ + kSpacing), r = y / (cell_ + kSpacing);
  if (c >= columns_ || x % (cell_ + kSpacing) >= cell_ || y % (cell_ + kSpacing) >= cell_) return {};
  const int row = r * columns_ + c;
  return row < rowCount() ? model_->index(row) : QModelIndex();
}

QModelIndex TemplateGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int n = rowCount();
  if (n == 0) return {};
  const int cur = currentIndex().isValid() ? currentIndex().row() : -1;
  // With no current card yet, whatever key was pressed leads to the first one.
  if (cur < 0) return model_->index(0);
  const int perPage = columns_ * qMax(1, viewport()->height() / (cell_ + kSpacing));
  int next = cur;
  switch (action) {
    case MoveLeft:
    case MovePrevious:
      next = cur - 1;
      break;
    case MoveRight:
    case MoveNext:
      next = cur + 1;
      break;
    case MoveUp:
      next = cur - columns_;
      break;
    case MoveDown:
      next = cur + columns_;
      break;
    case MoveHome:
      next = 0;
      break;
    case MoveEnd:
      next = n - 1;
      break;
    case MovePageUp:
      next = cur - perPage;
      break;
    case MovePageDown:
      next = cur + perPage;
      break;
  }
  // Moves past either end stop at the first or last card, whatever its column: with 9 cards in 4
  // columns, down from row 6 asks for 10 and gets 8.
  return model_->index(qBound(0, next, n - 1));
}

void TemplateGridView::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  p.fillRect(e->rect(), kGridBackground);
  p.setRenderHint(QPainter::Antialiasing);
  const int n = rowCount();
  if (n == 0) return;
  // The same for all cards, so they are worked out once per paint.
  const bool stars = starsShown(), ticks = ticksShown();
  const int top = verticalOffset() + e->rect().top(), bottom = verticalOffset() + e->rect().bottom();
  // Only grid rows that meet the dirty area are drawn. The range may include a row that shows just
  // its gap, which costs little.
  const int firstRow = qMax(0, (top - kMargin) / (cell_ + kSpacing));
  const int lastRow = qMax(0, (bottom - kMargin) / (cell_ + kSpacing));
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = 0; c < columns_; ++c) {
      const int row = r * columns_ + c;
      // Rows rise steadily through both loops, so the first one past the end finishes the
      // painting.
      if (row >= n) return;
      if (TemplatePtr t = templateAt(row)) paintCard(p, row, t, stars, ticks);
    }
}

void TemplateGridView::paintCard(QPainter& p, int row, const TemplatePtr& t, bool stars, bool ticks) {
  const CardLayout l = cardLayout(row);
  const ColorScheme& cs = style::theme().colorScheme;
  QColor bg = Qt::white;
  // A tick takes precedence over hover, so a ticked card looks the same under the pointer.
  if (t->checked())
    bg = style::withOpacity(cs.primaryContainer, 0.5);
  else if (row == hoverRow_)
    bg = QColor(0x9E, 0x9E, 0x9E, 64);
  QPainterPath path;
  path.addRoundedRect(QRectF(l.card), 10, 10);
  p.fillPath(path, bg);
  if (hasFocus() && currentIndex().row() == row) {
    p.setPen(QPen(style::rgb(cs.primary), 2));
    p.drawPath(path);
  }

  const QPixmap thumb = cache_->get(t, l.thumb.size(), devicePixelRatioF());
  if (!thumb.isNull()) {
    // The pixmap may hold more device pixels than it covers on a dense screen; centring needs its
    // size in logical pixels.
    const QSize s = thumb.deviceIndependentSize().toSize();
    const QRect at(l.thumb.left() + (l.thumb.width() - s.width()) / 2, l.thumb.top() + (l.thumb.height() - s.height()) / 2,
                   s.width(), s.height());
    p.drawPixmap(at.topLeft(), thumb);
    // A hairline keeps a white design apart from the white card.
    p.setPen(QColor(0, 0, 0, 24));
    // Half a pixel outwards puts the one pixel line just outside the picture instead of over its
    // edge.
    p.drawRect(QRectF(at).adjusted(-0.5, -0.5, 0.5, 0.5));
  }

  QFont f = font();
  f.setPixelSize(12);
  p.setFont(f);
  p.setPen(kGrey);
  p.drawText(l.size, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1x%2").arg(t->width).arg(t->height));
  p.drawText(l.time, Qt::AlignLeft | Qt::AlignVCenter,
             TimeAgo::format(t->createTime, Scheduler::instance().nowMs()));
  f.setPixelSize(14);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(l.name, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(t->name(), Qt::ElideRight, l.name.width()));

  if (stars) {
    const QPixmap& s = t->isFavorite() ? starOn_ : starOff_;
    // QRect::center of a 24 pixel box is 11 from its left edge, so the extra pixel leaves 1 on
    // both sides of the 22 pixel star. The 20 pixel menu icon below gets 2 on both sides in the
    // same way.
    p.drawPixmap(l.star.center() - QPoint(11, 11) + QPoint(1, 1), s);
  }
  if (ticks) {
    QStyleOptionButton o;
    o.initFrom(this);
    o.rect = QRect(l.control.center() - QPoint(8, 8), QSize(17, 17));
    o.state = QStyle::State_Enabled | (t->checked() ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, this);
  } else {
    p.drawPixmap(l.control.center() - QPoint(10, 10) + QPoint(1, 1), more_);
  }
}

void TemplateGridView::mouseMoveEvent(QMouseEvent* e) {
  const QModelIndex i = indexAt(e->position().toPoint());
  const int row = i.isValid() ? i.row() : -1;
  if (row != hoverRow_) {
    hoverRow_ = row;
    viewport()->update();
  }
  bool onControl = false;
  if (row >= 0) {
    const CardLayout l = cardLayout(row);
    const QPoint p = e->position().toPoint();
    onControl = l.control.contains(p) || (starsShown() && l.star.contains(p));
  }
  // Set on every move, not only when the card changes, since the pointer can pass on and off a
  // control within one card.
  viewport()->setCursor(onControl ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TemplateGridView::leaveEvent(QEvent* e) {
  QAbstractItemView::leaveEvent(e);
  if (hoverRow_ != -1) {
    hoverRow_ = -1;
    viewport()->update();
  }
}

void TemplateGridView::mousePressEvent(QMouseEvent* e) {
  const QModelIndex i = indexAt(e->position().toPoint());
  pressedRow_ = i.isValid() ? i.row() : -1;
  if (i.isValid()) setCurrentIndex(i);
  setFocus(Qt::MouseFocusReason);
}

// The second press of a quick pair arrives as a double click. Unless it is recorded as a press,
// its release finds pressedRow_ at -1 and the second click is lost.
void TemplateGridView::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TemplateGridView::mouseReleaseEvent(QMouseEvent* e) {
  const QModelIndex i = indexAt(e->position().toPoint());
  const int row = i.isValid() ? i.row() : -1;
  // Cleared before the early return, so a release that counts for nothing still ends the press.
  const int pressed = std::exchange(pressedRow_, -1);
  // A click needs press and release on the same card. The release point then picks the part;
  // elsewhere on the card nothing more happens than the press making it current.
  if (e->button() != Qt::LeftButton || row < 0 || row != pressed) return;
  const TemplatePtr t = templateAt(row);
  const CardLayout l = cardLayout(row);
  const QPoint p = e->position().toPoint();
  if (starsShown() && l.star.contains(p)) {
    if (actions_.star) actions_.star(t);
  } else if (l.control.contains(p)) {
    if (ticksShown()) {
      if (actions_.tick) actions_.tick(t);
    } else {
      openCardMenu(row);
    }
  }
}

QMenu* TemplateGridView::newMenu() {
  // deleteLater lets an earlier menu finish any signal it is still delivering. menu_ is a
  // QPointer, so it goes null by itself once a closed menu is deleted.
  if (menu_) menu_->deleteLater();
  menu_ = new QMenu(this);
  menu_->setObjectName("cardMenu");
  menu_->setAttribute(Qt::WA_DeleteOnClose);
  return menu_;
}

QMenu* TemplateGridView::openCardMenu(int row) {
  const TemplatePtr t = templateAt(row);
  if (!t) return nullptr;
  QMenu* m = newMenu();
  auto add = [&](char16_t glyph, const QString& text, const std::function<void(TemplatePtr)>& fn) {
    QAction* a = m->addAction(style::icon(glyph, 20, kIcon), text);
    // Holds copies of the callback and the template, not the row, so the entry still means the
    // same template if the list changes while the menu is open.
    connect(a, &QAction::triggered, this, [fn, t] {
      if (fn) fn(t);
    });
  };
  add(icons::edit, QStringLiteral("编辑"), actions_.edit);
  add(icons::folderMove, QStringLiteral("移动"), actions_.move);
  add(icons::checkBox, QStringLiteral("选中"), actions_.select);
  add(icons::deleteIcon, QStringLiteral("删除"), actions_.remove);
  const CardLayout l = cardLayout(row);
  m->popup(viewport()->mapToGlobal(l.control.bottomLeft()));
  return m;
}

// Without tick boxes this is the card menu with the star entry put first; with them it offers the
// star, if shown, and the tick. In the picker only the tick is left.
QMenu* TemplateGridView::openKeyboardMenu(int row) {
  const TemplatePtr t = templateAt(row);
  if (!t) return nullptr;
  if (!ticksShown()) {
    QMenu* m = openCardMenu(row);
    if (starsShown()) {
      QAction* star = new QAction(t->isFavorite() ? QStringLiteral("取消收藏") : QStringLiteral("收藏"), m);
      // popup returned without waiting for a choice, so the menu can still take another entry
      // here.
      m->insertAction(m->actions().value(0), star);
      connect(star, &QAction::triggered, this, [fn = actions_.star, t] {
        if (fn) fn(t);
      });
    }
    return m;
  }
  QMenu* m = newMenu();
  if (starsShown()) {
    connect(m->addAction(t->isFavorite() ? QStringLiteral("取消收藏") : QStringLiteral("收藏")), &QAction::triggered, this,
            [fn = actions_.star, t] {
              if (fn) fn(t);
            });
  }
  connect(m->addAction(t->checked() ? QStringLiteral("取消选中") : QStringLiteral("选中")), &QAction::triggered, this,
          [fn = actions_.tick, t] {
            if (fn) fn(t);
          });
  const CardLayout l = cardLayout(row);
  m->popup(viewport()->mapToGlobal(l.control.bottomLeft()));
  return m;
}

void TemplateGridView::keyPressEvent(QKeyEvent* e) {
  const int row = currentIndex().isValid() ? currentIndex().row() : -1;
  if (row >= 0) {
    const bool menuKey = e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier));
    // While no tick boxes are shown Space falls through to the base class, as do the arrow keys,
    // which come back through moveCursor.
    if (e->key() == Qt::Key_Space && ticksShown()) {
      if (actions_.tick) actions_.tick(templateAt(row));
      return;
    }
    if (menuKey || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      openKeyboardMenu(row);
      return;
    }
  }
  QAbstractItemView::keyPressEvent(e);
}

void TemplateGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QAbstractItemView::currentChanged(current, previous);
  TemplateGridAccessible::focusMoved(this, current.isValid() ? current.row() : -1);
}

void TemplateGridView::contextMenuEvent(QContextMenuEvent* e) {
  // A request from the keyboard carries no useful pointer position, so it goes to the current
  // card.
  const QModelIndex i = e->reason() == QContextMenuEvent::Mouse ? indexAt(e->pos()) : currentIndex();
  if (i.isValid()) openKeyboardMenu(i.row());
}

bool TemplateGridView::viewportEvent(QEvent* e) {
  // Hover repaints are ours; the base class would repaint whole rows for tooltips.
  if (e->type() == QEvent::HoverMove || e->type() == QEvent::HoverEnter) return true;
  return QAbstractItemView::viewportEvent(e);
}
