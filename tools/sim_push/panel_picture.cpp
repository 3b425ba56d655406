/*
 * Unpacks the bitmap pixel by pixel into an image in the panel's own orientation, then turns it
 * back by the type's rotation.
 */
#include "panel_picture.h"

#include "utils/bitmap_encoder.h"

namespace {

constexpr QRgb kSeven[] = {0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000, 0xFFFFFF00, 0xFFFFA500};

}  // namespace

QImage panelPicture(const QByteArray& bitmap, DeviceType type) {
  const bool turned = type.rotation() % 180 != 0;
  const int w = turned ? type.height() : type.width();
  const int h = turned ? type.width() : type.height();
  const qsizetype n = qsizetype(w) * h;
  const auto* b = reinterpret_cast<const uchar*>(bitmap.constData());
  QImage panel(w, h, QImage::Format_ARGB32);
  if (type.colors().size() == 3) {
    // Two one-bit planes, black first, then red; black wins where both bits are set.
    if (bitmap.size() != 2 * n / 8) return {};
    for (qsizetype i = 0; i < n; ++i) {
      const bool black = b[i / 8] & (0x80 >> (i % 8));
      const bool red = b[n / 8 + i / 8] & (0x80 >> (i % 8));
      panel.setPixel(int(i % w), int(i / w), black ? 0xFF000000 : red ? 0xFFFF0000 : 0xFFFFFFFF);
    }
  } else {
    if (bitmap.size() != n / 2) return {};
    for (qsizetype i = 0; i < n; ++i) {
      // Even pixels sit in the high half: byte 0x25 gives codes 2 and 5. Codes from 7 up show
      // white.
      const int code = (i % 2 == 0 ? b[i / 2] >> 4 : b[i / 2]) & 0x0F;
      panel.setPixel(int(i % w), int(i / w), code < 7 ? kSeven[code] : 0xFFFFFFFF);
    }
  }
  return rotateClockwise(panel, (360 - type.rotation()) % 360);
}
