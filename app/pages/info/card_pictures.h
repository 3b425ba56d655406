#pragma once
// The small pictures of the record cards, decoded once and kept in a bounded cache.

#include <QImage>
#include <QString>

namespace info_pages {

// The picture at an asset path ("assets...") or a file path, cropped to cover a circle of
// `diameter` device pixels; null when it cannot be loaded.
QImage circlePicture(const QString& path, int diameter);
// The QR symbol of a text, `side` device pixels square, black on transparent; null when no symbol
// holds that much text.
QImage qrPicture(const QString& text, int side);
// The placeholder where a picture cannot be shown.
const QImage& errorPicture();

}  // namespace info_pages
