#include "utils/image_bin.h"

#include <lzo/lzo1x.h>

#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <memory>
#include <stdexcept>

namespace {

const QImage& asRgba(const QImage& in, QImage& holder) {
  if (in.format() == QImage::Format_RGBA8888) return in;
  holder = in.convertToFormat(QImage::Format_RGBA8888);
  return holder;
}

// Fixed three-colour table: black, white, red; nearest by squared distance, ties keep the lower index.
// Expanded, the comparisons reduce to exact integer tests: white beats black when r + g + b > 382.5,
// red beats black when r > 127.5, and red beats white when g + b < 255 (at g + b == 255 they tie).
inline int nearest3(const uchar* px) {
  const int r = px[0], g = px[1], b = px[2];
  const bool white = r + g + b >= 383;
  const bool red = white ? g + b < 255 : r >= 128;
  return red ? 2 : int(white);
}

// Fixed seven-colour codes: black, white, green, blue, red, yellow, orange.
constexpr int kSeven[7][3] = {{0, 0, 0},   {255, 255, 255}, {0, 255, 0},  {0, 0, 255},
                              {255, 0, 0}, {255, 255, 0},   {255, 165, 0}};

inline int nearest7(const uchar* px) {
  const int r = px[0], g = px[1], b = px[2];
  int best = 0, bestD = 1 << 30;
  for (int i = 0; i < 7; ++i) {
    const int d = std::abs(r - kSeven[i][0]) + std::abs(g - kSeven[i][1]) + std::abs(b - kSeven[i][2]);
    if (d < bestD) best = i, bestD = d;
  }
  return best;
}

// A dithered picture holds only the table's own colours: match those exactly (branch-free), and search
// only for anything else.
inline int code7(const uchar* px) {
  static constexpr quint32 kKeys[7] = {0x000000, 0xFFFFFF, 0x00FF00, 0xFF0000, 0x0000FF, 0x00FFFF, 0x00A5FF};
  quint32 v;
  std::memcpy(&v, px, 4);
  v &= 0x00FFFFFFu;  // RGBA8888 in memory: red is the low byte
  int code = -1;
  for (int i = 0; i < 7; ++i) code = v == kKeys[i] ? i : code;
  return code >= 0 ? code : nearest7(px);
}

// Eight pixels at once: the black and the red bits, the first pixel in the MSB.
inline void nearest3x8(const uchar* px, unsigned& blackBits, unsigned& redBits) {
#ifdef __SSE2__
  const __m128i byte = _mm_set1_epi32(0xFF);
  unsigned k = 0, r = 0;
  for (int half = 0; half < 2; ++half) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * half));
    const __m128i red = _mm_and_si128(v, byte);
    const __m128i gb = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(v, 8), byte),
                                     _mm_and_si128(_mm_srli_epi32(v, 16), byte));
    const __m128i white = _mm_cmpgt_epi32(_mm_add_epi32(red, gb), _mm_set1_epi32(382));
    const __m128i redWins = _mm_or_si128(_mm_and_si128(white, _mm_cmplt_epi32(gb, _mm_set1_epi32(255))),
                                         _mm_andnot_si128(white, _mm_cmpgt_epi32(red, _mm_set1_epi32(127))));
    const __m128i isBlack = _mm_andnot_si128(_mm_or_si128(white, redWins), _mm_set1_epi32(-1));
    // movemask puts the first pixel in bit 0; the panel wants it first in the MSB.
    static constexpr uchar kReverse4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    k = (k << 4) | kReverse4[_mm_movemask_ps(_mm_castsi128_ps(isBlack))];
    r = (r << 4) | kReverse4[_mm_movemask_ps(_mm_castsi128_ps(redWins))];
  }
  blackBits = k;
  redBits = r;
#else
  unsigned k = 0, r = 0;
  for (int j = 0; j < 8; ++j) {
    const int c = nearest3(px + 4 * j);
    k = (k << 1) | unsigned(c == 0);
    r = (r << 1) | unsigned(c == 2);
  }
  blackBits = k;
  redBits = r;
#endif
}

void ensureLzo() {
  static const int status = lzo_init();
  if (status != LZO_E_OK) throw std::runtime_error("lzo_init failed");
}

}  // namespace

void ImageBinUtil::convertArgbToBit(const QImage& image, uchar* bits, int stride, int target) {
  QImage holder;
  const QImage& img = asRgba(image, holder);
  const int w = img.width(), h = img.height();
  qsizetype bit = 0;
  unsigned acc = 0;
  for (int y = 0; y < h; ++y) {
    const uchar* row = img.constScanLine(y);
    for (int x = 0; x < stride; ++x) {
      acc = (acc << 1) | unsigned(x >= w || nearest3(row + 4 * x) == target);
      if ((++bit & 7) == 0) bits[(bit >> 3) - 1] = uchar(acc), acc = 0;
    }
  }
  if (bit & 7) bits[bit >> 3] = uchar(acc << (8 - (bit & 7)));
}

QByteArray ImageBinUtil::color3ImgToBin(const QImage& image) {
  QImage holder;
  const QImage& img = asRgba(image, holder);
  const qsizetype n = qsizetype(img.width()) * img.height();
  const qsizetype plane = (n + 7) / 8;
  QByteArray out(2 * plane, '\0');
  auto* black = reinterpret_cast<uchar*>(out.data());
  auto* red = black + plane;
  if (img.bytesPerLine() != 4 * qsizetype(img.width()) || n % 8 != 0) {
    convertArgbToBit(img, black, img.width(), 0);
    convertArgbToBit(img, red, img.width(), 2);
    return out;
  }
  // Rows are contiguous: both planes in one pass, eight pixels a byte.
  const uchar* px = img.constBits();
  for (qsizetype i = 0; i < plane; ++i, px += 32) {
    unsigned k, r;
    nearest3x8(px, k, r);
    black[i] = uchar(k);
    red[i] = uchar(r);
  }
  return out;
}

QByteArray ImageBinUtil::color7ImgToBin(const QImage& image) {
  QImage holder;
  const QImage& img = asRgba(image, holder);
  const int w = img.width(), h = img.height();
  QByteArray out((qsizetype(w) * h + 1) / 2, '\0');
  auto* dst = reinterpret_cast<uchar*>(out.data());
  qsizetype k = 0;
  for (int y = 0; y < h; ++y) {
    const uchar* row = img.constScanLine(y);
    for (int x = 0; x < w; ++x, ++k) {
      const int code = code7(row + 4 * x);
      if (k & 1)
        dst[k >> 1] |= uchar(code);
      else
        dst[k >> 1] = uchar(code << 4);
    }
  }
  return out;
}

QByteArray ImageBinUtil::bytesCompress(const QByteArray& input) {
  ensureLzo();
  const qsizetype total = input.size();
  if (total >= (1 << 24)) throw std::length_error("bitmap too large for the bin header");
  // Worst case of LZO1X for one block: n + n / 16 + 64 + 3, well inside the 2-byte length.
  constexpr qsizetype kScratch = kBlockSize + kBlockSize / 16 + 64 + 3;
  const auto workMemory = std::make_unique<unsigned char[]>(LZO1X_1_MEM_COMPRESS);
  unsigned char scratch[kScratch];

  QByteArray out;
  out.reserve(3 + total / 2);
  out.append(char((total >> 16) & 0xFF)).append(char((total >> 8) & 0xFF)).append(char(total & 0xFF));
  const auto* src = reinterpret_cast<const unsigned char*>(input.constData());
  for (qsizetype off = 0; off < total; off += kBlockSize) {
    const qsizetype len = std::min<qsizetype>(kBlockSize, total - off);
    lzo_uint outLen = 0;
    // lzo1x_1_compress clears its dictionary on every call, so each block stands alone.
    if (lzo1x_1_compress(src + off, lzo_uint(len), scratch, &outLen, workMemory.get()) != LZO_E_OK)
      throw std::runtime_error("LZO compression failed");
    out.append(char((outLen >> 8) & 0xFF)).append(char(outLen & 0xFF));
    out.append(reinterpret_cast<const char*>(scratch), qsizetype(outLen));
  }
  return out;
}
