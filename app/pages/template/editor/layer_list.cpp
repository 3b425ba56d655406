/*
 * Shows the template's blocks as rows that can be selected, toggled and reordered. Control runs in
 * a circle: a row or its drag handle changes the block or the template's block list, and the
 * signals of those bring the rows up to date, so the widgets hold no second copy of order or
 * selection. LayerList::sync matches rows to blocks whenever the list changes. The handles work
 * with gaps between rows, which gapAt finds, showDropGap draws and moveBlock turns into a new
 * position.
 */
#include "layer_list.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include "block_geometry.h"
#include "editor_icons.h"
#include "layer_preview.h"
#include "widgets/style.h"
#include "widgets/accessible.h"

namespace {

const QColor kIconColour(0x55, 0x55, 0x55);

char16_t kindIcon(BlockType t) {
  switch (t) {
    case BlockType::text: return editor_icons::textFields;
    case BlockType::image: return editor_icons::image;
    case BlockType::qrCode: return editor_icons::qrCode;
    // The avatar leaves the switch for the shared return below, which also serves a value that has
    // no case.
    case BlockType::avatar: break;
  }
  return editor_icons::accountCircle;
}

QToolButton* iconButton(QWidget* parent, const char* objectName) {
  auto* b = new QToolButton(parent);
  b->setObjectName(objectName);
  b->setAutoRaise(true);
  b->setIconSize(QSize(18, 18));
  b->setFocusPolicy(Qt::StrongFocus);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

QLabel* iconLabel(char16_t code, int size, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setPixmap(style::iconPixmap(code, size, kIconColour));
  l->setFixedSize(size, size);
  return l;
}

}  // namespace

// ---- drag handle

LayerDragHandle::LayerDragHandle(LayerList* list, BlockPtr block, QWidget* parent)
    : QToolButton(parent), list_(list), block_(std::move(block)) {
  setObjectName("layerDragHandle");
  setAutoRaise(true);
  setIcon(style::icon(editor_icons::dragHandle, 18, kIconColour));
  setIconSize(QSize(18, 18));
  setCursor(Qt::OpenHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  Accessible::nameByToolTip(this, QStringLiteral("拖动排序"));
}

void LayerDragHandle::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QToolButton::mousePressEvent(e);
  // The left press does not go on to QToolButton, so a drag ends without a click. dragging_ also
  // tells the move and release handlers whether the events are theirs.
  dragging_ = true;
  setCursor(Qt::ClosedHandCursor);
  list_->showDropGap(list_->gapAt(list_->mapFromGlobal(e->globalPosition().toPoint())));
  e->accept();
}

void LayerDragHandle::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return QToolButton::mouseMoveEvent(e);
  // The pointer goes through global coordinates because the event is relative to this small
  // handle, while gapAt expects a point of the list.
  list_->showDropGap(list_->gapAt(list_->mapFromGlobal(e->globalPosition().toPoint())));
}

void LayerDragHandle::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragging_) return QToolButton::mouseReleaseEvent(e);
  dragging_ = false;
  setCursor(Qt::OpenHandCursor);
  // A press and release on the same spot gives the gap just above or just below the handle's own
  // row, and the order stays as it is.
  const int gap = list_->gapAt(list_->mapFromGlobal(e->globalPosition().toPoint()));
  list_->showDropGap(-1);
  // The block may have left the list during the drag. rowOf then gives null, which rows() does not
  // contain, so the index is -1 and nothing moves.
  const int from = list_->rows().indexOf(list_->rowOf(block_));
  if (from >= 0) list_->moveBlock(from, gap);
}

// The keyboard's way to drag: up and down move the row by one place.
void LayerDragHandle::keyPressEvent(QKeyEvent* e) {
  const int from = list_->rows().indexOf(list_->rowOf(block_));
  if (from >= 0 && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    // Gaps are counted with the row still in place. For row 2 the gaps 2 and 3 are its own edges,
    // so Up asks for gap 1 and Down for gap 4, which puts it at index 3. On the first row Up gives
    // -1 and on the last row Down gives count + 1, and the test below drops both.
    const int gap = e->key() == Qt::Key_Up ? from - 1 : from + 2;
    if (gap >= 0 && gap <= list_->rows().size()) list_->moveBlock(from, gap);
    // The move takes the row out of the layout and puts it back, so the focus is claimed again and
    // the next key press reaches the same handle.
    setFocus();
    return;
  }
  QToolButton::keyPressEvent(e);
}

// ---- row

LayerRow::LayerRow(LayerList* list, BlockPtr block, TemplatePtr t)
    : list_(list), block_(std::move(block)), template_(std::move(t)) {
  setObjectName("layerRow");
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(6, 4, 2, 4);
  l->setSpacing(4);
  QLabel* kind = iconLabel(kindIcon(block_->type()), 20, this);
  kind->setObjectName("layerKind");
  kind->setToolTip(block_->type().label());
  preview_ = new LayerPreview(block_, this);
  visibility_ = iconButton(this, "layerVisibility");
  lock_ = iconButton(this, "layerLock");
  handle_ = new LayerDragHandle(list, block_, this);
  l->addWidget(kind);
  l->addWidget(preview_, 1);
  l->addWidget(visibility_);
  l->addWidget(lock_);
  l->addWidget(handle_);
  setFixedHeight(42);

  // The toggles change only their flag; they leave the selection alone.
  QObject::connect(visibility_, &QToolButton::clicked, this, [this] { block_->hidden.set(!block_->hidden()); });
  QObject::connect(lock_, &QToolButton::clicked, this, [this] { block_->locked.set(!block_->locked()); });
  // nextCheckState does nothing, so a click does not check the row by itself. It changes the
  // block's selection, and syncSelection then copies that into the checked state.
  QObject::connect(this, &QAbstractButton::clicked, this, [this] { selectAlone(); });
  subscriptions_.push_back(block_->hidden.changed.subscribe([this] { syncToggles(); }));
  subscriptions_.push_back(block_->locked.changed.subscribe([this] { syncToggles(); }));
  subscriptions_.push_back(block_->selected.changed.subscribe([this] { syncSelection(); }));
  // The block's text is part of the accessible name that syncSelection builds, hence the same
  // handler as for the selection.
  subscriptions_.push_back(block_->keyValueForm.value->changed.subscribe([this] { syncSelection(); }));
  syncToggles();
  syncSelection();
}

void LayerRow::syncToggles() {
  const QString show = block_->hidden() ? QStringLiteral("点击显示元素") : QStringLiteral("点击隐藏元素");
  // The icon shows the present state while the tooltip names what a click will do: a hidden block
  // has the crossed eye and the offer to show it.
  visibility_->setIcon(style::icon(block_->hidden() ? editor_icons::visibilityOff : editor_icons::visibility, 18, kIconColour));
  Accessible::nameByToolTip(visibility_, show);
  const QString lock = block_->locked() ? QStringLiteral("解锁") : QStringLiteral("点击锁定，元素将无法选中");
  lock_->setIcon(style::icon(block_->locked() ? editor_icons::lock : editor_icons::lockOpen, 18, kIconColour));
  Accessible::nameByToolTip(lock_, lock);
}

void LayerRow::syncSelection() {
  setChecked(block_->selected());
  QString name = block_->type().label();
  // Text and QR-code blocks are told apart by their content, so it follows the kind's label. The
  // other kinds, and an empty value, are named by the label alone.
  if (block_->type() == BlockType::text || block_->type() == BlockType::qrCode) {
    const QString value = block_->keyValueForm.value->value();
    if (!value.isEmpty()) name += QStringLiteral("：") + value;
  }
  setAccessibleName(name);
  update();
}

// Selects this block alone, then tells every view of the block list, as a click on a row does.
void LayerRow::selectAlone() {
  // This block is cleared along with the others and set last, so a group selection containing it
  // also ends with this block alone.
  for (const BlockPtr& b : template_->blocks) b->selected.set(false);
  block_->selected.set(true);
  template_->blocks.notify();
}

void LayerRow::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    // click() takes the same path as the mouse. Space is left to QAbstractButton, which already
    // presses the button with it.
    case Qt::Key_Enter: click(); return;
    case Qt::Key_Up: list_->focusNeighbour(this, -1); return;
    case Qt::Key_Down: list_->focusNeighbour(this, +1); return;
    default: break;
  }
  QAbstractButton::keyPressEvent(e);
}

void LayerRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset of 1 leaves room for the focus ring: half of its 1.5 pen, 0.75, falls outside the
  // rectangle and would otherwise be cut off.
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (block_->selected()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x80, 0x80, 0x40));
    p.drawRoundedRect(r, 6, 6);
  } else if (underMouse()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x80, 0x80, 0x18));
    p.drawRoundedRect(r, 6, 6);
  }
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 6, 6);
  }
}

// ---- list

LayerList::LayerList(TemplatePtr t, QWidget* parent) : QWidget(parent), template_(std::move(t)) {
  setObjectName("layerList");
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(6);

  auto* hint = new QWidget(this);
  hint->setObjectName("layerHint");
  auto* h = new QHBoxLayout(hint);
  h->setContentsMargins(8, 4, 8, 4);
  h->setSpacing(4);
  h->addWidget(iconLabel(editor_icons::lightbulb, 18, hint));
  h->addWidget(new QLabel(QStringLiteral("点击按钮"), hint));
  h->addWidget(iconLabel(editor_icons::dragHandle, 18, hint));
  h->addWidget(new QLabel(QStringLiteral("拖动排序"), hint));
  h->addStretch();
  l->addWidget(hint);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("layerScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, #layerRows { background: white; }"));
  rowsHost_ = new QWidget;
  rowsHost_->setObjectName("layerRows");
  rowsLayout_ = new QVBoxLayout(rowsHost_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(2);
  // The stretch takes the height the fixed rows leave over and keeps them at the top. sync inserts
  // rows by index from 0, so the stretch stays last.
  rowsLayout_->addStretch();
  scroll_->setWidget(rowsHost_);
  l->addWidget(scroll_, 1);

  // A child of the rows' host but not of its layout: the line scrolls with the rows, takes up no
  // place among them and does not turn up in rows().
  dropLine_ = new QWidget(rowsHost_);
  dropLine_->setObjectName("layerDropLine");
  dropLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
  style::followTheme(dropLine_, [line = dropLine_] {
    line->setStyleSheet(QStringLiteral("background: %1;").arg(style::rgb(style::theme().colorScheme.primary).name()));
  });
  dropLine_->hide();

  subscriptions_.push_back(template_->blocks.changed.subscribe([this] { sync(); }));
  sync();
}

// The layout is the source of the order, since the hash rows_ has none. The stretch has no widget,
// so the cast gives null and it is skipped.
QList<LayerRow*> LayerList::rows() const {
  QList<LayerRow*> out;
  for (int i = 0; i < rowsLayout_->count(); ++i)
    if (auto* r = dynamic_cast<LayerRow*>(rowsLayout_->itemAt(i)->widget())) out << r;
  return out;
}

LayerRow* LayerList::rowOf(const BlockPtr& block) const { return rows_.value(block.get(), nullptr); }

// Rows are kept per block object, so a reorder moves each row with its state.
void LayerList::sync() {
  QHash<const AbstractBlock*, LayerRow*> kept;
  int index = 0;
  for (const BlockPtr& b : template_->blocks) {
    LayerRow* row = rows_.take(b.get());
    if (!row) row = new LayerRow(this, b, template_);
    rowsLayout_->insertWidget(index++, row);
    kept.insert(b.get(), row);
  }
  for (LayerRow* gone : std::as_const(rows_)) {
    rowsLayout_->removeWidget(gone);
    gone->hide();
    gone->deleteLater();  // it may be the row whose handler removed its block
  }
  rows_ = std::move(kept);
  // Tab walks the rows in list order, each row before its own buttons.
  QWidget* previous = nullptr;
  for (LayerRow* row : rows()) {
    for (QWidget* w : {static_cast<QWidget*>(row), static_cast<QWidget*>(row->visibilityButton()),
                       static_cast<QWidget*>(row->lockButton()), static_cast<QWidget*>(row->dragHandle())}) {
      if (previous) setTabOrder(previous, w);
      previous = w;
    }
  }
  // Built anew on each sync, so that the blocks watched are those now in the list, added ones
  // included.
  selectionSubscriptions_.clear();
  for (const BlockPtr& b : template_->blocks)
    selectionSubscriptions_.push_back(b->selected.changed.subscribe([this] { revealSelection(); }));
}

// Runs on deselection too and then may find nothing to show. With several blocks selected, the
// first in list order is scrolled into view.
void LayerList::revealSelection() {
  for (LayerRow* row : rows())
    if (row->block()->selected()) {
      scroll_->ensureWidgetVisible(row, 0, 0);
      return;
    }
}

// The gap is counted before the block is taken out. With A B C D, moving A (0) into gap 3, just
// before D, gives B C A D, so A lands at index 2. Bad arguments and moves to the same place return
// before update, so the list is not touched.
void LayerList::moveBlock(int from, int gap) {
  const int n = int(template_->blocks.size());
  if (from < 0 || from >= n || gap < 0 || gap > n) return;
  const int to = BlockGeometry::reorderTarget(from, gap);
  if (to == from) return;
  template_->blocks.update([&](QList<BlockPtr>& list) { list.move(from, to); });
}

int LayerList::gapAt(QPoint local) const {
  // mapFrom takes the scroll position into account, because scrolling shifts rowsHost_ inside the
  // list.
  const QPoint inRows = rowsHost_->mapFrom(this, local);
  int gap = 0;
  for (LayerRow* row : rows())
    if (row->geometry().center().y() < inRows.y()) ++gap;
  return gap;
}

void LayerList::showDropGap(int gap) {
  dropGap_ = gap;
  const QList<LayerRow*> all = rows();
  if (gap < 0 || all.isEmpty()) {
    dropLine_->hide();
    return;
  }
  // Between rows the line fills the spacing exactly: for gap 1 the next row's top is 44, y is 43,
  // and the line covers pixels 42 and 43. A gap at the end or beyond has no next row and takes the
  // last one's bottom edge.
  const int y = gap < all.size() ? all[gap]->geometry().top() - 1 : all.last()->geometry().bottom() + 1;
  dropLine_->setGeometry(4, y - 1, rowsHost_->width() - 8, 2);
  dropLine_->show();
  // Rows created after the line are stacked above it, so it is raised each time it is shown.
  dropLine_->raise();
}

void LayerList::focusNeighbour(LayerRow* row, int step) {
  const QList<LayerRow*> all = rows();
  const int i = all.indexOf(row) + step;
  // The walk stops at both ends and does not wrap around.
  if (i >= 0 && i < all.size()) {
    all[i]->setFocus(Qt::OtherFocusReason);
    scroll_->ensureWidgetVisible(all[i], 0, 0);
  }
}
