#pragma once

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>

namespace pictavo {

// Tells a long encoding whether its task was cancelled; asked at fixed intervals.
using CancelCheck = std::function<bool()>;

// Baseline sequential JPEG (T.81): three components at 1 × 1 sampling, the example tables of
// Annex K, floating-point AAN DCT. It can be cancelled: after every block row whose top is a
// multiple of 24 pixel rows it asks `cancelled` and stops with std::runtime_error "Kill encode jpg".
class JpegHealthyEncoder {
 public:
  JpegHealthyEncoder();  // quality 100
  void setQuality(int quality);
  int quality() const { return quality_; }

  // Throws std::invalid_argument for a picture without pixels or with a side above 65535.
  QByteArray encode(const QImage& image, const CancelCheck& cancelled = {});

  // Quantisers in zig-zag order, as written in the DQT segment.
  const std::array<uint8_t, 64>& luminanceQuantisers() const { return yTable_; }
  const std::array<uint8_t, 64>& chrominanceQuantisers() const { return uvTable_; }

 private:
  int quality_ = -1;
  std::array<uint8_t, 64> yTable_{};
  std::array<uint8_t, 64> uvTable_{};
  std::array<float, 64> fdtblY_{};
  std::array<float, 64> fdtblUV_{};
};

}  // namespace pictavo
