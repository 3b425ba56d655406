/*
 * Turns literal rows of colours into small RGBA pictures and flattens pictures back into a
 * row-by-row colour list, so tests can compare whole images by value.
 */
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <initializer_list>

// Builds small pictures row by row from ARGB values (straight alpha).
inline QImage imageFromRows(std::initializer_list<std::initializer_list<QRgb>> rows) {
  const int h = int(rows.size());
  // The first row fixes the width, so there must be one; a shorter later row would leave its last
  // pixels uninitialised.
  const int w = int(rows.begin()->size());
  QImage img(w, h, QImage::Format_RGBA8888);
  int y = 0;
  for (const auto& row : rows) {
    int x = 0;
    for (QRgb c : row) img.setPixelColor(x++, y, QColor::fromRgba(c));
    ++y;
  }
  return img;
}

inline QList<QRgb> pixelsOf(const QImage& img) {
  QList<QRgb> out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) out << img.pixelColor(x, y).rgba();
  return out;
}

inline constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
                      kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00, kOrange = 0xFFFFA500;
