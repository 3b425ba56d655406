#pragma once

// The picture with a list of colour matrices and a blur, as a history step shows them (the main
// editor's own picture, the filter and blur tools, the thumbnails of the filter strip). The filtered
// picture is made at the size it is shown at and kept until the size, the list or the blur changes.

#include <QImage>
#include <QWidget>

#include "pictavo/model/color_matrix.h"
#include "pictavo/model/editor_image.h"

namespace pictavo {

class FilteredImageView : public QWidget {
 public:
  enum class Fit { contain, cover };
  // On an EditorImage (decoded once here) or on a picture already decoded (thumbnails share one).
  FilteredImageView(EditorImage image, ColorFilters filters = {}, double blur = 0, Fit fit = Fit::contain,
                    QWidget* parent = nullptr);
  FilteredImageView(QImage picture, ColorFilters filters = {}, double blur = 0, Fit fit = Fit::contain,
                    QWidget* parent = nullptr);

  void setFilters(ColorFilters filters);
  // The blur's sigma in editor units of the shown picture (0: sharp).
  void setBlur(double blur);
  const ColorFilters& filters() const { return filters_; }
  double blur() const { return blur_; }
  const QImage& picture() const { return picture_; }

  // The picture as it shows now, at the widget's size and pixel ratio; made only when its inputs changed.
  const QImage& shown();
  int renders() const { return renders_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRectF pictureRect() const;

  QImage picture_;
  ColorFilters filters_;
  double blur_ = 0;
  Fit fit_;
  QImage shown_;
  QSize shownFor_;
  ColorFilters shownFilters_;
  double shownBlur_ = -1;
  int renders_ = 0;
};

}  // namespace pictavo
