#include "values/asset_files.h"

#include <QFile>
#include <QImageReader>

namespace AssetFiles {

bool isAssetPath(const QString& path) { return path.startsWith(QLatin1String("assets")); }

// Resource paths never reach the disk, so an asset path cannot name a file outside the assets.
QString resolve(const QString& path) { return isAssetPath(path) ? QStringLiteral(":/") + path : path; }

QImage load(const QString& path) {
  if (path.isEmpty()) return {};
  QImageReader reader(resolve(path));
  reader.setAutoTransform(true);
  return reader.read();
}

QByteArray assetBytes(const QString& path) {
  if (!isAssetPath(path)) return {};
  QFile f(resolve(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace AssetFiles
