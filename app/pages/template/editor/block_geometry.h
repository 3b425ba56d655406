#pragma once
// The canvas gestures as plain arithmetic on a block's geometry, in template pixels. Pointer motion
// comes in the block's own rotated axes; rotations are radians, clockwise on screen.

#include <QPointF>
#include <QSizeF>
#include <optional>

namespace BlockGeometry {

// The smallest side a resize may leave, exclusive.
inline constexpr double kMinSide = 20.0;

// A pointer step given in template axes, expressed in the axes of a block turned by `rotation`.
QPointF toBlockAxes(QPointF templateDelta, double rotation);
// Moving the block by (dx, dy) of its own axes: the change of its x and y.
QPointF moveDelta(QPointF blockDelta, double rotation);

// One step of a resize about `centre` (taken when the drag started). `ratio` (width / height) is set
// for kinds that keep their aspect while the ratio is locked; the vertical motion is then ignored.
struct Box {
  QPointF topLeft;
  QSizeF size;
};
// Nothing when a side would be kMinSide or less, or is not a finite number.
std::optional<Box> resizeStep(QSizeF current, QPointF centre, QPointF blockDelta, std::optional<double> ratio);

// The rotation while the rotate handle is dragged: the pointer's turn about the centre added to the
// start rotation, kept within one turn either side of zero (its sign kept).
double rotationFor(double startRotation, double startAngle, double angle);
// The pointer's angle about `centre`.
double angleAbout(QPointF centre, QPointF pointer);

// Where a row dragged from `from` lands when dropped into gap `gap` (0 before the first row ...
// count after the last, counted before the row is taken out).
int reorderTarget(int from, int gap);

}  // namespace BlockGeometry
