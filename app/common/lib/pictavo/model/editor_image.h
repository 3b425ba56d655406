#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

#include "pictavo/model/transform_configs.h"

namespace pictavo {

enum class EditorImageType { memory, file, asset };

// The picture the editor works on: bytes, or a file read on first use.
struct EditorImage {
  std::optional<QByteArray> byteArray;
  std::optional<QString> file;  // path

  // The picture decoded upright, when its owner already has it (the main editor hands its own to the
  // tools, so they do not decode it again).
  QImage decoded;

  EditorImageType type() const;
  // The picture's bytes. A file is read; with `keep` (the page is still open) the bytes are kept,
  // so the file is not read again. Throws std::runtime_error "Failed to read file: <path>".
  QByteArray safeByteArray(bool keep = true);
  // The decoded picture: `decoded`, else the bytes decoded once and kept. Throws as safeByteArray
  // and decodePicture do.
  QImage picture();
};

// All bytes of a file; throws std::runtime_error "Failed to read file: <path>".
QByteArray readFileAsUint8List(const QString& path);

// The measurement of the picture for one transform.
struct ImageInfos {
  QSizeF rawSize;       // pixel size (each side integer-divided by scaleUser when transformed)
  QSizeF renderedSize;  // rawSize / pixelRatio: the picture fitted into the editor's area
  QSizeF cropRectSize;  // the crop rectangle's size when transformed, else renderedSize
  double pixelRatio = 1;  // picture pixels per editor unit
  bool isRotated = false;
};

// Measures `bytes` (only the header is read when the format tells the size) for `transform` inside
// `area` (editor units). The size is the upright one (Exif orientation applied), as decodePicture
// gives it. Throws std::runtime_error with the decoder's message on bytes it cannot read.
ImageInfos decodeImageInfos(const QByteArray& bytes, const TransformConfigs& transform, QSizeF area);
// The same for a known pixel size.
ImageInfos imageInfosFor(QSize pixelSize, const TransformConfigs& transform, QSizeF area);

// Decodes the picture upright (Exif orientation applied); throws std::runtime_error when it cannot.
QImage decodePicture(const QByteArray& bytes);

}  // namespace pictavo
