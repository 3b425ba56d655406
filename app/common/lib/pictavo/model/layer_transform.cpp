/*
 * Converts each layer from one picture transform to another in a fixed order: rotate, translate,
 * flip, zoom. The steps build on each other, since the translation is divided beforehand by
 * factors that the closing zoom multiplies back in. With raw output the old rotation scale is
 * undone rather than exchanged for the new one.
 */
#include "pictavo/model/layer_transform.h"

#include <cmath>

namespace pictavo {

namespace {

// Turns an offset about the body's centre, with y pointing down. For (10, 4), right gives (4,
// -10), left (-4, 10) and bottom (-10, -4).
QPointF turnBySide(QPointF p, RotateAngleSide side) {
  switch (side) {
    case RotateAngleSide::bottom: return {-p.x(), -p.y()};
    case RotateAngleSide::right: return {p.y(), -p.x()};
    case RotateAngleSide::left: return {-p.y(), p.x()};
    case RotateAngleSide::top: break;
  }
  return p;
}

}  // namespace

LayerTransformGenerator::LayerTransformGenerator(const TransformConfigs& o, const LayerList& layers,
                                                 const TransformConfigs& n, bool raw, double editorScale,
                                                 double helperScale)
    : oldConfigs(o), newConfigs(n), toRawLayers(raw), editorHelperScale(editorScale), transformHelperScale(helperScale) {
  // Old minus new: going from 0 to a quarter turn gives -π/2, and subtracting that below turns an
  // unflipped layer by +π/2.
  const double delta = o.angle - n.angle;
  const bool oldQ = o.is90DegRotated();
  const bool newQ = n.is90DegRotated();
  const RotateAngleSide deltaSide = getRotateAngleSide(delta);

  for (const Layer& source : layers) {
    Layer layer = LayerCopyManager::copyLayer(source);

    // Rotate.
    if (raw) {
      layer.rotation += (oldQ && o.flipX != o.flipY) ? delta : -delta;
    } else if (!o.flipX && !o.flipY && !n.flipX && !n.flipY) {
      layer.rotation -= delta;
    } else if (oldQ == newQ) {
      layer.rotation += oldQ ? delta : -delta;
    } else {
      const bool newFlipped = n.flipX || n.flipY;
      layer.rotation += (newFlipped && o.flipX == o.flipY) ? -delta : delta;
    }
    layer.offset = turnBySide(layer.offset, deltaSide);
    if (deltaSide != RotateAngleSide::top) {
      // A turned picture is fitted at another scale. Going from scaleRotation 0.5 to 1 gives f =
      // 2, so offset and size both double.
      const double f = raw ? 1 / o.scaleRotation : n.scaleRotation / o.scaleRotation;
      layer.offset *= f;
      layer.scale *= f;
    }

    // Translate.
    const double s = raw ? o.scaleUser : n.scaleUser;
    const QPointF d = n.offset * n.scaleUser - o.offset * s;
    const double th = n.angle;
    double x = d.x() * std::cos(th) - d.y() * std::sin(th);
    double y = d.x() * std::sin(th) + d.y() * std::cos(th);
    // Under a quarter turn the picture's horizontal axis stands upright on screen, so flipX
    // negates y and flipY negates x.
    if (o.flipX) (newQ ? y : x) = -(newQ ? y : x);
    if (o.flipY) (newQ ? x : y) = -(newQ ? x : y);
    if (raw) {
      layer.offset += QPointF(x, y) / helperScale;
    } else {
      // Dividing by the zoom ratio here cancels the same ratio in `k` below, so the zoom does not
      // stretch the shift.
      layer.offset += QPointF(x, y) * n.scaleRotation / (n.scaleUser / o.scaleUser) / editorScale;
    }

    // Flip.
    if (o.flipX != n.flipX) {
      if (newQ) {
        layer.flipY = !layer.flipY;
        layer.offset.setY(-layer.offset.y());
      } else {
        layer.flipX = !layer.flipX;
        layer.offset.setX(-layer.offset.x());
      }
    }
    if (o.flipY != n.flipY) {
      if (newQ) {
        layer.flipX = !layer.flipX;
        layer.offset.setX(-layer.offset.x());
      } else {
        layer.flipY = !layer.flipY;
        layer.offset.setY(-layer.offset.y());
      }
    }

    // Zoom.
    const double k = n.scaleUser / o.scaleUser * helperScale;
    layer.offset *= k;
    layer.scale *= k;

    updatedLayers.push_back(std::move(layer));
  }
}

}  // namespace pictavo
