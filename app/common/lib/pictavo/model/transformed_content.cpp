/*
 * Builds the matrices that place a cropped, turned and zoomed picture in a space, and moves layers
 * from one placement to another. The geometry function combines a plain fit, the fit factor, the
 * turn and the flips into the clip's matrix, then adds the user's zoom and offset for the content.
 * The picture's placement is built on that geometry. Layers are carried through a matrix supplied
 * by the caller, and their turn and flip order is the one used to place a layer element.
 */
#include "pictavo/model/transformed_content.h"

#include <algorithm>
#include <cmath>

namespace pictavo {

double transformedContentFitFactor(QSizeF space, const TransformConfigs& t) {
  if (t.cropEditorScreenRatio == 0) return 1;
  const QSizeF o = t.originalSize;
  const double cw = t.cropRect.width(), ch = t.cropRect.height();
  const double ir = o.width() / o.height();
  const double cr = cw / ch;
  const bool turned = t.is90DegRotated();
  const double a = turned ? 1 / cr : cr;
  const double br = space.width() / space.height();
  // True when the uncropped picture is limited by the space's width; the next flag says the same
  // of the crop as it appears after the turn.
  const bool r = br <= ir;
  const bool s = br <= a;
  const double w = space.width(), h = space.height();
  double k = 1;
  // The factor corrects a fit already made for the whole picture. Original 400×200, crop 100×200,
  // space 100×400: both are limited by width, the plain fit is 0.25 and the factor is 2 / 0.5 = 4,
  // so the crop is drawn at scale 1 and fills the width.
  if (!r && s) k = (w / o.width()) / (h / o.height());
  else if (r && !s) k = (h / o.height()) / (w / o.width());
  else if (!r && !s) k = cr > ir ? (o.height() / ch) / (o.width() / cw) : 1;
  else k = cr < ir ? (o.width() / cw) / (o.height() / ch) : 1;
  // After a quarter turn the crop's height lies along the space's width, so the factor also needs
  // an aspect ratio. Uncropped 400×200 in 100×400: fit 0.25 times 2 gives 0.5, and the turned
  // 200×400 picture becomes 100×200.
  if (turned) {
    if (r && s) k *= cr;
    else if (!r && !s) k /= cr;
    else if (r) k /= cr > ir ? ir : cr;
    else k *= cr < ir ? ir : cr;
  }
  return k;
}

TransformedContentGeometry transformedContentGeometry(QSizeF space, const TransformConfigs& t) {
  TransformedContentGeometry g;
  const QSizeF o = t.originalSize;
  // The neutral record has an infinite size; dividing by it would collapse the fit to zero, so the
  // space itself serves as the box.
  const bool fixed = std::isfinite(o.width()) && std::isfinite(o.height());
  g.box = fixed ? o : space;
  QTransform outer;
  if (fixed) {
    const double f = std::min(space.width() / o.width(), space.height() / o.height());
    outer.translate((space.width() - f * o.width()) / 2, (space.height() - f * o.height()) / 2);
    outer.scale(f, f);
  }
  const QPointF c(g.box.width() / 2, g.box.height() / 2);
  const double k = transformedContentFitFactor(space, t);
  // QTransform calls act on a point in reverse order: flips first, then the turn, the factor, and
  // last the move to the box's centre.
  outer.translate(c.x(), c.y());
  outer.scale(k, k);
  outer.rotateRadians(t.angle);
  outer.scale(t.flipX ? -1 : 1, t.flipY ? -1 : 1);
  // Taken before the user's zoom and offset, so the crop window stays put while the content moves
  // beneath it.
  g.clipToSpace = outer;
  g.clipped = t.isNotEmpty();
  const QSizeF cs = t.cropRect.size();
  // Centred on the origin because clipToSpace has its origin at the box's centre.
  g.clip = QRectF(QPointF(-cs.width() / 2, -cs.height() / 2), cs);
  QTransform inner = outer;
  inner.scale(t.scaleUser, t.scaleUser);
  inner.translate(-c.x(), -c.y());
  inner.translate(t.offset.x(), t.offset.y());
  g.boxToSpace = inner;
  return g;
}

QRectF fitContain(QSizeF inner, QRectF outer) {
  // A zero or negative side would break the division below, so the result is an empty rectangle at
  // the centre.
  if (inner.isEmpty()) return QRectF(outer.center(), QSizeF(0, 0));
  const double f = std::min(outer.width() / inner.width(), outer.height() / inner.height());
  const QSizeF s = inner * f;
  return QRectF(outer.left() + (outer.width() - s.width()) / 2, outer.top() + (outer.height() - s.height()) / 2,
                s.width(), s.height());
}

QTransform pictureToSpace(QSizeF space, QSizeF renderedSize, const TransformConfigs& t) {
  const TransformedContentGeometry g = transformedContentGeometry(space, t);
  const QRectF picture =
      t.isNotEmpty() ? fitContain(renderedSize, QRectF(QPointF(0, 0), g.box))
                     : QRectF(QPointF((g.box.width() - renderedSize.width()) / 2,
                                      (g.box.height() - renderedSize.height()) / 2),
                              renderedSize);
  // The left factor acts first: the unit square grows to the picture's rectangle in the box, then
  // goes to the space.
  return QTransform::fromScale(picture.width(), picture.height()) *
         QTransform::fromTranslate(picture.left(), picture.top()) * g.boxToSpace;
}

LayerList carryLayers(const LayerList& layers, const QTransform& map, QPointF fromCentre, QPointF toCentre) {
  LayerList out;
  const double det = map.determinant();
  const double k = std::sqrt(std::abs(det));
  // Written as a negation so that NaN is caught too; a map that cannot be inverted or is not
  // finite leaves the layers as plain copies.
  if (!(k > 0) || !std::isfinite(k)) return LayerCopyManager::copyLayerList(layers);
  // The map's linear part is k times a turn, mirrored when its determinant is negative.
  const QTransform linear(map.m11() / k, map.m12() / k, map.m21() / k, map.m22() / k, 0, 0);
  for (const Layer& source : layers) {
    Layer l = LayerCopyManager::copyLayer(source);
    l.offset = map.map(fromCentre + source.offset) - toCentre;
    l.scale = source.scale * k;
    // The layer's own turn and mirror under the map, written again as a turn and at most a
    // left-to-right mirror.
    QTransform own;
    // The same call order as in layerElementTransform, so the turn acts before the flips.
    own.scale(source.flipX ? -1 : 1, source.flipY ? -1 : 1);
    own.rotateRadians(source.rotation);
    QTransform m = own * linear;
    // Two mirrors cancel, so only their parity counts. A layer flipped both ways under an
    // unmirrored map comes out unflipped with a half turn added.
    const bool flipped = (det < 0) != (source.flipX != source.flipY);
    if (flipped) m = m * QTransform::fromScale(-1, 1);
    l.flipX = flipped;
    l.flipY = false;
    // With any mirror undone, the matrix is a pure turn whose first row is (cos, sin).
    l.rotation = std::atan2(m.m12(), m.m11());
    out.push_back(std::move(l));
  }
  return out;
}

QTransform layerElementTransform(const Layer& layer, QPointF editorCentre, QSizeF size) {
  QTransform t;
  // Read from the last call up: the element is centred on the origin, turned, mirrored and then
  // moved. The layer's scale takes no part here.
  t.translate(editorCentre.x() + layer.offset.x(), editorCentre.y() + layer.offset.y());
  t.scale(layer.flipX ? -1 : 1, layer.flipY ? -1 : 1);
  t.rotateRadians(layer.rotation);
  t.translate(-size.width() / 2, -size.height() / 2);
  return t;
}

}  // namespace pictavo
