#pragma once

// Colour effects are 4 × 5 colour matrices: 20 doubles, rows R′, G′, B′, A′, columns R, G, B, A and
// an offset, on the scale 0 to 255. A filter is a list of matrices applied first to last.

#include <QImage>
#include <QRgb>
#include <QString>
#include <array>
#include <vector>

namespace pictavo {

using ColorMatrix = std::array<double, 20>;
using ColorFilters = std::vector<ColorMatrix>;

inline constexpr ColorMatrix kIdentityMatrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

namespace ColorFilterAddons {
ColorMatrix brightness(double b);
ColorMatrix contrast(double c);
ColorMatrix saturation(double s);
ColorMatrix sepia(double s);
ColorMatrix grayscale();
// Subtracts the colour in proportion s (negative offsets), as the presets were tuned with.
ColorMatrix colorOverlay(double r, double g, double b, double s);
ColorMatrix rgbScale(double r, double g, double b);
ColorMatrix addictiveColor(double r, double b);
ColorMatrix opacity(double o);
}  // namespace ColorFilterAddons

struct FilterModel {
  QString name;  // also the key of its display text
  ColorFilters filters;
};

namespace PresetFilters {
// The 43 presets in the order of the filter strip; built once and shared. The first is `none()`.
const std::vector<FilterModel>& presetFiltersList();
// "No Filter": no matrix. It is one object: whether it is selected is decided by its address.
const FilterModel& none();
}  // namespace PresetFilters

// One pixel through the list, on straight (unpremultiplied) alpha in doubles: each matrix's result
// is clamped to 0..255 and the channels are rounded once at the end.
QRgb applyColorMatrices(QRgb straightArgb, const ColorFilters& filters);

// The picture through the list, at the image's own size, as straight ARGB32 (so no precision is
// lost to premultiplying). An empty list gives the image unchanged.
QImage applyColorMatrices(const QImage& image, const ColorFilters& filters);

}  // namespace pictavo
