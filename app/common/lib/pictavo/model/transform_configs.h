#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <limits>
#include <optional>

namespace pictavo {

// The side of the screen the top of the unturned picture points to.
enum class RotateAngleSide { top, right, bottom, left };
QString toString(RotateAngleSide side);  // "RotateAngleSide.left"

// The angle (radians) modulo 2π compared at three decimals with 3π/2 (left), π (bottom) and
// π/2 (right); anything else is top. A quarter turn of the crop tool (−π/2) gives left.
RotateAngleSide getRotateAngleSide(double angle);

// Crop, turn, flips and zoom of the picture as the crop tool leaves it. A default-constructed
// record holds the neutral values (the same as `empty()`).
struct TransformConfigs {
  QPointF offset{0, 0};  // translation in the crop tool, applied before the user zoom
  QRectF cropRect = QRectF(QPointF(-1e9, -1e9), QPointF(1e9, 1e9));  // in the crop tool's layout
  QSizeF originalSize{kInf, kInf};  // size at which the crop tool laid the picture out
  double cropEditorScreenRatio = 0;  // aspect of the crop tool's working area
  double angle = 0;                  // radians, whole quarter turns
  double scaleUser = 1;
  double scaleRotation = 1;
  double aspectRatio = -1;  // -1 free, 0 the picture's own
  bool flipX = false;
  bool flipY = false;

  static TransformConfigs empty() { return {}; }
  // True only when every field equals its neutral value exactly (a NaN anywhere: not empty).
  bool isEmpty() const;
  bool isNotEmpty() const { return !isEmpty(); }
  // Every field exactly equal (no tolerance; a NaN anywhere differs).
  bool sameAs(const TransformConfigs& other) const;
  bool is90DegRotated() const;

  static constexpr double kInf = std::numeric_limits<double>::infinity();
};

// The scale between the main editor and a sub-editor's body.
struct TransformHelper {
  QSizeF mainBodySize;
  QSizeF mainImageSize;
  QSizeF editorBodySize;
  std::optional<TransformConfigs> transformConfigs;

  double scale() const;
};

}  // namespace pictavo
