#include "utils/image_bin.h"

#include <lzo/lzo1x.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

const QImage& asRgba(const QImage& in, QImage& holder) {
  if (in.format() == QImage::Format_RGBA8888) return in;
  holder = in.convertToFormat(QImage::Format_RGBA8888);
  return holder;
}

// Fixed three-colour table: black, white, red. Squared distance; ties keep the lower index.
inline int nearest3(const uchar* px) {
  const int r = px[0], g = px[1], b = px[2];
  const int dBlack = r * r + g * g + b * b;
  const int dWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
  const int dRed = (255 - r) * (255 - r) + g * g + b * b;
  int best = 0, bestD = dBlack;
  if (dWhite < bestD) best = 1, bestD = dWhite;
  if (dRed < bestD) best = 2;
  return best;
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
  uchar acc = 0;
  auto push = [&](bool on) {
    acc = uchar((acc << 1) | (on ? 1 : 0));
    if ((++bit & 7) == 0) bits[(bit >> 3) - 1] = acc, acc = 0;
  };
  for (int y = 0; y < h; ++y) {
    const uchar* row = img.constScanLine(y);
    for (int x = 0; x < w; ++x) push(nearest3(row + 4 * x) == target);
    for (int x = w; x < stride; ++x) push(true);
  }
  if (bit & 7) bits[bit >> 3] = uchar(acc << (8 - (bit & 7)));
}

QByteArray ImageBinUtil::color3ImgToBin(const QImage& image) {
  QImage holder;
  const QImage& img = asRgba(image, holder);
  const qsizetype plane = (qsizetype(img.width()) * img.height() + 7) / 8;
  QByteArray out(2 * plane, '\0');
  auto* bits = reinterpret_cast<uchar*>(out.data());
  convertArgbToBit(img, bits, img.width(), 0);
  convertArgbToBit(img, bits + plane, img.width(), 2);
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
      const int code = nearest7(row + 4 * x);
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
