/*
 * Paints the strokes over the picture and turns mouse gestures into calls on the
 * PaintingController. Finished strokes sit in the pixmap strokes_, which paintEvent builds again
 * when the controller's history version, the widget's size or the pixel ratio differs from the
 * cached one; the unfinished stroke is painted on top from paintedModel(). A gesture runs
 * pointerDown, pointerMove, pointerUp, and pressed_ makes the last two do nothing without the
 * first. The controller holds points and history, while two callbacks tell the owner about
 * recorded and erased strokes.
 */
#include "pictavo/tools/paint/painting_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "pictavo/model/paint_element.h"

namespace pictavo {

void paintStroke(QPainter& p, const PaintedModel& s, const QRectF& clip) {
  p.save();
  p.setOpacity(p.opacity() * s.opacity);
  if (s.mode == PaintModeE::freeStyle) {
    // As the stroke's own drawing: round caps, one polyline with round joins (one coat at the joints
    // of a translucent stroke); runs of segments away from the clip are left out.
    QPen pen(QColor::fromRgba(s.color), s.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Half the pen's width plus one unit: a stroke 10 wide widens each segment's box by 6 on every
    // side. The widening also gives an exactly horizontal or vertical segment a box with an area,
    // without which intersects() would return false and the segment would vanish.
    const double r = s.strokeWidth / 2 + 1;
    const QList<QPointF>& pts = s.offsets;
    QPainterPath line;
    bool open = false;  // the path's current run ends at pts[i]
    for (qsizetype i = 0; i + 1 < pts.size(); ++i) {
      const QRectF seg = QRectF(pts[i], pts[i + 1]).normalized().adjusted(-r, -r, r, r);
      if (!seg.intersects(clip)) {
        open = false;
        continue;
      }
      if (!open) line.moveTo(pts[i]);
      line.lineTo(pts[i + 1]);
      open = true;
    }
    p.drawPath(line);
  } else if (s.offsets.size() >= 2) {
    PaintElement::drawElement(p, s, 1);
  }
  p.restore();
}

PaintingCanvas::PaintingCanvas(PaintingController& controller, std::function<void()> onStrokeDone,
                               std::function<void(const QStringList&)> onErase, QWidget* parent)
    : QWidget(parent), ctrl_(controller), onStrokeDone_(std::move(onStrokeDone)), onErase_(std::move(onErase)) {
  setObjectName(QStringLiteral("paintingCanvas"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setMouseTracking(false);
  updateCursor();
}

void PaintingCanvas::updateCursor() {
  setCursor(ctrl_.mode() == PaintModeE::eraser      ? Qt::PointingHandCursor
            : ctrl_.mode() == PaintModeE::moveAndZoom ? Qt::OpenHandCursor
                                                      : Qt::CrossCursor);
}

void PaintingCanvas::rebuild() {
  updateCursor();
  update();
}

QRectF PaintingCanvas::liveBounds() const {
  if (!ctrl_.inProgress()) return {};
  const PaintedModel m = ctrl_.paintedModel();
  if (m.offsets.isEmpty()) return {};
  double l = m.offsets[0].x(), t = m.offsets[0].y(), r = l, b = t;
  for (const QPointF& p : m.offsets) {
    l = std::min(l, p.x());
    t = std::min(t, p.y());
    r = std::max(r, p.x());
    b = std::max(b, p.y());
  }
  // The arrow's head reaches a line width beyond its end in every direction.
  const double grow = m.strokeWidth * (m.mode == PaintModeE::arrow ? 1.5 : 0.75) + 2;
  // At a stroke width of 10 the box of an arrow grows by 17 on each side and that of the other
  // modes by 9.5.
  return QRectF(QPointF(l, t), QPointF(r, b)).adjusted(-grow, -grow, grow, grow);
}

void PaintingCanvas::pointerDown(QPointF pos) {
  pressed_ = true;
  ctrl_.onScaleStart(pos);
  lastLive_ = {};
  if (ctrl_.mode() == PaintModeE::eraser) rebuild();
}

void PaintingCanvas::pointerMove(QPointF pos) {
  if (!pressed_) return;
  if (ctrl_.mode() == PaintModeE::eraser) {
    const QStringList ids = ctrl_.onScaleUpdate(pos);
    if (!ids.isEmpty() && onErase_) onErase_(ids);
    return;
  }
  // The last point has to be read before onScaleUpdate appends the new one, because the changed
  // segment runs between the two.
  const bool hadPoint = !ctrl_.points().isEmpty();
  const QPointF last = hadPoint ? ctrl_.points().back() : pos;
  ctrl_.onScaleUpdate(pos);
  QRectF dirty;
  if (ctrl_.mode() == PaintModeE::freeStyle && hadPoint) {
    // Only the newest segment changes.
    const double r = ctrl_.strokeWidth() / 2 + 2;
    dirty = QRectF(last, pos).normalized().adjusted(-r, -r, r, r);
  } else {
    const QRectF now = liveBounds();
    // The previous and the present box are both repainted; otherwise a line or rectangle dragged
    // smaller would leave its former outline on the screen.
    dirty = lastLive_.isNull() ? now : lastLive_.united(now);
    lastLive_ = now;
  }
  update(dirty.toAlignedRect());
}

void PaintingCanvas::pointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  // Must come before onScaleEnd, which ends the stroke and clears its points; liveBounds() would
  // be empty after it.
  const QRectF live = liveBounds();
  const bool recorded = ctrl_.onScaleEnd();
  if (recorded && onStrokeDone_) onStrokeDone_();
  update(live.toAlignedRect());
  rebuild();
}

void PaintingCanvas::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || ctrl_.mode() == PaintModeE::moveAndZoom) return e->ignore();
  pointerDown(e->position());
}

void PaintingCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  pointerMove(e->position());
}

void PaintingCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  pointerUp();
}

void PaintingCanvas::resizeEvent(QResizeEvent*) { cachedVersion_ = ~quint64(0); }

void PaintingCanvas::paintEvent(QPaintEvent* e) {
  const qreal dpr = devicePixelRatioF();
  // cachedVersion_ starts at the largest quint64 while the controller's version starts at 0, so
  // the first paint builds the pixmap.
  if (cachedVersion_ != ctrl_.historyVersion() || cachedSize_ != size() || cachedDpr_ != dpr) {
    QPixmap pm(size() * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter cp(&pm);
    cp.setRenderHint(QPainter::Antialiasing);
    const QRectF all(rect());
    for (const StrokePtr& s : ctrl_.activePaintings()) paintStroke(cp, *s, all);
    cp.end();
    strokes_ = pm;
    cachedVersion_ = ctrl_.historyVersion();
    cachedSize_ = size();
    cachedDpr_ = dpr;
    ++cacheBuilds_;
  }
  QPainter p(this);
  const QRectF clip = e->rect();
  p.setClipRect(e->rect());
  // The source rectangle is in the pixmap's device pixels: at a ratio of 1.5 an exposed area at
  // (10, 20) is read from (15, 30).
  p.drawPixmap(e->rect(), strokes_, QRectF(QPointF(e->rect().topLeft()) * dpr, QSizeF(e->rect().size()) * dpr));
  if (ctrl_.inProgress()) {
    p.setRenderHint(QPainter::Antialiasing);
    paintStroke(p, ctrl_.paintedModel(), clip);
  }
}

}  // namespace pictavo
