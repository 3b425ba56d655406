#pragma once

// The crop tool's picture at the resolutions it is shown at: filtered and blurred like the main
// editor's, made once per size instead of scaling the full picture on every repaint. A level fits the
// picture box at the screen's pixel ratio; a sharper one (four times that, never above the picture's
// own pixels) is made the first time the picture is shown enlarged.

#include <QImage>
#include <QSizeF>

#include "pictavo/model/color_matrix.h"

namespace pictavo {

class CropPicture {
 public:
  CropPicture() = default;
  // `mainImageSize` is the size the blur factor is measured in (the picture as the main editor fits it).
  CropPicture(QImage source, ColorFilters filters, double blurFactor, QSizeF mainImageSize);

  bool isNull() const { return source_.isNull(); }
  const QImage& source() const { return source_; }

  // The image to draw over a box of `boxSize` units on a screen of `devicePixelRatio`, the box shown
  // `magnification` times its size (fit zoom × user zoom); it covers the whole box.
  const QImage& forBox(QSizeF boxSize, double devicePixelRatio, double magnification);

  static constexpr double kSharpFactor = 4;

 private:
  QImage make(QSize pixels) const;

  QImage source_;
  ColorFilters filters_;
  double blurFactor_ = 0;
  QSizeF mainImageSize_;
  QSize fitPixels_, sharpPixels_;
  QImage fit_, sharp_;
};

}  // namespace pictavo
