/*
 * Encodes a picture in the configured format: JPEG by the project's own encoder, PNG through
 * libpng, the rest through Qt's image writers. Failures leave as exceptions, yet libpng reports
 * its own by a long jump, so the PNG path first turns the jump into a false return with a message
 * and encodePng then throws.
 */
#include "pictavo/render/encode.h"

#include <QBuffer>
#include <QImageWriter>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace pictavo {

namespace {

void onPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  // libpng requires that the error handler does not return; the jump lands at the setjmp in
  // writePng with the message already stored.
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
void flushNothing(png_structp) {}

int pngFilterFlag(PngFilter f) {
  switch (f) {
    case PngFilter::none: return PNG_FILTER_NONE;
    case PngFilter::sub: return PNG_FILTER_SUB;
    case PngFilter::up: return PNG_FILTER_UP;
    case PngFilter::average: return PNG_FILTER_AVG;
    case PngFilter::paeth: return PNG_FILTER_PAETH;
  }
  return PNG_FILTER_NONE;
}

// Kept apart so nothing with a destructor lives in the frame libpng may long-jump back to.
bool writePng(const QImage& image, bool opaque, int level, PngFilter filter, QByteArray* out, std::string* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, onPngError, onPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 when set and non-zero after onPngError jumps, so a later libpng error in this
  // function ends in this branch, which frees both structs.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendBytes, flushNothing);
  png_set_compression_level(png, level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, pngFilterFlag(filter));
  png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // Goes row by row through constScanLine because Qt pads lines to 4 bytes: an RGB row 5 pixels
  // wide has 15 bytes but a stride of 16.
  for (int y = 0; y < image.height(); ++y) png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

QByteArray encodePng(const QImage& source, int level, PngFilter filter) {
  // Judged by the pixel format, not the pixels: an ARGB32 picture whose alpha is 255 throughout is
  // still written as RGBA.
  const bool opaque = !source.hasAlphaChannel();
  const QImage image = source.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
  QByteArray out;
  std::string error;
  if (!writePng(image, opaque, level, filter, &out, &error))
    throw std::runtime_error("PNG encoding failed: " + (error.empty() ? std::string("no memory") : error));
  return out;
}

QByteArray encodeImage(const QImage& image, const EncoderSettings& s, const CancelCheck& cancelled) {
  switch (s.outputFormat) {
    case OutputFormat::jpg: {
      JpegHealthyEncoder encoder;
      encoder.setQuality(s.jpegQuality);
      return encoder.encode(image, cancelled);
    }
    case OutputFormat::png:
      return encodePng(image, s.pngLevel, s.pngFilter);
    default:
      break;
  }
  const QByteArray name = toString(s.outputFormat).toLatin1();
  // Checked first so that the error can name the format.
  if (!QImageWriter::supportedImageFormats().contains(name))
    throw std::invalid_argument("Unsupported output format: " + name.toStdString());
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, name);
  if (!writer.write(image)) throw std::runtime_error(writer.errorString().toStdString());
  return out;
}

}  // namespace pictavo
