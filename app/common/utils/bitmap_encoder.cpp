#include "utils/bitmap_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstring>
#include <algorithm>
#include <stdexcept>

#include "utils/ditherer.h"
#include "utils/image_bin.h"

namespace {

// Straight-alpha source-over of one pixel, rounded to the nearest byte.
inline void over(uchar* d, const uchar* s) {
  const int sa = s[3];
  if (sa == 0) return;
  if (sa == 255) {
    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
    return;
  }
  const int da = d[3];
  const int keep = da * (255 - sa);      // destination weight, scaled by 255
  const int outA = sa * 255 + keep;      // result alpha, scaled by 255
  const int half = outA / 2;
  for (int c = 0; c < 3; ++c) d[c] = uchar((s[c] * sa * 255 + d[c] * keep + half) / outA);
  d[3] = uchar((outA + 127) / 255);
}

QByteArray encodePng(const QImage& image, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(quality);
  if (!writer.write(image) || bytes.isEmpty()) throw std::runtime_error("PNG encoding failed");
  return bytes;
}

// A dithered picture holds only palette colours at alpha 255: as a palette PNG it decodes to the same
// pixels at a quarter of the data, which is what makes the preview cheap to encode.
QImage toIndexed(const QImage& dithered, const QList<QRgb>& colors) {
  QList<QRgb> table;
  quint32 keys[8] = {};  // the colours as RGBA8888 words, in memory order
  const int n = int(std::min<qsizetype>(colors.size(), 8));
  for (int i = 0; i < n; ++i) {
    const QRgb c = colors[i];
    table << (c | 0xFF000000u);
    keys[i] = quint32(qRed(c)) | quint32(qGreen(c)) << 8 | quint32(qBlue(c)) << 16 | 0xFF000000u;
  }
  QImage out(dithered.size(), QImage::Format_Indexed8);
  out.setColorTable(table);
  for (int y = 0; y < dithered.height(); ++y) {
    const uchar* src = dithered.constScanLine(y);
    uchar* dst = out.scanLine(y);
    for (int x = 0; x < dithered.width(); ++x) {
      quint32 v;
      std::memcpy(&v, src + 4 * x, 4);
      int index = 0;
      for (int i = 1; i < n; ++i) index = keys[i] == v ? i : index;
      dst[x] = uchar(index);
    }
  }
  return out;
}

}  // namespace

namespace {

// `out` is reused when it already has the size and format, so a worker keeps its buffers between jobs.
void prepare(QImage& out, QSize size) {
  if (out.size() != size || out.format() != QImage::Format_RGBA8888 || !out.isDetached())
    out = QImage(size, QImage::Format_RGBA8888);
}

void flattenInto(const QList<QImage>& layers, QImage& out) {
  if (layers.isEmpty()) throw std::invalid_argument("no layers to flatten");
  const QImage bottom = layers.first().convertToFormat(QImage::Format_RGBA8888);
  if (bottom.isNull()) throw std::invalid_argument("empty bottom layer");
  prepare(out, bottom.size());
  const qsizetype rowBytes = 4 * qsizetype(bottom.width());
  for (int y = 0; y < bottom.height(); ++y) std::memcpy(out.scanLine(y), bottom.constScanLine(y), size_t(rowBytes));
  for (qsizetype i = 1; i < layers.size(); ++i) compositeOnto(out, layers[i]);
}

// Clockwise by `turn` quarter turns (1, 2 or 3) from `src` (8-bit RGBA) into `dst`.
void rotateInto(const QImage& src, int turn, QImage& dst) {
  const int w = src.width(), h = src.height();
  prepare(dst, turn == 2 ? QSize(w, h) : QSize(h, w));
  const int dw = dst.width(), dh = dst.height();
  const uchar* sbase = src.constBits();
  const qsizetype sbpl = src.bytesPerLine();
  uchar* dbase = dst.bits();
  const qsizetype dbpl = dst.bytesPerLine();
  auto pixel = [&](int sx, int sy) {
    quint32 v;
    std::memcpy(&v, sbase + sy * sbpl + 4 * qsizetype(sx), 4);
    return v;
  };
  // Strips of 16 output rows read the source in short runs, which keeps the column walk in cache.
  constexpr int kStrip = 16;
  for (int y0 = 0; y0 < dh; y0 += kStrip) {
    const int y1 = std::min(dh, y0 + kStrip);
    for (int x = 0; x < dw; ++x)
      for (int y = y0; y < y1; ++y) {
        quint32 v;
        if (turn == 1)
          v = pixel(y, h - 1 - x);  // 90
        else if (turn == 2)
          v = pixel(w - 1 - x, h - 1 - y);
        else
          v = pixel(w - 1 - y, x);  // 270: the design's top-right becomes top-left
        std::memcpy(dbase + y * dbpl + 4 * qsizetype(x), &v, 4);
      }
  }
}

int quarterTurns(int degrees) {
  if (degrees % 90 != 0) throw std::invalid_argument("rotation must be a multiple of 90 degrees");
  return ((degrees / 90) % 4 + 4) % 4;
}

}  // namespace

void compositeOnto(QImage& below, const QImage& layer) {
  if (below.format() != QImage::Format_RGBA8888) below = below.convertToFormat(QImage::Format_RGBA8888);
  const QImage top = layer.convertToFormat(QImage::Format_RGBA8888);
  const int w = std::min(below.width(), top.width());
  const int h = std::min(below.height(), top.height());
  // A layer is mostly clear: two pixels whose alpha bytes are both zero are passed over at once.
  static const quint64 alphas = [] {
    const uchar bytes[8] = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
    quint64 m;
    std::memcpy(&m, bytes, sizeof m);
    return m;
  }();
  for (int y = 0; y < h; ++y) {
    uchar* d = below.scanLine(y);
    const uchar* s = top.constScanLine(y);
    int x = 0;
    for (; x + 1 < w; x += 2) {
      quint64 two;
      std::memcpy(&two, s + 4 * x, sizeof two);
      if ((two & alphas) == 0) continue;
      over(d + 4 * x, s + 4 * x);
      over(d + 4 * x + 4, s + 4 * x + 4);
    }
    for (; x < w; ++x) over(d + 4 * x, s + 4 * x);
  }
}

QImage flattenLayers(const QList<QImage>& layers) {
  QImage out;
  flattenInto(layers, out);
  return out;
}

QImage rotateClockwise(const QImage& image, int degrees) {
  const int turn = quarterTurns(degrees);
  const QImage src = image.convertToFormat(QImage::Format_RGBA8888);
  if (turn == 0) return src;
  QImage dst;
  rotateInto(src, turn, dst);
  return dst;
}

QByteArray imgImagesToBin(const BitmapMessage& message) {
  const qsizetype count = message.colors.size();
  if (count != 3 && count != 7) return {};
  // Scratch rasters of this worker: nothing of them leaves the call.
  thread_local QImage flat, turned;
  flattenInto(message.image, flat);
  const int turn = quarterTurns(message.rotation);
  if (turn != 0) rotateInto(flat, turn, turned);
  QImage& picture = turn != 0 ? turned : flat;
  DithererUtil::imgImage(picture, message.colors);
  const QByteArray packed =
      count == 3 ? ImageBinUtil::color3ImgToBin(picture) : ImageBinUtil::color7ImgToBin(picture);
  return ImageBinUtil::bytesCompress(packed);
}

QByteArray imgImagesDithererToUint8List(const BitmapMessage& message) {
  QImage picture = flattenLayers(message.image);
  const qsizetype count = message.colors.size();
  if (count != 3 && count != 7) return encodePng(picture);
  DithererUtil::imgImage(picture, message.colors);
  return encodePng(toIndexed(picture, message.colors), 80);  // zlib level 1: previews are transient
}
