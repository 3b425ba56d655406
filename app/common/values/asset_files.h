#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures delivered inside the application as resources. A stored picture path that begins with
// "assets" names one of them; any other path is a file on disk. (The lists of delivered pictures
// are ImageAssets.)
namespace AssetFiles {

bool isAssetPath(const QString& path);
// The path to open: the resource for an asset path, the path itself for a file.
QString resolve(const QString& path);
// Decodes the picture at a stored path; a null image when it cannot be read.
QImage load(const QString& path);
// The raw bytes of an asset path (for the image editor); empty when absent.
QByteArray assetBytes(const QString& path);

}  // namespace AssetFiles
