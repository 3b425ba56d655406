/*
 * Turns a picture's encoded bytes into an upright QImage and into the sizes the editor lays it out
 * with. Bytes come from memory or from a file that safeByteArray reads, and picture() feeds them
 * to decodePicture. Measuring and decoding both honour the Exif orientation, so the sizes agree
 * with the decoded picture.
 */
#include "pictavo/model/editor_image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pictavo {

// Bytes win over a file, so a file picture reports `memory` once safeByteArray(true) or picture()
// has kept its bytes.
EditorImageType EditorImage::type() const {
  if (byteArray) return EditorImageType::memory;
  if (file) return EditorImageType::file;
  return EditorImageType::asset;
}

QByteArray EditorImage::safeByteArray(bool keep) {
  if (byteArray) return *byteArray;
  if (!file) throw std::logic_error("EditorImage holds neither bytes nor a file");
  QByteArray bytes = readFileAsUint8List(*file);
  if (keep) byteArray = bytes;
  return bytes;
}

QImage EditorImage::picture() {
  if (decoded.isNull()) decoded = decodePicture(safeByteArray(true));
  return decoded;
}

QByteArray readFileAsUint8List(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("Failed to read file: " + path).toStdString());
  QByteArray bytes = f.readAll();
  // readAll reports no failure itself, so a read that broke off halfway shows up only in error().
  if (f.error() != QFileDevice::NoError) throw std::runtime_error(("Failed to read file: " + path).toStdString());
  return bytes;
}

ImageInfos imageInfosFor(QSize pixelSize, const TransformConfigs& t, QSizeF area) {
  double w = pixelSize.width(), h = pixelSize.height();
  const bool transformed = t.isNotEmpty();
  if (transformed) {
    w = std::floor(w / t.scaleUser);
    h = std::floor(h / t.scaleUser);
  }
  const bool rotated = t.is90DegRotated();
  const double ew = rotated ? h : w, eh = rotated ? w : h;
  ImageInfos infos;
  // The tighter side decides the fit. A 4000×3000 picture in a 400×600 area gives max(10, 5) = 10
  // and renders at 400×300; turned by 90° it gives max(7.5, 6.67) = 7.5.
  infos.pixelRatio = std::max(ew / area.width(), eh / area.height());
  infos.rawSize = {w, h};
  infos.renderedSize = {w / infos.pixelRatio, h / infos.pixelRatio};
  infos.cropRectSize = transformed ? t.cropRect.size() : infos.renderedSize;
  infos.isRotated = rotated;
  return infos;
}

ImageInfos decodeImageInfos(const QByteArray& bytes, const TransformConfigs& t, QSizeF area) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  // size() tells the stored size before orientation. The Rotate90 bit is also set in Rotate270 and
  // the mirrored quarter turns, so this one test covers them.
  if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90)) size.transpose();
  if (!size.isValid()) {
    // The fallback decodes the whole picture; its size is already upright and must not be
    // transposed.
    const QImage image = reader.read();
    if (image.isNull()) throw std::runtime_error(reader.errorString().toStdString());
    size = image.size();
  }
  return imageInfosFor(size, t, area);
}

QImage decodePicture(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error(reader.errorString().toStdString());
  return image;
}

}  // namespace pictavo
