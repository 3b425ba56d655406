#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

namespace qrcodegen {
class QrCode;
}

// A text's QR symbol (byte mode of its UTF-8, level H, smallest version) as a square RGBA picture for a
// QR-code layer: dark modules opaque in the module colour, light modules and the margin transparent.
class QRImage {
 public:
  QRImage(QString content, int side, QRgb moduleColor)
      : content_(std::move(content)), side_(side), moduleColor_(moduleColor) {}

  // side x side pixels, Format_RGBA8888. Content that no version-40 symbol holds throws
  // qrcodegen::data_too_long (a std::length_error); a picture that cannot be allocated std::bad_alloc.
  QImage generate() const;
  // The part of that picture inside `window` (clipped to the symbol's square; null when nothing is left):
  // a layer needs only what lands on its canvas, however large the symbol.
  QImage generate(const QRect& window) const;

  // The unscaled canvas of `symbol` for a requested side: (n + 2) x m pixels square, m = moduleSize.
  static QImage drawCanvas(const qrcodegen::QrCode& symbol, int side, QRgb moduleColor);

  // The module size in canvas pixels for a symbol of n modules: floor(side / n) + 2.
  static int moduleSize(int side, int n) { return side / n + 2; }

 private:
  QString content_;
  int side_;
  QRgb moduleColor_;  // alpha is dropped: modules are drawn opaque
};
