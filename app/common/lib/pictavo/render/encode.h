#pragma once

#include <QByteArray>
#include <QImage>

#include "pictavo/model/configs.h"
#include "pictavo/render/jpeg_encoder.h"

namespace pictavo {

// The encoder settings a request carries (from ImageGenerationConfigs).
struct EncoderSettings {
  OutputFormat outputFormat = OutputFormat::png;
  int pngLevel = 6;
  PngFilter pngFilter = PngFilter::none;
  int jpegQuality = 100;
  JpegChroma jpegChroma = JpegChroma::yuv444;

  static EncoderSettings from(const ImageGenerationConfigs& c) {
    return {c.outputFormat, c.pngLevel, c.pngFilter, c.jpegQuality, c.jpegChroma};
  }
};

// PNG through libpng: 8-bit RGBA (RGB when the picture is opaque), the given level and row filter.
// Throws std::runtime_error when libpng fails.
QByteArray encodePng(const QImage& image, int level = 6, PngFilter filter = PngFilter::none);

// The encoder of `settings.outputFormat`. Only JPEG can be cancelled (std::runtime_error
// "Kill encode jpg"). TIFF, BMP, CUR, TGA and ICO go through Qt's image writers where present;
// a format without a writer fails with "Unsupported output format: <name>".
QByteArray encodeImage(const QImage& image, const EncoderSettings& settings, const CancelCheck& cancelled = {});

}  // namespace pictavo
