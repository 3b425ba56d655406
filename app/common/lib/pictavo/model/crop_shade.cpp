/*
 * Works out centred crop rectangles and paints the shade around them, without keeping any state
 * between calls.
 */
#include "pictavo/model/crop_shade.h"

#include <QPainterPath>

namespace pictavo {

// Fits the largest rectangle of the ratio: in 200 × 100 with ratio 1, 1 < 2 takes the full height,
// giving 100 × 100 at (50, 0).
QRectF CropLayerPainter::innerRect(QSizeF s) const {
  const double r = isQuarterTurned ? 1 / cropRatio : cropRatio;
  QSizeF inner = r < s.width() / s.height() ? QSizeF(s.height() * r, s.height()) : QSizeF(s.width(), s.width() / r);
  return QRectF(QPointF((s.width() - inner.width()) / 2, (s.height() - inner.height()) / 2), inner);
}

void CropLayerPainter::paint(QPainter& painter, QSizeF size) const {
  if (opacity == 0 || cropRatio <= 0) return;
  QPainterPath outer;
  outer.setFillRule(Qt::OddEvenFill);
  outer.addRect(QRectF(QPointF(0, 0), size));
  QPainterPath inner;
  inner.addRect(innerRect(size));
  QColor c = QColor::fromRgba(backgroundColor);
  // Scales the colour's own alpha, so a translucent colour gets fainter still.
  c.setAlphaF(c.alphaF() * opacity);
  painter.fillPath(outer.subtracted(inner), c);
}

bool CropLayerPainter::shouldRepaint(const CropLayerPainter& old) const {
  return old.cropRatio != cropRatio || old.isQuarterTurned != isQuarterTurned || old.backgroundColor != backgroundColor;
}

// Only the crop rectangle's size counts; its position is dropped.
QRectF CutOutsideArea::getClip(QSizeF size) const {
  const QSizeF c = transformConfigs->cropRect.size();
  return QRectF(QPointF((size.width() - c.width()) / 2, (size.height() - c.height()) / 2), c);
}

}  // namespace pictavo
