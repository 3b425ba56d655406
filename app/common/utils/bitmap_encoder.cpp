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

QImage flattenLayers(const QList<QImage>& layers) {
  if (layers.isEmpty()) throw std::invalid_argument("no layers to flatten");
  QImage out = layers.first().convertToFormat(QImage::Format_RGBA8888);
  if (out.isNull()) throw std::invalid_argument("empty bottom layer");
  for (qsizetype i = 1; i < layers.size(); ++i) {
    const QImage layer = layers[i].convertToFormat(QImage::Format_RGBA8888);
    const int w = std::min(out.width(), layer.width());
    const int h = std::min(out.height(), layer.height());
    for (int y = 0; y < h; ++y) {
      uchar* d = out.scanLine(y);
      const uchar* s = layer.constScanLine(y);
      for (int x = 0; x < w; ++x) over(d + 4 * x, s + 4 * x);
    }
  }
  return out;
}

QImage rotateClockwise(const QImage& image, int degrees) {
  if (degrees % 90 != 0) throw std::invalid_argument("rotation must be a multiple of 90 degrees");
  const int turn = ((degrees / 90) % 4 + 4) % 4;
  const QImage src = image.convertToFormat(QImage::Format_RGBA8888);
  if (turn == 0) return src;
  const int w = src.width(), h = src.height();
  QImage dst(turn == 2 ? w : h, turn == 2 ? h : w, QImage::Format_RGBA8888);
  const int dw = dst.width(), dh = dst.height();
  const uchar* sbase = src.constBits();
  const qsizetype sbpl = src.bytesPerLine();
  for (int y = 0; y < dh; ++y) {
    auto* out = reinterpret_cast<quint32*>(dst.scanLine(y));
    for (int x = 0; x < dw; ++x) {
      int sx, sy;
      switch (turn) {
        case 1: sx = y, sy = h - 1 - x; break;          // 90
        case 2: sx = w - 1 - x, sy = h - 1 - y; break;  // 180
        default: sx = w - 1 - y, sy = x; break;         // 270: the design's top-right becomes top-left
      }
      out[x] = reinterpret_cast<const quint32*>(sbase + sy * sbpl)[sx];
    }
  }
  return dst;
}

QByteArray imgImagesToBin(const BitmapMessage& message) {
  const qsizetype count = message.colors.size();
  if (count != 3 && count != 7) return {};
  QImage picture = flattenLayers(message.image);
  if (message.rotation != 0) picture = rotateClockwise(picture, message.rotation);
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
