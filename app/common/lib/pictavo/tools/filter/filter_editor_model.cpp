/*
 * Holds the choice of preset and strength, works out where a thumbnail places the picture, and
 * keeps the filtered pictures for the preview. The model only points at a preset, and its address
 * serves as identity for the highlight and as the cache key. The cache needs setPicture before its
 * first preview.
 */
#include "pictavo/tools/filter/filter_editor_model.h"

#include <QPainter>
#include <cmath>

#include "pictavo/render/filtered_image.h"

namespace pictavo {

double filterOpacityAtStop(int i) { return double(i) / kFilterOpacityDivisions; }
double blurAtStop(int i, double maxBlur) { return maxBlur * double(i) / kBlurDivisions; }

// Starting on the empty preset means `selected_` is never null.
FilterEditorModel::FilterEditorModel(ColorFilters applied)
    : applied_(std::move(applied)), selected_(&PresetFilters::none()) {}

ColorFilters FilterEditorModel::activeFilters() const {
  ColorFilters out = applied_;
  out.insert(out.end(), selected_->filters.begin(), selected_->filters.end());
  // Appended even at strength 1 with no preset chosen, so the result always holds at least this
  // matrix.
  out.push_back(ColorFilterAddons::opacity(opacity_));
  return out;
}

bool FilterEditorModel::isSelected(const FilterModel& preset) const {
  // Addresses are compared, not matrices, so two presets with equal non-empty matrices are not
  // highlighted together.
  return &preset.filters == &selected_->filters || (preset.filters.empty() && selected_->filters.empty());
}

// ---- thumbnails -------------------------------------------------------------------------------------------

QTransform ThumbnailPlacement::transform(double side) const {
  // QTransform applies the last call to a point first: centre to the origin, turn, mirror, scale,
  // then back with the offset. rotate takes degrees, hence the conversion.
  QTransform t;
  if (cover) return t;
  const double c = side / 2;
  t.translate(c + offset.x(), c + offset.y());
  t.scale(k, k);
  t.scale(flipX ? -1 : 1, flipY ? -1 : 1);
  t.rotate(angle * 180 / M_PI);
  t.translate(-c, -c);
  return t;
}

ThumbnailPlacement thumbnailPlacement(QSizeF ref, const TransformConfigs& t, double side) {
  ThumbnailPlacement p;
  if (t.isEmpty()) return p;
  p.cover = false;
  // For a 640 × 480 reference and side 64 this is 10, so an offset of 50 becomes 5.
  const double l = std::max(ref.width(), ref.height()) / side;
  const QSizeF crop = t.cropRect == TransformConfigs{}.cropRect ? ref : t.cropRect.size();
  const double ra = ref.width() / ref.height(), ca = crop.width() / crop.height();
  // The most elongated of picture and crop sets the scale: a 640 × 480 picture with a 200 × 400
  // crop gives max(1.33, 2) = 2, times the user's scale.
  const double k = std::max({ra, 1 / ra, ca, 1 / ca}) * t.scaleUser;
  // A reference with a zero side yields infinity or NaN; scale 1 and no offset replace them.
  p.k = std::isfinite(k) ? k : 1;
  const QPointF offset = t.offset / l;
  p.offset = std::isfinite(offset.x()) && std::isfinite(offset.y()) ? offset : QPointF();
  p.flipX = t.flipX;
  p.flipY = t.flipY;
  p.angle = t.angle;
  return p;
}

// ---- preview ------------------------------------------------------------------------------------------------

void FilterPreviewCache::setPicture(const QImage& plain) {
  plain_ = plain;
  plainPremultiplied_ = plain.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  filtered_.clear();
}

const QImage& FilterPreviewCache::filtered(const ColorFilters& applied, const FilterModel& preset) {
  // The key leaves out `applied`, so it must stay the same until the next setPicture. The returned
  // reference lasts until another insertion or clearing.
  auto it = filtered_.find(&preset);
  if (it == filtered_.end()) {
    ColorFilters list = applied;
    list.insert(list.end(), preset.filters.begin(), preset.filters.end());
    QImage f = list.empty() ? plainPremultiplied_
                            : applyColorMatrices(plain_, list).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    it = filtered_.insert(&preset, f);
  }
  return *it;
}

QImage FilterPreviewCache::preview(const ColorFilters& applied, const FilterModel& preset, double opacity,
                                   double blurSigma) {
  const QImage& f = filtered(applied, preset);
  QImage out = plainPremultiplied_;
  if (!out.isNull() && opacity > 0) {
    // `out` still shares its pixels with the cached plain picture; painting must go to a copy.
    out.detach();
    QPainter p(&out);
    p.setOpacity(std::min(opacity, 1.0));
    p.drawImage(0, 0, f);
  }
  return gaussianBlur(out, blurSigma);
}

}  // namespace pictavo
