/*
 * Applies a step's colour matrices and blur to a picture. filteredImage paints the recoloured
 * picture over the plain one and hands the result to gaussianBlur, which runs a row pass and a
 * column pass for each box radius above 0, swinging between two buffers of equal stride.
 */
#include "pictavo/render/filtered_image.h"

#include <QPainter>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pictavo {

namespace {

// Box radii of three passes whose combination approximates a Gaussian of `sigma`.
std::vector<int> boxRadii(double sigma) {
  // For sigma 2 the ideal width is sqrt(17), about 4.12, so wl is 3 and wu 5; mIdeal is 1.5, m is
  // 2 and the radii are 1, 1, 2. Widths stay odd so that each box has a centre pixel.
  const int n = 3;
  const double wIdeal = std::sqrt(12 * sigma * sigma / n + 1);
  int wl = int(std::floor(wIdeal));
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4 * wl - 4);
  const int m = int(std::round(mIdeal));
  std::vector<int> radii;
  for (int i = 0; i < n; ++i) radii.push_back(((i < m ? wl : wu) - 1) / 2);
  return radii;
}

// One box pass along rows of `src` (w × h pixels of 4 bytes, `stride` bytes a row), edges clamped.
void boxRows(const uint8_t* src, uint8_t* dst, int w, int h, qsizetype stride, int r) {
  // Division by the window width as a fixed-point multiplication. With r = 1, three times 255 sums
  // to 765, and adding half before the shift gives 255 again although inv was rounded down.
  const uint64_t inv = (uint64_t(1) << 32) / uint64_t(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = src + y * stride;
    uint8_t* out = dst + y * stride;
    uint32_t acc[4];
    for (int c = 0; c < 4; ++c) {
      // The window at x = 0 covers r pixels left of the edge, all clamped to pixel 0, plus pixel 0
      // itself.
      acc[c] = uint32_t(r + 1) * in[c];
      for (int i = 1; i <= r; ++i) acc[c] += in[std::min(i, w - 1) * 4 + c];
    }
    for (int x = 0; x < w; ++x) {
      const int add = std::min(x + r + 1, w - 1) * 4, sub = std::max(x - r, 0) * 4;
      for (int c = 0; c < 4; ++c) {
        out[x * 4 + c] = uint8_t((acc[c] * inv + (uint64_t(1) << 31)) >> 32);
        acc[c] += in[add + c];
        acc[c] -= in[sub + c];
      }
    }
  }
}

// One box pass down the columns, row by row (the running sums of a whole row at once).
void boxColumns(const uint8_t* src, uint8_t* dst, int w, int h, qsizetype stride, int r) {
  const uint64_t inv = (uint64_t(1) << 32) / uint64_t(2 * r + 1);
  const int n = w * 4;
  std::vector<uint32_t> acc(static_cast<size_t>(n));
  const auto row = [&](int y) { return src + std::clamp(y, 0, h - 1) * stride; };
  for (int i = 0; i < n; ++i) acc[i] = uint32_t(r + 1) * row(0)[i];
  for (int k = 1; k <= r; ++k) {
    const uint8_t* rr = row(k);
    for (int i = 0; i < n; ++i) acc[i] += rr[i];
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* out = dst + y * stride;
    const uint8_t* add = row(y + r + 1);
    const uint8_t* sub = row(y - r);
    for (int i = 0; i < n; ++i) {
      out[i] = uint8_t((acc[i] * inv + (uint64_t(1) << 31)) >> 32);
      acc[i] += add[i];
      acc[i] -= sub[i];
    }
  }
}

}  // namespace

QImage gaussianBlur(const QImage& picture, double sigma) {
  if (sigma < 0.35 || picture.isNull()) return picture;  // below a quarter pixel nothing shows
  QImage a = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A picture already in this format comes back sharing the caller's pixels, and the passes write
  // into `a`.
  a.detach();
  QImage b(a.size(), a.format());
  const int w = a.width(), h = a.height();
  const qsizetype stride = a.bytesPerLine();
  for (int r : boxRadii(sigma)) {
    // At sigma 0.6 the radii are 0, 0, 1; a box of one pixel changes nothing.
    if (r <= 0) continue;
    boxRows(a.constBits(), b.bits(), w, h, stride, r);
    boxColumns(b.constBits(), a.bits(), w, h, stride, r);
  }
  return a;
}

QImage filteredImage(const QImage& picture, const ColorFilters& filters, double blurSigma) {
  QImage out = picture;
  if (!filters.empty()) {
    out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.drawImage(0, 0, applyColorMatrices(picture, filters));
  }
  return gaussianBlur(out, blurSigma);
}

}  // namespace pictavo
