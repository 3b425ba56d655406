#include "utils/ditherer.h"

#include <algorithm>
#include <cstdlib>

namespace {

inline int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Adds the error share to one neighbour, clamping at once as the panel preview expects.
inline void spread(uchar* px, int dr, int dg, int db) {
  px[0] = uchar(clampByte(px[0] + dr));
  px[1] = uchar(clampByte(px[1] + dg));
  px[2] = uchar(clampByte(px[2] + db));
  px[3] = 255;
}

// `<` and not `<=`: a tie moves the best to the later entry.
inline int closestIndex(const VectorRGB* pal, int n, int r, int g, int b) {
  int best = 0;
  int bestD = std::abs(r - pal[0].r) + std::abs(g - pal[0].g) + std::abs(b - pal[0].b);
  for (int i = 1; i < n; ++i) {
    const int d = std::abs(r - pal[i].r) + std::abs(g - pal[i].g) + std::abs(b - pal[i].b);
    if (!(bestD < d)) {
      best = i;
      bestD = d;
    }
  }
  return best;
}

}  // namespace

VectorRGB VectorRGB::clip() const { return {clampByte(r), clampByte(g), clampByte(b)}; }

int VectorRGB::fastDifferenceTo(const VectorRGB& o) const {
  return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
}

QString VectorRGB::toString() const { return QStringLiteral("r: %1, g: %2, b: %3").arg(r).arg(g).arg(b); }

ColorPalette::ColorPalette(const QList<QRgb>& colors) {
  entries_.reserve(colors.size());
  for (QRgb c : colors) entries_ << VectorRGB::fromColor(c);
}

VectorRGB ColorPalette::getClosestMatch(const VectorRGB& c) const {
  if (entries_.isEmpty()) return c;
  return entries_[closestIndex(entries_.constData(), int(entries_.size()), c.r, c.g, c.b)];
}

void Ditherer::dither(QImage& image) const {
  const QList<VectorRGB>& pal = palette_.entries();
  if (pal.isEmpty() || image.isNull()) return;
  if (image.format() != QImage::Format_RGBA8888) image = image.convertToFormat(QImage::Format_RGBA8888);
  const int w = image.width();
  const int h = image.height();
  const qsizetype bpl = image.bytesPerLine();
  uchar* base = image.bits();
  const VectorRGB* p = pal.constData();
  const int n = int(pal.size());

  for (int y = 0; y < h; ++y) {
    uchar* row = base + y * bpl;
    uchar* below = y + 1 < h ? row + bpl : nullptr;
    for (int x = 0; x < w; ++x) {
      uchar* px = row + 4 * x;
      const int r = px[0], g = px[1], b = px[2];
      const VectorRGB& q = p[closestIndex(p, n, r, g, b)];
      px[0] = uchar(q.r);
      px[1] = uchar(q.g);
      px[2] = uchar(q.b);
      px[3] = 255;
      const int er = r - q.r, eg = g - q.g, eb = b - q.b;
      if ((er | eg | eb) == 0) continue;
      // Integer division truncates toward zero, exactly as e * weight truncated.
      const bool right = x + 1 < w;
      if (right) spread(px + 4, er * 7 / 16, eg * 7 / 16, eb * 7 / 16);
      if (below) {
        uchar* bx = below + 4 * x;
        if (right) spread(bx + 4, er / 16, eg / 16, eb / 16);
        spread(bx, er * 3 / 16, eg * 3 / 16, eb * 3 / 16);
        if (x > 0) spread(bx - 4, er * 5 / 16, eg * 5 / 16, eb * 5 / 16);
      }
    }
  }
}

QImage& DithererUtil::imgImage(QImage& image, const QList<QRgb>& colors) {
  Ditherer(ColorPalette(colors)).dither(image);
  return image;
}
