/*
 * Turns crop-tool angles into screen sides, compares transform records and works out the scale
 * between two editor bodies. The scale rests on the other two: the turn decides whether width and
 * height swap, and the comparison with a neutral record decides whether the crop's aspect or the
 * picture's is used.
 */
#include "pictavo/model/transform_configs.h"

#include <cmath>
#include <numbers>

namespace pictavo {

QString toString(RotateAngleSide side) {
  // Indexed by the enum's value, so the order must match RotateAngleSide.
  static const char* names[] = {"top", "right", "bottom", "left"};
  return QStringLiteral("RotateAngleSide.") + QLatin1String(names[int(side)]);
}

RotateAngleSide getRotateAngleSide(double angle) {
  constexpr double pi = std::numbers::pi;
  double a = std::fmod(angle, 2 * pi);
  // fmod keeps the sign of its argument, so −π/2 becomes 3π/2 here and gives left.
  if (a < 0) a += 2 * pi;
  // Compared as three-decimal texts, as the crop tool's angles accumulate rounding.
  const QString text = QString::number(a, 'f', 3);
  if (text == QString::number(3 * pi / 2, 'f', 3)) return RotateAngleSide::left;
  if (text == QString::number(pi, 'f', 3)) return RotateAngleSide::bottom;
  if (text == QString::number(pi / 2, 'f', 3)) return RotateAngleSide::right;
  return RotateAngleSide::top;
}

bool TransformConfigs::isEmpty() const { return sameAs(TransformConfigs{}); }

// Components are compared one by one because == on Qt's floating-point sizes, points and
// rectangles is fuzzy.
bool TransformConfigs::sameAs(const TransformConfigs& n) const {
  // Plain == is false for NaN, so a NaN anywhere makes the records differ.
  return angle == n.angle && originalSize.width() == n.originalSize.width() &&
         originalSize.height() == n.originalSize.height() && cropRect.left() == n.cropRect.left() &&
         cropRect.top() == n.cropRect.top() && cropRect.right() == n.cropRect.right() &&
         cropRect.bottom() == n.cropRect.bottom() && cropEditorScreenRatio == n.cropEditorScreenRatio &&
         scaleUser == n.scaleUser && scaleRotation == n.scaleRotation && aspectRatio == n.aspectRatio &&
         flipX == n.flipX && flipY == n.flipY && offset.x() == n.offset.x() && offset.y() == n.offset.y();
}

bool TransformConfigs::is90DegRotated() const {
  const RotateAngleSide side = getRotateAngleSide(angle);
  return side == RotateAngleSide::left || side == RotateAngleSide::right;
}

double TransformHelper::scale() const {
  const QSizeF& m = mainBodySize;
  const QSizeF& e = editorBodySize;
  if (m.width() <= 0 || m.height() <= 0) return 1;
  const bool turned = transformConfigs && transformConfigs->is90DegRotated();
  const QSizeF r = turned ? mainImageSize.transposed() : mainImageSize;
  double ref;
  if (transformConfigs && transformConfigs->isNotEmpty()) {
    const QRectF& c = transformConfigs->cropRect;
    ref = c.width() / c.height();
    // The crop rectangle is stored unturned, so a quarter turn inverts its aspect.
    if (turned) ref = 1 / ref;
  } else {
    ref = r.width() / r.height();
  }
  const bool p = m.width() / m.height() > ref;
  const bool q = e.width() / e.height() > ref;
  const double base = q ? e.height() / m.height() : e.width() / m.width();
  double b = 1;
  // When the bodies fit the content along different axes, this swaps the main body's side for the
  // picture's. Main 1000×500, picture 500×500, editor 300×600: 0.3 × 2 = 0.6, which is 300 / 500.
  if (p && !q) b = m.width() / r.width();
  if (q && !p) b = m.height() / r.height();
  return base * b;
}

}  // namespace pictavo
