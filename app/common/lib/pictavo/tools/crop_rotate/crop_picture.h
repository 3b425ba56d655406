#pragma once

// The crop tool's picture at the resolutions it is shown at: filtered and blurred like the main
// editor's, made once per size instead of scaling the full picture on every repaint. The fit level
// covers the picture box at the screen's pixel ratio and is made when first asked for; the sharp
// level (four times that, never above the picture's own pixels) is made on a worker thread meanwhile
// and is drawn once it is ready whenever the picture is shown enlarged.

#include <QFutureWatcher>
#include <QImage>
#include <QSizeF>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "pictavo/model/color_matrix.h"

namespace pictavo {

class CropPicture {
 public:
  // `mainImageSize` is the size the blur factor is measured in (the picture as the main editor fits it).
  // Sharp levels are made on `pool` (by default `sharpPool()`).
  CropPicture(QImage source, ColorFilters filters, double blurFactor, QSizeF mainImageSize,
              QThreadPool* pool = nullptr);
  // Its worker's answer comes back to this very object.
  CropPicture(const CropPicture&) = delete;
  CropPicture& operator=(const CropPicture&) = delete;
  // A level still being made is dropped: never started when it is still queued, and its answer
  // goes with its watcher, so nothing comes back to a picture (or page) that is gone.
  ~CropPicture();

  bool isNull() const { return source_.isNull(); }
  const QImage& source() const { return source_; }

  // The image to draw over a box of `boxSize` units on a screen of `devicePixelRatio`, the box shown
  // `magnification` times its size (fit zoom × user zoom); it covers the whole box.
  const QImage& forBox(QSizeF boxSize, double devicePixelRatio, double magnification);
  // The sharp level for the last box asked for is ready.
  bool sharpReady() const { return !sharpPixels_.isEmpty() && pendingPixels_.isEmpty(); }
  // Called on the UI thread when a sharp level has been made (the page repaints); only for the size
  // asked for last.
  std::function<void()> onSharpReady;

  // One thread, apart from the application's pool: Qt scales images for the UI thread on that pool
  // and waits for it, so levels piling up there during a window resize would stall the screen.
  static QThreadPool* sharpPool();

  static constexpr double kSharpFactor = 4;
  static constexpr double kSharpFrom = 1.25;  // magnification above which the sharp level is drawn

  // One level: the source scaled to `pixels`, filtered and blurred (pure, for any thread).
  static QImage makeLevel(const QImage& source, QSize pixels, const ColorFilters& filters, double blurFactor,
                          QSizeF mainImageSize);

 private:
  void startSharp(QSize pixels);
  void dropSharpWork();

  QImage source_;
  ColorFilters filters_;
  double blurFactor_ = 0;
  QSizeF mainImageSize_;
  QThreadPool* pool_;
  QSize fitPixels_, sharpPixels_, pendingPixels_;
  QImage fit_, sharp_;
  std::unique_ptr<QFutureWatcher<QImage>> sharpWork_;
};

}  // namespace pictavo
