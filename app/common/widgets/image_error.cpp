/*
 * Paints one fixed asset over the whole widget, with either side fixed if the caller gives a size;
 * a picture that didn't load leaves it blank.
 */
#include "widgets/image_error.h"

#include <QPainter>

#include "values/asset_files.h"

ImageError::ImageError(std::optional<int> width, std::optional<int> height, QWidget* parent)
    : QWidget(parent), picture_(AssetFiles::load(QString::fromLatin1(kAsset))) {
  if (width) setFixedWidth(*width);
  if (height) setFixedHeight(*height);
}

void ImageError::paintEvent(QPaintEvent*) {
  if (picture_.isNull() || width() <= 0 || height() <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Cover: scale until both sides are filled, centre, crop the overflow.
  const QSizeF scaled = QSizeF(picture_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
  // A 100x50 picture in an 80x80 widget scales to 160x80 and starts at x = -40, so 40 pixels are
  // cut on each side.
  const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                      scaled.height());
  p.setClipRect(rect());
  p.drawImage(target, picture_);
}
