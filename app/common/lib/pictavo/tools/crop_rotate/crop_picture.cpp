#include "pictavo/tools/crop_rotate/crop_picture.h"

#include <algorithm>
#include <cmath>

#include "pictavo/render/filtered_image.h"

namespace pictavo {

CropPicture::CropPicture(QImage source, ColorFilters filters, double blurFactor, QSizeF mainImageSize)
    : source_(std::move(source)), filters_(std::move(filters)), blurFactor_(blurFactor), mainImageSize_(mainImageSize) {}

QImage CropPicture::make(QSize pixels) const {
  QImage img = pixels == source_.size()
                   ? source_
                   : source_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The blur factor is in units of the picture as the main editor shows it.
  const double unitsWide = mainImageSize_.width() > 0 ? mainImageSize_.width() : img.width();
  img = filteredImage(img, filters_, blurFactor_ * img.width() / unitsWide);
  if (img.format() != QImage::Format_ARGB32_Premultiplied && img.format() != QImage::Format_RGB32)
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return img;
}

const QImage& CropPicture::forBox(QSizeF box, double dpr, double magnification) {
  static const QImage none;
  if (source_.isNull() || box.isEmpty()) return none;
  const auto pixelsFor = [&](double perUnit) {
    const double f = std::min({perUnit * box.width() / source_.width(), perUnit * box.height() / source_.height(), 1.0});
    return QSize(std::max(1, int(std::ceil(source_.width() * f - 1e-6))),
                 std::max(1, int(std::ceil(source_.height() * f - 1e-6))));
  };
  dpr = std::max(dpr, 1.0);
  const QSize fit = pixelsFor(dpr);
  if (magnification <= 1.25 || fit == source_.size()) {
    if (fit != fitPixels_) {
      fit_ = make(fit);
      fitPixels_ = fit;
    }
    return fit_;
  }
  const QSize sharp = pixelsFor(dpr * kSharpFactor);
  if (sharp != sharpPixels_) {
    sharp_ = make(sharp);
    sharpPixels_ = sharp;
  }
  return sharp_;
}

}  // namespace pictavo
