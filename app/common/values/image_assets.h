#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Pictures delivered inside the application. A stored picture path that begins with "assets" names
// one of them; any other path is a file on disk.
namespace ImageAssets {

bool isAssetPath(const QString& path);
// The path to open: the resource for an asset path, the path itself for a file.
QString resolve(const QString& path);
// Decodes the picture at a stored path; a null image when it cannot be read.
QImage load(const QString& path);
// The raw bytes of an asset path (for the image editor); empty when absent.
QByteArray assetBytes(const QString& path);

QStringList templateAvatars();
QStringList templateBackgrounds();
// Tab name -> picture paths, tabs in chooser order.
QList<QPair<QString, QStringList>> templateTabs();

}  // namespace ImageAssets
