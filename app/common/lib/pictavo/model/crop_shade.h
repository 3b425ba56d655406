#pragma once

#include <QPainter>
#include <QRectF>
#include <QRgb>
#include <QSizeF>

#include "pictavo/model/transform_configs.h"

namespace pictavo {

// The shade outside a centred crop rectangle (main editor canvas, sub-editors' layer stacks).
struct CropLayerPainter {
  double cropRatio = 1;  // width / height of the crop (of the picture when uncropped)
  bool isQuarterTurned = false;  // the ratio is then inverted
  QRgb backgroundColor = 0xFF000000;
  double opacity = 0.5;

  // The clear rectangle centred in `size`.
  QRectF innerRect(QSizeF size) const;
  // Nothing is drawn when opacity is 0 or the ratio is 0 or less (a NaN ratio is drawn).
  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const CropLayerPainter& old) const;
};

// The clip of a transformed picture to its crop rectangle, always centred.
struct CutOutsideArea {
  const TransformConfigs* transformConfigs;
  QRectF getClip(QSizeF size) const;
  // False only for a clipper holding the very same transform object.
  bool shouldReclip(const CutOutsideArea& old) const { return old.transformConfigs != transformConfigs; }
};

}  // namespace pictavo
