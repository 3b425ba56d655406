/*
 * Builds colour matrices, chains them into named presets and runs pixels through such chains. The
 * builders work on the 0 to 255 scale, the preset table lists their results, and the pixel code
 * feeds each matrix the clamped output of the one before it. That clamp makes the order count: a
 * list cannot be folded into one product matrix without changing results. The table is static and
 * read-only once built.
 */
#include "pictavo/model/color_matrix.h"

#include <algorithm>
#include <cmath>

namespace pictavo {

namespace ColorFilterAddons {

namespace {
// Indices 4, 9 and 14 are the offset column of the R, G and B rows; the alpha offset, index 19,
// stays 0.
ColorMatrix withRgbOffset(double o) {
  ColorMatrix m = kIdentityMatrix;
  m[4] = m[9] = m[14] = o;
  return m;
}
}  // namespace

ColorMatrix brightness(double b) {
  // Lightening and darkening use different scales: 0.15 adds 15 to each channel, -0.1 takes 25.5
  // away.
  const double o = b > 0 ? b * 100 : b * 255;
  return o == 0 ? kIdentityMatrix : withRgbOffset(o);
}

ColorMatrix contrast(double c) {
  const double f = 259 * (255 * c + 255) / (255 * (259 - 255 * c));
  // The offset keeps mid-grey fixed: 128f + 128(1 - f) = 128. For c = 0.1, f is about 1.22 and t
  // about -28.2; c = -1 gives f = 0, a flat 128. c must stay below 259 / 255, where the divisor of
  // f reaches 0.
  const double t = 128 * (1 - f);
  return {f, 0, 0, 0, t, 0, f, 0, 0, t, 0, 0, f, 0, t, 0, 0, 0, 1, 0};
}

// The three weights add up to 1, so each colour row sums to u + a = 1 and greys keep their value.
// s = -1 gives a = 0, a plain grey; a positive s counts threefold, so 0.3 gives a = 1.9.
ColorMatrix saturation(double s) {
  if (s == 0) return kIdentityMatrix;
  const double x = s > 0 ? 3 * s : s;
  const double a = 1 + x;
  const double u = 1 - a;
  const double r = 0.3086 * u, g = 0.6094 * u, b = 0.082 * u;
  return {r + a, g, b, 0, 0, r, g + a, b, 0, 0, r, g, b + a, 0, 0, 0, 0, 0, 1, 0};
}

// Moves linearly from the identity at s = 0 to the full tone at s = 1, where the first row is
// 0.393, 0.769, 0.189.
ColorMatrix sepia(double s) {
  return {1 - 0.607 * s, 0.769 * s, 0.189 * s, 0, 0, 0.349 * s, 1 - 0.314 * s, 0.168 * s, 0, 0,
          0.272 * s,     0.534 * s, 1 - 0.869 * s, 0, 0, 0, 0, 0, 1, 0};
}

ColorMatrix grayscale() {
  return {0.2126, 0.7152, 0.0722, 0, 0, 0.2126, 0.7152, 0.0722, 0, 0, 0.2126, 0.7152, 0.0722, 0, 0, 0, 0, 0, 1, 0};
}

// With r = 228 and s = 0.13, a red of 255 becomes 255 × 0.87 - 29.64 = 192.21.
ColorMatrix colorOverlay(double r, double g, double b, double s) {
  return {1 - s, 0, 0, 0, -r * s, 0, 1 - s, 0, 0, -g * s, 0, 0, 1 - s, 0, -b * s, 0, 0, 0, 1, 0};
}

ColorMatrix rgbScale(double r, double g, double b) {
  return {r, 0, 0, 0, 0, 0, g, 0, 0, 0, 0, 0, b, 0, 0, 0, 0, 0, 1, 0};
}

ColorMatrix addictiveColor(double r, double b) {
  ColorMatrix m = kIdentityMatrix;
  m[4] = r;
  m[14] = b;
  return m;
}

// Index 18 is the alpha row's own factor, so o multiplies the alpha and leaves the colours alone.
ColorMatrix opacity(double o) {
  ColorMatrix m = kIdentityMatrix;
  m[18] = o;
  return m;
}

}  // namespace ColorFilterAddons

namespace PresetFilters {

const std::vector<FilterModel>& presetFiltersList() {
  using namespace ColorFilterAddons;
  // Names and order match presetFilterNames() in configs.cpp, so change both together. none()
  // needs "No Filter" to stay first, and its address holds because the list never changes after
  // the first call.
  static const std::vector<FilterModel> list = {
      {"No Filter", {}},
      {"AddictiveBlue", {addictiveColor(0, 50)}},
      {"AddictiveRed", {addictiveColor(50, 0)}},
      {"Aden", {colorOverlay(228, 130, 225, 0.13), saturation(-0.2)}},
      {"Amaro", {saturation(0.3), brightness(0.15)}},
      {"Ashby", {colorOverlay(255, 160, 25, 0.1), brightness(0.1)}},
      {"Brannan", {contrast(0.2), colorOverlay(140, 10, 185, 0.1)}},
      {"Brooklyn", {colorOverlay(25, 240, 252, 0.05), sepia(0.3)}},
      {"Charmes", {colorOverlay(255, 50, 80, 0.12), contrast(0.05)}},
      {"Clarendon", {brightness(0.1), contrast(0.1), saturation(0.15)}},
      {"Crema", {rgbScale(1.04, 1, 1.02), saturation(-0.05)}},
      {"Dogpatch", {contrast(0.15), brightness(0.1)}},
      {"Earlybird", {colorOverlay(255, 165, 40, 0.2), saturation(0.15)}},
      {"1977", {colorOverlay(255, 25, 0, 0.15), brightness(0.1)}},
      {"Gingham", {sepia(0.04), contrast(-0.15)}},
      {"Ginza", {sepia(0.06), brightness(0.1)}},
      {"Hefe", {contrast(0.1), saturation(0.15)}},
      {"Helena", {colorOverlay(208, 208, 86, 0.2), contrast(0.15)}},
      {"Hudson", {rgbScale(1, 1, 1.25), contrast(0.1), brightness(0.15)}},
      {"Inkwell", {grayscale()}},
      {"Juno", {rgbScale(1.01, 1.04, 1), saturation(0.3)}},
      {"Kelvin", {colorOverlay(255, 140, 0, 0.1), rgbScale(1.15, 1.05, 1), saturation(0.35)}},
      {"Lark", {brightness(0.08), grayscale(), contrast(-0.04)}},
      {"Lo-Fi", {contrast(0.15), saturation(0.2)}},
      {"Ludwig", {brightness(0.05), saturation(-0.03)}},
      {"Maven", {colorOverlay(225, 240, 0, 0.1), saturation(0.25), contrast(0.05)}},
      {"Mayfair", {colorOverlay(230, 115, 108, 0.05), saturation(0.15)}},
      {"Moon", {grayscale(), contrast(-0.04), brightness(0.1)}},
      {"Nashville", {colorOverlay(220, 115, 188, 0.12), contrast(-0.05)}},
      {"Perpetua", {rgbScale(1.05, 1.1, 1)}},
      {"Reyes", {sepia(0.4), brightness(0.13), contrast(-0.05)}},
      {"Rise", {colorOverlay(255, 170, 0, 0.1), brightness(0.09), saturation(0.1)}},
      {"Sierra", {contrast(-0.15), saturation(0.1)}},
      {"Skyline", {saturation(0.35), brightness(0.1)}},
      {"Slumber", {brightness(0.1), saturation(-0.5)}},
      {"Stinson", {brightness(0.1), sepia(0.3)}},
      {"Sutro", {brightness(-0.1), saturation(-0.1)}},
      {"Toaster", {sepia(0.1), colorOverlay(255, 145, 0, 0.2)}},
      {"Valencia", {colorOverlay(255, 225, 80, 0.08), saturation(0.1), contrast(0.05)}},
      {"Vesper", {colorOverlay(255, 225, 0, 0.05), brightness(0.06), contrast(0.06)}},
      {"Walden", {brightness(0.1), colorOverlay(255, 255, 0, 0.2)}},
      {"Willow", {grayscale(), colorOverlay(100, 28, 210, 0.03), brightness(0.1)}},
      {"X-Pro II", {colorOverlay(255, 255, 0, 0.07), saturation(0.2), contrast(0.15)}},
  };
  return list;
}

const FilterModel& none() { return presetFiltersList().front(); }

}  // namespace PresetFilters

namespace {

inline double clamp255(double v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Straight channels in, straight channels out (clamped, not yet rounded).
inline void run(double c[4], const ColorFilters& filters) {
  for (const ColorMatrix& m : filters) {
    // Copies of the incoming channels: without them the green row would already read the new red.
    const double r = c[0], g = c[1], b = c[2], a = c[3];
    c[0] = clamp255(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]);
    c[1] = clamp255(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]);
    c[2] = clamp255(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]);
    c[3] = clamp255(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
  }
}

// Adding 0.5 and truncating rounds correctly only for values of 0 or more, which the clamp in
// run() ensures; 192.21 gives 192.
inline int round255(double v) { return int(v + 0.5); }

}  // namespace

QRgb applyColorMatrices(QRgb px, const ColorFilters& filters) {
  double c[4] = {double(qRed(px)), double(qGreen(px)), double(qBlue(px)), double(qAlpha(px))};
  run(c, filters);
  return qRgba(round255(c[0]), round255(c[1]), round255(c[2]), round255(c[3]));
}

QImage applyColorMatrices(const QImage& image, const ColorFilters& filters) {
  // This path also keeps the image's own format instead of converting it to ARGB32.
  if (filters.empty()) return image;
  QImage src = image.convertToFormat(QImage::Format_ARGB32);  // straight alpha
  QImage out(src.size(), QImage::Format_ARGB32);
  const int w = src.width();
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    // Seeds the cache with the true result for pixel 0, so a row that starts with transparent
    // black is right without a special case. AddictiveRed, for one, turns 0 into 0x00320000.
    QRgb lastIn = 0, lastOut = applyColorMatrices(QRgb(0), filters);
    for (int x = 0; x < w; ++x) {
      // Neighbouring pixels often repeat (flat areas), and the result depends on the pixel alone.
      if (in[x] != lastIn) {
        lastIn = in[x];
        lastOut = applyColorMatrices(lastIn, filters);
      }
      o[x] = lastOut;
    }
  }
  return out;
}

}  // namespace pictavo
