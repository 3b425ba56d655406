#include "pictavo/tools/crop_rotate/crop_picture.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "pictavo/render/filtered_image.h"
#include "utils/log.h"

namespace pictavo {

CropPicture::CropPicture(QImage source, ColorFilters filters, double blurFactor, QSizeF mainImageSize,
                         QThreadPool* pool)
    : source_(std::move(source)),
      filters_(std::move(filters)),
      blurFactor_(blurFactor),
      mainImageSize_(mainImageSize),
      pool_(pool ? pool : sharpPool()) {}

QThreadPool* CropPicture::sharpPool() {
  // At exit it waits for a level still being made (at most one).
  static QThreadPool* const pool = [] {
    static QThreadPool one;
    one.setMaxThreadCount(1);
    return &one;
  }();
  return pool;
}

CropPicture::~CropPicture() { dropSharpWork(); }

void CropPicture::dropSharpWork() {
  if (!sharpWork_) return;
  // A queued level is skipped; one already running finishes on its own and is thrown away.
  sharpWork_->future().cancel();
  sharpWork_.reset();
}

QImage CropPicture::makeLevel(const QImage& source, QSize pixels, const ColorFilters& filters, double blurFactor,
                              QSizeF mainImageSize) {
  QImage img = pixels == source.size() ? source
                                       : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The blur factor is in units of the picture as the main editor shows it.
  const double unitsWide = mainImageSize.width() > 0 ? mainImageSize.width() : img.width();
  img = filteredImage(img, filters, blurFactor * img.width() / unitsWide);
  if (img.format() != QImage::Format_ARGB32_Premultiplied && img.format() != QImage::Format_RGB32)
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return img;
}

void CropPicture::startSharp(QSize pixels) {
  // A level of an older size is no longer wanted.
  dropSharpWork();
  pendingPixels_ = pixels;
  sharpWork_ = std::make_unique<QFutureWatcher<QImage>>();
  QFutureWatcher<QImage>* work = sharpWork_.get();
  // The watcher is the connection's context: once it is gone its answer is never delivered.
  QObject::connect(work, &QFutureWatcher<QImage>::finished, work, [this, work, pixels] {
    QImage level;
    try {
      level = work->result();
    } catch (const std::exception& e) {
      log::error("crop tool: the sharp picture could not be made: ", e);
    }
    pendingPixels_ = QSize();
    // A failed size is not tried again on every repaint; the fit level stays on screen.
    sharp_ = std::move(level);
    sharpPixels_ = pixels;
    if (!sharp_.isNull() && onSharpReady) onSharpReady();
  });
  work->setFuture(
      QtConcurrent::run(pool_, &CropPicture::makeLevel, source_, pixels, filters_, blurFactor_, mainImageSize_));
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
  if (fit != fitPixels_) {
    fit_ = makeLevel(source_, fit, filters_, blurFactor_, mainImageSize_);
    fitPixels_ = fit;
  }
  if (fit == source_.size()) return fit_;
  const QSize sharp = pixelsFor(dpr * kSharpFactor);
  if (sharp != sharpPixels_ && sharp != pendingPixels_) startSharp(sharp);
  if (magnification <= kSharpFrom || sharpPixels_ != sharp || sharp_.isNull()) return fit_;
  return sharp_;
}

}  // namespace pictavo
