/*
 * Draws one stroke and tests positions against the same scaled geometry. Both sides multiply
 * points and width by the scale, so positions to test must be in scaled units too. The hit test
 * picks a shape per mode: a square-ended band for straight strokes, round-ended capsules for
 * free-hand ones, and rings or full areas for rectangles and circles.
 */
#include "pictavo/model/paint_element.h"

#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <cmath>
#include <stdexcept>

namespace pictavo {

namespace {

QPen strokePen(const PaintedModel& item, double width, Qt::PenCapStyle cap) {
  QPen pen(QColor::fromRgba(item.color), width, Qt::SolidLine, cap, Qt::MiterJoin);
  pen.setMiterLimit(4);
  return pen;
}

// A filled shape gets no pen, so its stroke width has no effect and it ends exactly at its
// rectangle.
void setPaint(QPainter& p, const PaintedModel& item, double width, Qt::PenCapStyle cap = Qt::FlatCap) {
  if (item.paint().fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(item.color));
  } else {
    p.setPen(strokePen(item, width, cap));
    p.setBrush(Qt::NoBrush);
  }
}

}  // namespace

void PaintElement::drawElement(QPainter& p, const PaintedModel& item, double s) {
  // Thrown before save(), so a rejected stroke leaves the painter's state stack balanced.
  if (item.mode == PaintModeE::moveAndZoom || item.mode == PaintModeE::eraser)
    throw std::invalid_argument((toString(item.mode) + " is not a valid PaintModeE").toStdString());
  const double w = item.strokeWidth * s;
  // value() yields (0, 0) for a missing point, where indexing would read out of range.
  const QPointF p0 = item.offsets.value(0) * s;
  const QPointF p1 = item.offsets.value(1) * s;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  switch (item.mode) {
    case PaintModeE::line:
      setPaint(p, item, w);
      p.drawLine(p0, p1);
      break;
    case PaintModeE::rect:
      setPaint(p, item, w);
      // A drag may run up or left: (50, 40) to (10, 10) becomes a 40×30 rectangle at (10, 10).
      p.drawRect(QRectF(p0, p1).normalized());
      break;
    case PaintModeE::circle: {
      setPaint(p, item, w);
      QPainterPath path;
      path.addEllipse(QRectF(p0, p1).normalized());
      p.drawPath(path);
      break;
    }
    case PaintModeE::arrow: {
      // Line and head in one path, so a translucent arrow is one coat where the head meets the line.
      QPainterPath head;
      // The head is built with its tip at the origin, pointing along +x. For w = 6 its rear
      // corners are (-6, 4) and (-6, -4).
      head.moveTo(0, 0);
      head.lineTo(-w, 2 * w / 3);
      head.lineTo(-w, -2 * w / 3);
      head.closeSubpath();
      QTransform toTip;
      // Qt applies the later call first: the head is rotated about its tip, then moved to p1.
      toTip.translate(p1.x(), p1.y());
      toTip.rotate(std::atan2(p1.y() - p0.y(), p1.x() - p0.x()) * 180 / M_PI);
      QPainterPath arrow(p0);
      arrow.lineTo(p1);
      arrow.addPath(toTip.map(head));
      p.setPen(strokePen(item, w, Qt::FlatCap));
      // The head needs no fill. The pen reaches w/2 inwards from each edge, more than the
      // triangle's inner radius of about 0.36 w, so the head comes out solid.
      p.setBrush(Qt::NoBrush);
      p.drawPath(arrow);
      break;
    }
    case PaintModeE::dashLine: {
      setPaint(p, item, w);
      const QPointF d = p1 - p0;
      const double len = std::hypot(d.x(), d.y());
      // A zero length would divide by zero below, and a zero width would keep the loop from ever
      // advancing.
      if (len > 0 && w > 0) {
        const QPointF u = d / len;
        QPainterPath dashes;
        // Dash and gap are both 2w long. With w = 5 and a length of 46 the dashes cover 0–10,
        // 20–30 and 40–46, the last one cut at the end point.
        for (double at = 0; at < len; at += 4 * w) {
          dashes.moveTo(p0 + u * at);
          dashes.lineTo(p0 + u * std::min(at + 2 * w, len));
        }
        p.drawPath(dashes);
      }
      break;
    }
    case PaintModeE::freeStyle: {
      // The segments with round caps, drawn as one polyline with round joins (the same outline): the
      // caps' overlaps are painted once, so a translucent stroke shows no darker beads at its joints.
      QPen pen = strokePen(item, w, Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // Leaves the switch, not the method, so restore() still runs; a single point draws nothing.
      if (item.offsets.size() < 2) break;
      QPainterPath line(item.offsets[0] * s);
      for (int i = 1; i < item.offsets.size(); ++i) line.lineTo(item.offsets[i] * s);
      p.drawPath(line);
      break;
    }
    default:
      break;
  }
  p.restore();
}

namespace paint_geometry {

// Splits p - a into a part along the segment and a part across it. For a = (0, 0), b = (10, 0) and
// t = 2, the point (5, 2) is inside, while (12, 0) lies past the end and is not.
bool inBand(QPointF a, QPointF b, double t, QPointF p) {
  const QPointF d = b - a;
  const double len = std::max(std::hypot(d.x(), d.y()), 0.00001);
  const QPointF u = d / len;
  const QPointF rel = p - a;
  const double along = rel.x() * u.x() + rel.y() * u.y();
  const double across = -rel.x() * u.y() + rel.y() * u.x();
  // A zero-length segment has no direction: its band is empty.
  if (u.isNull()) return false;
  return along >= 0 && along <= len && std::abs(across) <= t;
}

bool inCapsule(QPointF a, QPointF b, double t, QPointF p) {
  for (double v : {a.x(), a.y(), b.x(), b.y(), p.x(), p.y(), t})
    if (std::isnan(v)) return false;
  const QPointF d = b - a;
  const double len2 = d.x() * d.x() + d.y() * d.y();
  double k = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0;
  // Clamping to the end points makes the round ends. With a = (0, 0), b = (10, 0) and t = 2, the
  // point (12, 0) has k = 1.2, is measured from b and just hits. A zero-length segment acts as a
  // disc of radius t about a.
  k = std::clamp(k, 0.0, 1.0);
  const QPointF nearest = a + d * k;
  return std::hypot(p.x() - nearest.x(), p.y() - nearest.y()) <= t;
}

}  // namespace paint_geometry

bool DrawPainting::hitTest(QPointF pos) {
  if (!hitDetection_) return true;
  if (selected_) return item_->hit = true;
  const PaintedModel& m = *item_;
  const double s = scale_;
  const double b = m.strokeWidth * s;
  // The pen is centred on the geometry, so half of the scaled width lies on each side.
  const double t = b / 2;
  const QPointF p0 = m.offsets.value(0) * s;
  const QPointF p1 = m.offsets.value(1) * s;
  bool hit = false;
  switch (m.mode) {
    case PaintModeE::line:
    case PaintModeE::arrow:
    case PaintModeE::dashLine:
      // A dashed line is tested as one unbroken band, so its gaps count as hits.
      hit = m.offsets.size() >= 2 && paint_geometry::inBand(p0, p1, t, pos);
      break;
    case PaintModeE::freeStyle:
      // With fewer than two points there is no segment and the answer is a miss, matching what is
      // drawn.
      for (int i = 0; i + 1 < m.offsets.size() && !hit; ++i)
        hit = paint_geometry::inCapsule(m.offsets[i] * s, m.offsets[i + 1] * s, t, pos);
      break;
    case PaintModeE::rect: {
      const QRectF r = QRectF(p0, p1).normalized();
      if (m.fill) {
        hit = pos.x() >= r.left() && pos.x() < r.right() && pos.y() >= r.top() && pos.y() < r.bottom();
      } else {
        // For a side from 0 to 100 and t = 5, outer spans -5 to 105 and inner 5 to 95: 3 can hit,
        // 50 misses. A rectangle no thicker than 2t has no inner area, so its whole surface hits.
        const QRectF outer = r.adjusted(-t, -t, t, t);
        const QRectF inner = r.adjusted(t, t, -t, -t);
        const bool inOuter = pos.x() >= outer.left() && pos.x() <= outer.right() && pos.y() >= outer.top() &&
                             pos.y() <= outer.bottom();
        const bool inInner = inner.width() > 0 && inner.height() > 0 && pos.x() > inner.left() &&
                             pos.x() < inner.right() && pos.y() > inner.top() && pos.y() < inner.bottom();
        hit = inOuter && !inInner;
      }
      break;
    }
    case PaintModeE::circle: {
      const QRectF r = QRectF(p0, p1).normalized();
      const QPointF c = r.center();
      const auto inside = [&](double rx, double ry) {
        if (rx <= 0 || ry <= 0) return false;
        const double dx = (pos.x() - c.x()) / rx, dy = (pos.y() - c.y()) / ry;
        return dx * dx + dy * dy <= 1;
      };
      const double rx = r.width() / 2, ry = r.height() / 2;
      // An outline is the larger ellipse minus the smaller. Once t reaches a radius, the smaller
      // one contains nothing and the whole ellipse hits.
      hit = m.fill ? inside(rx, ry) : inside(rx + t, ry + t) && !inside(rx - t, ry - t);
      break;
    }
    case PaintModeE::moveAndZoom:
    case PaintModeE::eraser:
      hit = true;
      break;
  }
  item_->hit = hit;
  return hit;
}

}  // namespace pictavo
