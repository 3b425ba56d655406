#include "utils/panel_picture.h"

namespace {

// Where the panel's pixel (px, py) lies in the design, for a design turned clockwise by `rotation`
// onto the panel (the encoder's rotation).
inline QPoint designPoint(int px, int py, int rotation, int designW, int designH) {
  switch (rotation) {
    case 90: return {py, designH - 1 - px};
    case 180: return {designW - 1 - px, designH - 1 - py};
    case 270: return {designW - 1 - py, px};
    default: return {px, py};
  }
}

}  // namespace

QImage panelPicture(const QByteArray& bitmap, DeviceType type) {
  const int rotation = ((type.rotation() % 360) + 360) % 360;
  const int dw = type.width(), dh = type.height();
  const bool turned = rotation % 180 != 0;
  const int pw = turned ? dh : dw;  // the panel's own orientation
  const qsizetype n = qsizetype(dw) * dh;
  const QList<QRgb> colors = type.colorValues();
  const auto* b = reinterpret_cast<const uchar*>(bitmap.constData());

  QImage design(dw, dh, QImage::Format_Indexed8);
  design.setColorTable(colors);
  auto put = [&](qsizetype i, int index) {
    const QPoint d = designPoint(int(i % pw), int(i / pw), rotation, dw, dh);
    design.scanLine(d.y())[d.x()] = uchar(index);
  };
  if (colors.size() == 3) {
    // Black plane, then red plane; a pixel in neither is white.
    const qsizetype plane = (n + 7) / 8;
    if (bitmap.size() != 2 * plane) return {};
    for (qsizetype i = 0; i < n; ++i) {
      const uchar bit = uchar(0x80 >> (i % 8));
      put(i, (b[i / 8] & bit) ? 0 : (b[plane + i / 8] & bit) ? 2 : 1);
    }
  } else if (colors.size() == 7) {
    // Colour codes, two pixels a byte, the first in the high nibble; a code no panel colour has shows white.
    if (bitmap.size() != (n + 1) / 2) return {};
    for (qsizetype i = 0; i < n; ++i) {
      const int code = (i % 2 == 0 ? b[i / 2] >> 4 : b[i / 2]) & 0x0F;
      put(i, code < 7 ? code : 1);
    }
  } else {
    return {};
  }
  return design;
}
