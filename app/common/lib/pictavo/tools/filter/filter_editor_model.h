#pragma once

// The filter and blur tools' state apart from their widgets, and the quick preview they show: the
// picture at the size it is shown, filtered once per preset and blended anew on each move of the
// strength slider.

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include "pictavo/model/color_matrix.h"
#include "pictavo/model/transform_configs.h"

namespace pictavo {

// The strength slider: 0 to 1 in 100 steps; the blur slider: 0 to 5 in 100 steps of 0.05.
inline constexpr int kFilterOpacityDivisions = 100;
inline constexpr int kBlurDivisions = 100;
double filterOpacityAtStop(int i);
double blurAtStop(int i, double maxBlur = 5);

class FilterEditorModel {
 public:
  explicit FilterEditorModel(ColorFilters appliedFilters = {});

  const ColorFilters& appliedFilters() const { return applied_; }
  // A preset of `PresetFilters::presetFiltersList()` (held by address: "No Filter" is one object).
  const FilterModel& selectedFilter() const { return *selected_; }
  void selectFilter(const FilterModel& preset) { selected_ = &preset; }
  // Kept when another preset is chosen.
  double filterOpacity() const { return opacity_; }
  void setFilterOpacity(double opacity) { opacity_ = opacity; }
  bool sliderShown() const { return selected_ != &PresetFilters::none(); }

  // What done returns, a new list each time: the applied filters, the chosen preset's matrices and
  // one opacity matrix of the strength.
  ColorFilters activeFilters() const;
  // The strip's highlight: the very list of the chosen preset, or both lists empty.
  bool isSelected(const FilterModel& preset) const;

 private:
  ColorFilters applied_;
  const FilterModel* selected_;
  double opacity_ = 1;
};

// Where a 64 × 64 thumbnail shows the picture, placed as the main editor places it: the picture
// fitted (contain) into the square, then turned, mirrored, scaled by `k` about the centre and moved
// by `offset`. Without a transform the picture covers the square unmoved.
struct ThumbnailPlacement {
  bool cover = true;
  QPointF offset;
  double k = 1;
  bool flipX = false;
  bool flipY = false;
  double angle = 0;  // radians
  // Square coordinates of the fitted picture's box (0,0)–(side,side) → the square.
  QTransform transform(double side) const;
};
ThumbnailPlacement thumbnailPlacement(QSizeF referenceSize, const TransformConfigs& transform, double side = 64);

// The picture as shown, with a colour list and a strength: the plain picture below, the filtered
// one over it faded by the strength (as an opacity matrix at the end of the list does). The filtered
// picture is kept per preset, so moving the slider only blends.
class FilterPreviewCache {
 public:
  // The plain picture at the resolution it is shown at; clears the cache.
  void setPicture(const QImage& plain);
  const QImage& plain() const { return plain_; }
  // `applied` followed by `preset`'s matrices, kept for the preset.
  const QImage& filtered(const ColorFilters& applied, const FilterModel& preset);
  // The blend at `opacity`, then the blur of `blurSigma` pixels.
  QImage preview(const ColorFilters& applied, const FilterModel& preset, double opacity, double blurSigma);

 private:
  QImage plain_;
  QImage plainPremultiplied_;
  QHash<const FilterModel*, QImage> filtered_;
};

}  // namespace pictavo
