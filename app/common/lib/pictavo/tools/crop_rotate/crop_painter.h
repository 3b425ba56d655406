#pragma once

// What the crop tool draws over its picture (the darkened outside of the crop, the thirds grid while
// a gesture runs, the four corner marks) and the small preview of each entry of the ratio sheet.

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>

#include "pictavo/model/configs.h"

namespace pictavo {

// Paints on the picture box's plane (before the user zoom and pan, which it draws through itself).
struct CropCornerPainter {
  QRectF cropRect;
  QRectF viewRect;     // compared only
  QSizeF screenSize;   // compared only
  const ImageEditorTheme* theme = nullptr;  // compared by identity
  QPointF translate;
  double fadeInOpacity = 0;
  double gridOpacity = 0;
  double cornerLength = 36;
  double cornerWidth = 6;
  double gridLineWidth = 0.5;
  double userScaleFactor = 1;
  double painterScale = 1;
  QRgb cornerColor = 0xFF004C9E;
  QRgb backgroundColor = 0xFF161616;
  QRgb overlayColor = 0xFF000000;
  QRgb gridColor = 0xFF000000;

  // The painter's colours and corner size from the crop part of `theme`.
  static CropCornerPainter themed(const ImageEditorTheme& theme);

  // The darkened area's colour (ARGB) for the current fade and grid.
  QRgb outsideColor() const;
  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const CropCornerPainter& old) const;
  CropCornerPainter copy() const { return *this; }
};

// The preview of one ratio: a filled rectangle of that ratio (a square when free or unknown) fitted
// into the area less 7 on every side; blue when selected, else grey.
struct AspectRatioPainter {
  double aspectRatio = -1;
  bool isSelected = false;

  static constexpr QRgb kSelected = 0xFF2196F3;
  static constexpr QRgb kUnselected = 0xFF9E9E9E;

  QRectF previewRect(QSizeF size) const;
  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const AspectRatioPainter& old) const {
    return old.isSelected != isSelected || old.aspectRatio != aspectRatio;
  }
};

}  // namespace pictavo
