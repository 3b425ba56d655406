/*
 * Turns a step into pixels: captureFrame chooses the cut area and output size, renderStep builds
 * the body-to-pixel transform from them, and the picture is drawn before the layers. The picture
 * passes through placeStepPicture, which reduces and places it, then filteredImage, then
 * drawStepPicture. Transforms are multiplied in Qt's order, where the left factor acts first.
 */
#include "pictavo/render/step_renderer.h"

#include <QPainter>
#include <cmath>

#include "pictavo/model/transformed_content.h"
#include "pictavo/render/filtered_image.h"
#include "pictavo/render/layer_painter.h"
#include "pictavo/render/trim.h"

namespace pictavo {

namespace {

// Rounds a computed pixel count, forgiving the last bits of floating point.
int pixelCount(double v) { return std::max(1, int(std::ceil(v - 1e-6))); }

bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

// Draws `image` through `t`; a transform that is a whole-pixel shift copies the pixels exactly, and a
// picture shown more than twice its size keeps its pixels sharp.
void drawThrough(QPainter& p, const QImage& image, const QTransform& t) {
  // A shift such as 12.0000001 counts as 12, and the image is then copied without resampling.
  if (t.type() <= QTransform::TxTranslate && near(t.dx(), std::round(t.dx())) && near(t.dy(), std::round(t.dy()))) {
    p.setTransform(QTransform());
    p.drawImage(QPoint(int(std::round(t.dx())), int(std::round(t.dy()))), image);
    return;
  }
  // Multiplied scales can miss 1 by a rounding error and still be typed as a scale. The second
  // call gets a pure translation, so it cannot come back to this branch.
  if (t.type() == QTransform::TxScale && near(t.m11(), 1) && near(t.m22(), 1)) {
    QTransform shifted = QTransform::fromTranslate(t.dx(), t.dy());
    drawThrough(p, image, shifted);
    return;
  }
  p.setTransform(t);
  // The root of the determinant is the mean enlargement: 3 by 3 gives 9, root 3, and smoothing is
  // switched off.
  p.setRenderHint(QPainter::SmoothPixmapTransform, std::sqrt(std::abs(t.determinant())) < 2);
  p.drawImage(QPointF(0, 0), image);
}

}  // namespace

bool isOutputSizeTooLarge(const ImageInfos& infos, QSize max) {
  // Rounded before comparing, so a width of 2000.4 still fits a limit of 2000.
  const qint64 w = qRound64(infos.rawSize.width()), h = qRound64(infos.rawSize.height());
  return w > max.width() || h > max.height();
}

double captureRatio(const ImageInfos& infos, QSize max) {
  if (!isOutputSizeTooLarge(infos, max)) return infos.pixelRatio;
  // The smaller ratio makes both sides fit: 400 × 300 in 2000 × 2000 gives 5 and 6.67, so 5 is
  // used and the result is 2000 × 1500.
  return std::min(max.width() / infos.renderedSize.width(), max.height() / infos.renderedSize.height());
}

CaptureFrame captureFrame(const CaptureContent& c, QSize max) {
  const QSizeF body = c.bodySize;
  double a = c.infos.cropRectSize.width() / c.infos.cropRectSize.height();
  if (c.infos.isRotated) a = 1 / a;
  // The largest area of that aspect inside the body. For a body of 800 × 600 and an aspect of 1 it
  // is 600 × 600, starting at x = 100.
  const QSizeF target = body.width() / body.height() > a ? QSizeF(body.height() * a, body.height())
                                                         : QSizeF(body.width(), body.width() / a);
  CaptureFrame f;
  f.area = QRectF(QPointF((body.width() - target.width()) / 2, (body.height() - target.height()) / 2), target);
  f.ratio = captureRatio(c.infos, max);
  f.pixels = QSize(pixelCount(target.width() * f.ratio), pixelCount(target.height() * f.ratio));
  // pixelCount rounds up, which could put a capped side one pixel over the limit.
  if (isOutputSizeTooLarge(c.infos, max)) f.pixels = f.pixels.boundedTo(max);
  return f;
}

StepPicturePlacement placeStepPicture(const CaptureContent& c, const QTransform& body) {
  StepPicturePlacement pl;
  if (c.source.isNull()) return pl;
  // The picture: the transformed content fills the body; without a transform (no fixed box) the
  // picture is its rendered size, centred.
  const TransformedContentGeometry g = transformedContentGeometry(c.bodySize, c.step.transformConfigs);
  const bool fixedBox = g.box != c.bodySize || c.step.transformConfigs.isNotEmpty();
  const QRectF pictureRect =
      fixedBox ? fitContain(QSizeF(c.source.size()), QRectF(QPointF(0, 0), g.box))
               : QRectF(QPointF((g.box.width() - c.infos.renderedSize.width()) / 2,
                                (g.box.height() - c.infos.renderedSize.height()) / 2),
                        c.infos.renderedSize);
  QTransform boxToOut = g.boxToSpace * body;
  // Read from the left: source pixels are scaled to the picture rectangle, moved to its corner,
  // then taken from the box to the output.
  pl.pictureToOut = QTransform::fromScale(pictureRect.width() / c.source.width(),
                                          pictureRect.height() / c.source.height()) *
                    QTransform::fromTranslate(pictureRect.left(), pictureRect.top()) * boxToOut;

  // Filter and blur at the resolution the picture is shown at (never above its own).
  const double shown = std::sqrt(std::abs(pl.pictureToOut.determinant()));
  pl.picture = c.source;
  // The small margin avoids resampling a picture that is shown at its own size but for rounding.
  if (shown < 0.999) {
    const QSize size(pixelCount(c.source.width() * shown), pixelCount(c.source.height() * shown));
    pl.picture = c.source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Undoes the reduction before the earlier transform acts. A 1000 pixel wide source shown at
    // 0.5 becomes 500 wide and gets a leading scale of 2, so it covers the same output area.
    // Dividing by the rounded size keeps the edges exact.
    pl.pictureToOut = QTransform::fromScale(double(c.source.width()) / size.width(),
                                            double(c.source.height()) / size.height()) *
                      pl.pictureToOut;
  }
  // The blur factor is in editor units of the picture's box.
  pl.pixelsPerUnit = double(pl.picture.width()) / pictureRect.width();
  pl.clipped = g.clipped;
  pl.clipToOut = g.clipToSpace * body;
  pl.clip = g.clip;
  return pl;
}

void drawStepPicture(QPainter& p, const StepPicturePlacement& pl, const QImage& picture) {
  if (picture.isNull()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (pl.clipped) {
    p.setTransform(pl.clipToOut);
    // The clip keeps its place on the device when drawThrough sets another transform afterwards.
    p.setClipRect(pl.clip, Qt::IntersectClip);
  }
  // drawThrough replaces the painter's transform, so the placement must already contain the whole
  // way to the output.
  drawThrough(p, picture, pl.pictureToOut);
  p.restore();
}

void paintStepPicture(QPainter& p, const CaptureContent& c, const QTransform& body, const CancelCheck& cancelled) {
  if (c.source.isNull()) return;
  const StepPicturePlacement pl = placeStepPicture(c, body);
  healthCheck(cancelled);
  const QImage picture = filteredImage(pl.picture, c.step.filters, c.step.blur * pl.pixelsPerUnit);
  healthCheck(cancelled);
  drawStepPicture(p, pl, picture);
}

QImage renderStep(const CaptureContent& c, QSize max, const CancelCheck& cancelled) {
  const CaptureFrame frame = captureFrame(c, max);
  QImage out(frame.pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; the cleared ones are what trimming later recognises as
  // border.
  out.fill(Qt::transparent);
  if (c.source.isNull()) return out;

  // Body coordinates → output pixels.
  QTransform body;
  // Later calls act first on a point: with a ratio of 2 and an area starting at 100, body x = 150
  // lands on pixel (150 − 100) × 2 = 100.
  body.scale(frame.ratio, frame.ratio);
  body.translate(-frame.area.left(), -frame.area.top());

  QPainter p(&out);
  paintStepPicture(p, c, body, cancelled);
  healthCheck(cancelled);

  p.setRenderHint(QPainter::Antialiasing);
  // paintStepPicture restores the painter, so the body transform has to be set here for paintLayer
  // to combine with.
  p.setTransform(body);
  const QPointF centre(c.bodySize.width() / 2, c.bodySize.height() / 2);
  for (const Layer& layer : c.step.layers) paintLayer(p, layer, centre);
  p.end();
  healthCheck(cancelled);
  return out;
}

}  // namespace pictavo
