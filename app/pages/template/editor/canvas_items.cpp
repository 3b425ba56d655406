/*
 * Shows a template's background and blocks in a graphics scene and turns mouse gestures into
 * edits. A BlockItem does not move itself: a gesture writes to the block's fields, and the
 * subscriptions made in listen() reposition, repaint or toggle the item, so a change made
 * elsewhere takes the same path. Press records the grabbed part and the starting values, move
 * applies the pointer's steps, and release acts only if the press was a tap. The item's local
 * origin is the block's centre, which painting, hit testing and rotation all rely on.
 */
#include "canvas_items.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <cmath>

#include "block_geometry.h"
#include "editor_icons.h"
#include "widgets/style.h"
#include "widgets/template_painter.h"

// Paints nothing and takes no mouse buttons; it exists to cut its children off at its own edges.
CanvasClipItem::CanvasClipItem(QSizeF size) : size_(size) {
  setFlag(ItemClipsChildrenToShape);
  setFlag(ItemHasNoContents);
  setAcceptedMouseButtons(Qt::NoButton);
}

void CanvasClipItem::setSize(QSizeF size) {
  prepareGeometryChange();
  size_ = size;
}

BackgroundItem::BackgroundItem(const Template& t, bool preview, QGraphicsItem* parent)
    : QGraphicsItem(parent), template_(t), preview_(preview) {
  setAcceptedMouseButtons(Qt::NoButton);
  // It changes only with the background, never while a block is dragged over it.
  setCacheMode(DeviceCoordinateCache);
  // Puts it beneath siblings left at the default depth of 0.
  setZValue(-1);
}

QRectF BackgroundItem::boundingRect() const { return QRectF(0, 0, template_.width, template_.height); }

void BackgroundItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!preview_ && !template_.backgroundColor()) TemplatePainter::paintCheckerboard(*p, QSize(template_.width, template_.height));
  TemplatePainter::paintBackground(*p, template_);
}

namespace CanvasLook {

// Compares the whole value including alpha, so only fully opaque white or yellow gets a special
// colour. No background equals neither and gives white handles.
QRgb handleColour(const std::optional<QRgb>& background) {
  if (background == 0xFFFFFFFFu) return 0xFF000000;
  if (background == 0xFFFFFF00u) return 0xFF2196F3;
  return 0xFFFFFFFF;
}

QRgb frameColour(BlockType type) {
  switch (type) {
    case BlockType::text: return 0xFF448AFF;    // blue accent
    case BlockType::qrCode: return 0xFF673AB7;  // deep purple
    case BlockType::image:
    case BlockType::avatar: break;
  }
  return 0xFFE91E63;  // pink
}

}  // namespace CanvasLook

namespace {

using Part = BlockItem::Part;

// The text frame stands 4 pixels off its content, its handles on the corners of the selected box;
// the other kinds are framed on their content, their handles 3 pixels beyond its corners.
double frameGap(BlockType t) { return t == BlockType::text ? 4 : 0; }
double handleOffset(BlockType t) { return t == BlockType::text ? CanvasLook::kSelectedMargin : 3; }

char16_t handleIcon(Part part) {
  switch (part) {
    case Part::remove: return icons::close;
    case Part::rotate: return editor_icons::rotateRight;
    default: break;
  }
  return editor_icons::crop;
}

}  // namespace

// Subscriptions report only later changes, so both syncs are run once by hand to take over the
// block's present state.
BlockItem::BlockItem(BlockPtr block, TemplatePtr t, QGraphicsItem* parent)
    : QGraphicsObject(parent), block_(std::move(block)), template_(std::move(t)) {
  listen();
  syncGeometry();
  syncInput();
}

void BlockItem::listen() {
  auto geometry = [this] { syncGeometry(); };
  auto repaint = [this] { update(); };
  AbstractBlock& b = *block_;
  for (Signal<>* s : {&b.x.changed, &b.y.changed, &b.size.changed, &b.rotation.changed})
    subscriptions_.push_back(s->subscribe(geometry));
  for (Signal<>* s : {&b.hidden.changed, &b.locked.changed}) subscriptions_.push_back(s->subscribe([this] { syncInput(); }));
  // Selection widens boundingRect() and shape() by the handles, so the scene needs the geometry
  // notice as well as a repaint.
  subscriptions_.push_back(b.selected.changed.subscribe([this] {
    prepareGeometryChange();
    syncInput();
    update();
  }));
  subscriptions_.push_back(b.keyValueForm.value->changed.subscribe(repaint));
  if (b.type() == BlockType::text) {
    auto& t = static_cast<TextBlock&>(b);
    for (Signal<>* s : {&t.fontFamily.changed, &t.fontSize.changed, &t.fontWeight.changed, &t.fontStyle.changed,
                        &t.textDecoration.changed, &t.textAlign.changed, &t.color.changed})
      subscriptions_.push_back(s->subscribe(repaint));
  } else if (b.type() == BlockType::image) {
    subscriptions_.push_back(static_cast<ImageBlock&>(b).src.changed.subscribe(repaint));
  } else if (b.type() == BlockType::qrCode) {
    subscriptions_.push_back(static_cast<QrCodeBlock&>(b).color.changed.subscribe(repaint));
  }
  // The handles take their colour from the template's background, not from the block.
  subscriptions_.push_back(template_->backgroundColor.changed.subscribe(repaint));
}

// Places the item at the block's centre, so setRotation() turns about it without a transform
// origin: x 10 and width 100 give position 60. The block stores radians, the scene wants degrees.
void BlockItem::syncGeometry() {
  prepareGeometryChange();
  const QSizeF s = block_->size();
  setPos(block_->x() + s.width() / 2, block_->y() + s.height() / 2);
  setRotation(block_->rotation() * 180.0 / M_PI);
}

void BlockItem::syncInput() {
  setVisible(!block_->hidden());
  // A locked block lets every pointer event through to what lies below it.
  const bool takesInput = !block_->locked();
  setAcceptedMouseButtons(takesInput ? Qt::LeftButton : Qt::NoButton);
  setAcceptHoverEvents(takesInput);
  // An item that stops taking hover events gets no more chances to reset its cursor, so it is done
  // here.
  if (!takesInput || !block_->selected()) unsetCursor();
}

// Dropping the subscriptions first stops block changes from reaching an item on its way out.
// deleteLater() keeps the object alive until control is back in the event loop, so this may run
// while one of the item's own handlers is still active.
void BlockItem::retire() {
  subscriptions_.clear();
  hide();
  setEnabled(false);
  deleteLater();
}

QRectF BlockItem::contentRect() const {
  const QSizeF s = block_->size();
  return QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height());
}

// In local coordinates, so the handles turn with the block. For an image of 100x50 the remove
// handle sits at (-53, -28), 3 beyond the corner at (-50, -25).
QPointF BlockItem::handleCentre(Part handle) const {
  const QRectF c = contentRect();
  const double o = handleOffset(block_->type());
  switch (handle) {
    case Part::remove: return c.topLeft() + QPointF(-o, -o);
    case Part::rotate: return c.topRight() + QPointF(o, -o);
    case Part::resize: return c.bottomRight() + QPointF(o, o);
    default: break;
  }
  return c.center();
}

// Handles are tested before the content because their discs can reach over its corners. On a block
// so small that discs overlap, the order of the list decides: remove, rotate, resize.
BlockItem::Part BlockItem::partAt(QPointF local) const {
  if (block_->selected()) {
    for (Part h : {Part::remove, Part::rotate, Part::resize}) {
      const QPointF d = local - handleCentre(h);
      if (std::hypot(d.x(), d.y()) <= CanvasLook::kHandleRadius) return h;
    }
  }
  return contentRect().contains(local) ? Part::content : Part::none;
}

// Must cover all that paint() draws: the handle distance, the disc's radius and 2 spare pixels.
QRectF BlockItem::boundingRect() const {
  const double m = block_->selected() ? CanvasLook::kSelectedMargin + CanvasLook::kHandleRadius + 2 : 0;
  return contentRect().adjusted(-m, -m, m, m);
}

QPainterPath BlockItem::shape() const {
  QPainterPath path;
  path.addRect(contentRect());
  if (block_->selected())
    for (Part h : {Part::remove, Part::rotate, Part::resize})
      path.addEllipse(handleCentre(h), CanvasLook::kHandleRadius, CanvasLook::kHandleRadius);
  // With the default odd-even rule, the places where a disc overlaps the rectangle would become
  // holes that ignore the mouse.
  path.setFillRule(Qt::WindingFill);
  return path;
}

void BlockItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF c = contentRect();
  p->save();
  // The content is painted from the block's top left corner; the restore brings back the centred
  // coordinates that paintFrame() uses.
  p->translate(c.topLeft());
  TemplatePainter::paintBlockContent(*p, *block_);
  p->restore();
  if (block_->selected()) paintFrame(*p);
}

void BlockItem::paintFrame(QPainter& p) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double gap = frameGap(block_->type());
  QPen dash(QColor::fromRgba(CanvasLook::frameColour(block_->type())), 1);
  dash.setDashPattern({4, 4});
  p.setPen(dash);
  p.setBrush(Qt::NoBrush);
  p.drawRect(contentRect().adjusted(-gap, -gap, gap, gap));

  const QColor handle = QColor::fromRgba(CanvasLook::handleColour(template_->backgroundColor()));
  QFont icons(style::iconFontFamily());
  icons.setPixelSize(16);
  p.setFont(icons);
  // A translucent disc of the opposite brightness behind each handle keeps a white handle legible
  // over a light picture or the checkerboard, and a black one over a dark picture.
  const QColor backdrop = handle.lightness() > 127 ? QColor(0, 0, 0, 115) : QColor(255, 255, 255, 217);
  for (Part h : {Part::remove, Part::rotate, Part::resize}) {
    const QPointF at = handleCentre(h);
    // Half the pen's width less, so the outline ends exactly at the radius that partAt() tests.
    const double r = CanvasLook::kHandleRadius - 0.5;
    p.setPen(QPen(handle, 1));
    p.setBrush(backdrop);
    p.drawEllipse(at, r, r);
    p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, QString(QChar(handleIcon(h))));
  }
  p.restore();
}

// The others are cleared first, so no listener sees the old and the new block selected together.
void BlockItem::selectAlone() {
  for (const BlockPtr& b : template_->blocks)
    if (b != block_) b->selected.set(false);
  block_->selected.set(true);
}

void BlockItem::mousePressEvent(QGraphicsSceneMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  pressScreen_ = e->screenPos();
  moved_ = false;
  // An unselected block only takes a tap; it cannot be dragged.
  drag_ = block_->selected() ? partAt(e->pos()) : Part::none;
  const QSizeF s = block_->size();
  if (drag_ == Part::rotate) {
    startRotation_ = block_->rotation();
    // Rotation needs only angles, so its centre is in scene coordinates like the pointer. The
    // resize centre below is in the block's own x and y, because the result is written back to
    // them.
    centre_ = scenePos();  // the item's origin is the block's centre at every display scale
    startAngle_ = BlockGeometry::angleAbout(centre_, e->scenePos());
  } else if (drag_ == Part::resize) {
    centre_ = QPointF(block_->x() + s.width() / 2, block_->y() + s.height() / 2);
    ratio_.reset();
    // Taken once per drag, so rounding in later steps cannot wear the ratio away: 200x100 holds 2
    // throughout.
    if (block_->type() != BlockType::text && block_->lockRatio()) ratio_ = s.width() / s.height();
  }
  e->accept();
}

// Steps are applied from the first pixel; the drag distance only decides whether the release still
// counts as a tap. Once set, moved_ stays set even if the pointer returns to its start.
void BlockItem::mouseMoveEvent(QGraphicsSceneMouseEvent* e) {
  if ((e->screenPos() - pressScreen_).manhattanLength() >= QApplication::startDragDistance()) moved_ = true;
  const double r = block_->rotation();
  const QPointF step = BlockGeometry::toBlockAxes(e->scenePos() - e->lastScenePos(), r);
  switch (drag_) {
    case Part::content: {
      // Turns the step back out of the block's axes, so the block follows the pointer directly
      // whatever its rotation.
      const QPointF d = BlockGeometry::moveDelta(step, r);
      block_->x.set(block_->x() + d.x());
      block_->y.set(block_->y() + d.y());
      break;
    }
    case Part::rotate:
      // Worked out from the press, not added up step by step: start rotation 0.5 and a pointer
      // going from angle 1.0 to 1.2 give 0.7. Grabbing a handle off its middle causes no jump.
      block_->rotation.set(
          BlockGeometry::rotationFor(startRotation_, startAngle_, BlockGeometry::angleAbout(centre_, e->scenePos())));
      break;
    case Part::resize:
      // A refused step leaves position and size alone, and the next one starts from the last
      // accepted size.
      if (auto box = BlockGeometry::resizeStep(block_->size(), centre_, step, ratio_)) {
        block_->x.set(box->topLeft.x());
        block_->y.set(box->topLeft.y());
        block_->size.set(box->size);
      }
      break;
    case Part::none:
    case Part::remove: break;
  }
}

// A tap on an unselected block only selects it, even where a handle then appears; removing takes a
// second tap, pressed on the handle while the block is selected.
void BlockItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const Part was = std::exchange(drag_, Part::none);
  if (moved_) return;
  if (!block_->selected()) {
    selectAlone();
  } else if (was == Part::remove) {
    // A local reference holds the block through its removal from the list, and the comparison does
    // not depend on this item's members while listeners react.
    const BlockPtr keep = block_;
    keep->selected.set(false);
    template_->blocks.removeIf([&](const BlockPtr& b) { return b == keep; });
  }
}

// Uses the same partAt() as a press, so the cursor shows what a drag from that point would do.
void BlockItem::hoverMoveEvent(QGraphicsSceneHoverEvent* e) {
  switch (block_->selected() ? partAt(e->pos()) : Part::none) {
    case Part::content: setCursor(Qt::SizeAllCursor); break;
    case Part::rotate: setCursor(Qt::SizeBDiagCursor); break;
    case Part::resize: setCursor(Qt::SizeFDiagCursor); break;
    case Part::remove: setCursor(Qt::PointingHandCursor); break;
    case Part::none: unsetCursor(); break;
  }
}

void BlockItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { unsetCursor(); }
