#include "utils/ditherer.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstdlib>
#include <cstring>

namespace {

inline int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// An entry replaces the best unless the best is strictly nearer: ties go to the later entry.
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

namespace {

// The plain walk, for any palette: row by row, left to right, every share added and clamped in place.
void ditherPlain(uchar* base, qsizetype bpl, int w, int h, const VectorRGB* pal, int n) {
  auto spread = [](uchar* px, int dr, int dg, int db) {
    px[0] = uchar(clampByte(px[0] + dr));
    px[1] = uchar(clampByte(px[1] + dg));
    px[2] = uchar(clampByte(px[2] + db));
    px[3] = 255;
  };
  for (int y = 0; y < h; ++y) {
    uchar* row = base + y * bpl;
    uchar* below = y + 1 < h ? row + bpl : nullptr;
    for (int x = 0; x < w; ++x) {
      uchar* px = row + 4 * x;
      const int r = px[0], g = px[1], b = px[2];
      const VectorRGB& q = pal[closestIndex(pal, n, r, g, b)];
      px[0] = uchar(q.r), px[1] = uchar(q.g), px[2] = uchar(q.b), px[3] = 255;
      const int er = r - q.r, eg = g - q.g, eb = b - q.b;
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

#ifdef __SSE2__
// The same walk for the panel palettes (3 or 7 entries), in 16-bit lanes: a pixel is (r, g, b, 0) in the
// low half of a register. Distances come from SAD over the bytes of those lanes (the high bytes are 0),
// two palette entries a SAD; every neighbour keeps its running value in a register until it is complete.
template <int N>
class FastWalk {
 public:
  FastWalk(const VectorRGB* pal) {
    for (int i = 0; i < N; ++i) {
      colour_[i] = _mm_set_epi16(0, short(pal[i].b), short(pal[i].g), short(pal[i].r), 0, short(pal[i].b),
                                 short(pal[i].g), short(pal[i].r));
      packed_[i] = quint32(pal[i].r) | quint32(pal[i].g) << 8 | quint32(pal[i].b) << 16 | 0xFF000000u;
    }
    for (int i = 0; i < kPairs; ++i) {
      const VectorRGB& a = pal[2 * i];
      const VectorRGB& b = pal[std::min(2 * i + 1, N - 1)];
      pairs_[i] = _mm_set_epi16(0, short(b.b), short(b.g), short(b.r), 0, short(a.b), short(a.g), short(a.r));
    }
  }

  // Rows go in pairs, the second two pixels behind the first: by then every pixel it reads has all its
  // shares from above, so the result equals the plain walk while two independent chains run.
  void run(uchar* base, qsizetype bpl, int w, int h) const {
    int y = 0;
    for (; y + 1 < h; y += 2) {
      uchar* upper = base + y * bpl;
      uchar* lower = upper + bpl;
      Row a(upper, lower, w), b(lower, y + 2 < h ? lower + bpl : nullptr, w);
      a.begin();
      for (int x = 0; x < w + 2; ++x) {
        if (x < w) {
          step(a);
          if (x == w - 1) a.finish();
        }
        if (x >= 2) {
          if (x == 2) b.begin();
          step(b);
        }
      }
      b.finish();
    }
    if (y < h) {
      Row last(base + y * bpl, nullptr, w);
      last.begin();
      for (int x = 0; x < w; ++x) step(last);
    }
  }

 private:
  static constexpr int kPairs = (N + 1) / 2;

  static __m128i load(const uchar* p) {
    quint32 bytes;
    std::memcpy(&bytes, p, 4);
    const __m128i v = _mm_cvtsi32_si128(int(bytes & 0x00FFFFFFu));
    return _mm_unpacklo_epi8(v, _mm_setzero_si128());
  }
  static void store(uchar* p, __m128i v) {
    const quint32 bytes = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) | 0xFF000000u;
    std::memcpy(p, &bytes, 4);
  }
  static __m128i clamp(__m128i v) {
    return _mm_min_epi16(_mm_max_epi16(v, _mm_setzero_si128()), _mm_set1_epi16(255));
  }
  // e * weight / 16 truncated toward zero, per lane.
  static __m128i share(__m128i e, __m128i weights) {
    const __m128i p = _mm_mullo_epi16(e, weights);
    return _mm_srai_epi16(_mm_add_epi16(p, _mm_and_si128(_mm_srai_epi16(p, 15), _mm_set1_epi16(15))), 4);
  }

  struct Row {
    uchar* row;
    uchar* below;
    int w;
    int x = 0;
    __m128i cur{}, bl{}, bc{}, br{};
    Row(uchar* r, uchar* b, int width) : row(r), below(b), w(width) {}
    void begin() {
      cur = load(row);
      if (below) bc = load(below), br = w > 1 ? load(below + 4) : _mm_setzero_si128();
    }
    void finish() {
      if (below) store(below + 4 * (w - 1), bl);
    }
  };

  // `dup` holds the pixel in both halves.
  [[gnu::always_inline]] int nearest(__m128i dup) const {
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < kPairs; ++i) {
      const __m128i d = _mm_sad_epu8(dup, pairs_[i]);
      const int d0 = _mm_cvtsi128_si32(d);
      if (d0 <= bestD) best = 2 * i, bestD = d0;  // ties go to the later entry
      if (2 * i + 1 < N) {
        const int d1 = _mm_extract_epi16(d, 4);
        if (d1 <= bestD) best = 2 * i + 1, bestD = d1;
      }
    }
    return best;
  }

  [[gnu::always_inline]] void step(Row& r) const {
    const int x = r.x;
    const __m128i dup = _mm_unpacklo_epi64(r.cur, r.cur);
    const int qi = nearest(dup);
    std::memcpy(r.row + 4 * x, &packed_[qi], 4);
    // Low half: the share for the right (7) / below-right (1) or below (3) / below-left (5) pixel.
    const __m128i e = _mm_sub_epi16(dup, colour_[qi]);
    const __m128i s71 = share(e, _mm_set_epi16(0, 1, 1, 1, 0, 7, 7, 7));
    const __m128i s35 = share(e, _mm_set_epi16(0, 5, 5, 5, 0, 3, 3, 3));
    const bool right = x + 1 < r.w;
    if (right) r.cur = clamp(_mm_add_epi16(load(r.row + 4 * x + 4), s71));
    if (r.below) {
      if (right) r.br = clamp(_mm_add_epi16(r.br, _mm_unpackhi_epi64(s71, s71)));
      r.bc = clamp(_mm_add_epi16(r.bc, s35));
      if (x > 0) {
        r.bl = clamp(_mm_add_epi16(r.bl, _mm_unpackhi_epi64(s35, s35)));
        store(r.below + 4 * (x - 1), r.bl);
      }
      r.bl = r.bc;
      r.bc = r.br;
      if (x + 2 < r.w) r.br = load(r.below + 4 * (x + 2));
    }
    r.x = x + 1;
  }

  __m128i colour_[N];
  __m128i pairs_[kPairs];
  quint32 packed_[N];
};
#endif

}  // namespace

void Ditherer::dither(QImage& image) const {
  const QList<VectorRGB>& pal = palette_.entries();
  if (pal.isEmpty() || image.isNull()) return;
  if (image.format() != QImage::Format_RGBA8888) image = image.convertToFormat(QImage::Format_RGBA8888);
  const int w = image.width(), h = image.height();
  uchar* base = image.bits();
  const qsizetype bpl = image.bytesPerLine();
#ifdef __SSE2__
  if (pal.size() == 3) return FastWalk<3>(pal.constData()).run(base, bpl, w, h);
  if (pal.size() == 7) return FastWalk<7>(pal.constData()).run(base, bpl, w, h);
#endif
  ditherPlain(base, bpl, w, h, pal.constData(), int(pal.size()));
}

QImage& DithererUtil::imgImage(QImage& image, const QList<QRgb>& colors) {
  Ditherer(ColorPalette(colors)).dither(image);
  return image;
}
