/*
 * Paints the crop overlay and the small ratio previews. CropCornerPainter is a plain set of values
 * filled in by its user; paint lays down the darkened outside first, then the grid, then the
 * corner marks, so the marks stay on top. shouldRepaint compares two such sets. AspectRatioPainter
 * is independent of it and fits one filled rectangle into a given area.
 */
#include "pictavo/tools/crop_rotate/crop_painter.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace pictavo {

namespace {

// Rounds to the nearest integer; a `t` within 0 to 1 keeps the result between the two channels.
int lerpChannel(int a, int b, double t) { return int(std::lround(a + (b - a) * t)); }

}  // namespace

CropCornerPainter CropCornerPainter::themed(const ImageEditorTheme& theme) {
  CropCornerPainter p;
  const CropRotateEditorTheme& t = theme.cropRotateEditor;
  // Only the address is kept, for shouldRepaint. The colours and sizes are copied, so a later
  // change to the theme needs a new painter.
  p.theme = &theme;
  p.cornerColor = t.cropCornerColor;
  p.backgroundColor = t.background;
  p.overlayColor = t.cropOverlayColor;
  p.gridColor = t.helperLineColor;
  p.cornerLength = t.cropCornerLength;
  p.cornerWidth = t.cropCornerWidth;
  return p;
}

QRgb CropCornerPainter::outsideColor() const {
  const double f = std::clamp(fadeInOpacity, 0.0, 1.0);
  const QRgb a = backgroundColor, b = overlayColor;
  // The outside lightens while the grid shows: 0.7 without it, 0.45 with it in full.
  const double base = 0.7 - 0.25 * gridOpacity;
  // Before the fade starts the outside is fully opaque, and it falls to `base` as the fade ends.
  // With the default colours, a fade of 0.5 and no grid, the opacity is 0.85, giving grey 11 with
  // alpha 217.
  const double opacity = std::clamp(base + (1 - base) * (1 - fadeInOpacity), 0.0, 1.0);
  const int alpha = lerpChannel(qAlpha(a), qAlpha(b), f);
  return qRgba(lerpChannel(qRed(a), qRed(b), f), lerpChannel(qGreen(a), qGreen(b), f),
               lerpChannel(qBlue(a), qBlue(b), f), int(std::lround(alpha * opacity)));
}

void CropCornerPainter::paint(QPainter& p, QSizeF size) const {
  // An unbounded size has no centre to draw around. Leaving before save() keeps the painter's
  // state balanced.
  if (!std::isfinite(size.width()) || !std::isfinite(size.height())) return;
  p.save();
  p.setPen(Qt::NoPen);
  // Smoothed: a grid line half a unit wide that falls between pixel centres would otherwise vanish.
  p.setRenderHint(QPainter::Antialiasing);

  // The zoomed picture less the crop.
  const double s = userScaleFactor;
  // The pan is in units before the zoom, so a pan of 10 at zoom 2 shifts the centre by 20.
  const QPointF centre = QPointF(size.width() / 2, size.height() / 2) + translate * s;
  const QSizeF zoomed = size * s;
  QPainterPath outside;
  outside.setFillRule(Qt::OddEvenFill);
  outside.addRect(QRectF(centre.x() - zoomed.width() / 2, centre.y() - zoomed.height() / 2, zoomed.width(),
                         zoomed.height()));
  QPainterPath crop;
  crop.addRect(cropRect);
  // Only the zoomed picture is darkened; the area beyond its edges is left as it was.
  p.fillPath(outside.subtracted(crop), QColor::fromRgba(outsideColor()));

  const QRectF& r = cropRect;
  if (fadeInOpacity > 0) {
    QColor grid = QColor::fromRgba(gridColor);
    grid.setAlphaF(std::clamp(qAlpha(gridColor) / 255.0 * fadeInOpacity * gridOpacity, 0.0, 1.0));
    if (grid.alpha() > 0) {
      for (int i = 1; i <= 2; ++i) {
        // Each line starts at its third and extends right or down: in a crop 300 wide from 0, at
        // 100 and 200.
        p.fillRect(QRectF(r.left() + r.width() / 3 * i, r.top(), gridLineWidth, r.height()), grid);
        p.fillRect(QRectF(r.left(), r.top() + r.height() / 3 * i, r.width(), gridLineWidth), grid);
      }
    }
  }

  // The marks keep their screen size under the fit zoom.
  const double l = cornerLength / painterScale, t = cornerWidth / painterScale;
  QColor corner = QColor::fromRgba(cornerColor);
  corner.setAlphaF(std::clamp(qAlpha(cornerColor) / 255.0 * fadeInOpacity, 0.0, 1.0));
  if (corner.alpha() > 0) {
    const auto bar = [&](double x1, double y1, double x2, double y2) {
      p.fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), corner);
    };
    // Two bars per corner run inward from the crop's edges. A length of 36 and a width of 6 at a
    // painterScale of 2 make them 18 by 3 units.
    bar(r.left(), r.top(), r.left() + l, r.top() + t);
    bar(r.left(), r.top(), r.left() + t, r.top() + l);
    bar(r.right() - l, r.top(), r.right(), r.top() + t);
    bar(r.right() - t, r.top(), r.right(), r.top() + l);
    bar(r.left(), r.bottom() - t, r.left() + l, r.bottom());
    bar(r.left(), r.bottom() - l, r.left() + t, r.bottom());
    bar(r.right() - l, r.bottom() - t, r.right(), r.bottom());
    bar(r.right() - t, r.bottom() - l, r.right(), r.bottom());
  }
  p.restore();
}

// Colours, corner sizes and the grid line width are not compared; a different theme address stands
// in for the themed ones.
bool CropCornerPainter::shouldRepaint(const CropCornerPainter& o) const {
  return o.translate != translate || o.cropRect != cropRect || o.fadeInOpacity != fadeInOpacity ||
         o.gridOpacity != gridOpacity || o.viewRect != viewRect || o.screenSize.width() != screenSize.width() ||
         o.screenSize.height() != screenSize.height() || o.userScaleFactor != userScaleFactor || o.theme != theme ||
         o.painterScale != painterScale;
}

QRectF AspectRatioPainter::previewRect(QSizeF size) const {
  const double r = aspectRatio > 0 ? aspectRatio : 1;
  // An area under 14 wide or high is cut to 0, which leaves nothing to fill.
  const QRectF area(7, 7, std::max(size.width() - 14, 0.0), std::max(size.height() - 14, 0.0));
  // `f` is the height, limited by the width or the height. In 100 × 100 the room is 86 × 86: ratio
  // 2 gives 86 × 43, ratio 0.5 gives 43 × 86.
  const double f = std::min(area.width() / r, area.height());
  const QSizeF s(r * f, f);
  return QRectF(area.left() + (area.width() - s.width()) / 2, area.top() + (area.height() - s.height()) / 2,
                s.width(), s.height());
}

void AspectRatioPainter::paint(QPainter& p, QSizeF size) const {
  p.fillRect(previewRect(size), QColor::fromRgba(isSelected ? kSelected : kUnselected));
}

}  // namespace pictavo
