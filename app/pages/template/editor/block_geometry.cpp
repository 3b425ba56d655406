/*
 * Stateless arithmetic for moving, resizing, rotating and reordering: toBlockAxes turns a pointer
 * step into block axes, and moveDelta or resizeStep turns that into new geometry.
 */
#include "block_geometry.h"

#include <cmath>

namespace BlockGeometry {

QPointF toBlockAxes(QPointF d, double r) {
  const double c = std::cos(r), s = std::sin(r);
  return {d.x() * c + d.y() * s, -d.x() * s + d.y() * c};
}

QPointF moveDelta(QPointF d, double r) {
  const double c = std::cos(r), s = std::sin(r);
  return {d.x() * c - d.y() * s, d.x() * s + d.y() * c};
}

// The centre stays put, so a side grows by twice the step: width 100 with d.x 5 gives 110.
std::optional<Box> resizeStep(QSizeF current, QPointF centre, QPointF d, std::optional<double> ratio) {
  const double w = current.width() + 2 * d.x();
  const double h = ratio ? w / *ratio : current.height() + 2 * d.y();
  if (!std::isfinite(w) || !std::isfinite(h) || w <= kMinSide || h <= kMinSide) return std::nullopt;
  return Box{QPointF(centre.x() - w / 2, centre.y() - h / 2), QSizeF(w, h)};
}

double rotationFor(double startRotation, double startAngle, double angle) {
  return std::fmod(angle - startAngle + startRotation, 2 * M_PI);
}

double angleAbout(QPointF c, QPointF p) { return std::atan2(p.y() - c.y(), p.x() - c.x()); }

// Taking the row out shifts later gaps down by one: from 1 into gap 3 lands at 2.
int reorderTarget(int from, int gap) { return from < gap ? gap - 1 : gap; }

}  // namespace BlockGeometry
