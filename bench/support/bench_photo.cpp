/*
 * Builds a synthetic picture and its JPEG encoding on first use and keeps each in a function-local
 * static; the encoder calls the picture's function, so either may be asked for first.
 */
#include "bench_photo.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <random>

namespace bench {

const QImage& photo() {
  static const QImage img = [] {
    QImage i(4000, 3000, QImage::Format_RGB32);
    std::mt19937 rng(7);
    std::normal_distribution<double> grain(0, 5);
    for (int y = 0; y < i.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(i.scanLine(y));
      for (int x = 0; x < i.width(); ++x) {
        const double light = 0.5 + 0.5 * std::sin(x * 0.0015) * std::cos(y * 0.002);
        const double tex = 30 * std::sin(x * 0.05 + std::sin(y * 0.03) * 3);
        const auto c = [&](double v) { return std::clamp(int(v + grain(rng)), 0, 255); };
        // With light 1 and tex 30 the values before grain are 230, 205 and 90; with light 0 and
        // tex -30 red is -30, which the clamp lifts to 0.
        row[x] = qRgb(c(200 * light + tex), c(150 * light + tex * 0.5 + 40), c(90 + 100 * (1 - light)));
      }
    }
    return i;
  }();
  return img;
}

const QByteArray& photoJpeg() {
  static const QByteArray bytes = [] {
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    photo().save(&b, "JPEG", 90);
    return out;
  }();
  return bytes;
}

}  // namespace bench
