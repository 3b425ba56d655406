#include "values/image_assets.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

namespace ImageAssets {

namespace {
const QString kPrefix = QStringLiteral("assets");

QStringList listDir(const QString& assetDir) {
  QStringList out;
  const QDir dir(QStringLiteral(":/") + assetDir);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) out << assetDir + QLatin1Char('/') + name;
  return out;
}
}  // namespace

bool isAssetPath(const QString& path) { return path.startsWith(kPrefix); }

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

QStringList templateAvatars() {
  QStringList out;
  for (int i = 1; i <= 7; ++i) out << QStringLiteral("assets/images/avatar/%1.png").arg(i);
  return out;
}

QStringList templateBackgrounds() {
  QStringList out;
  for (const char* name : {"1.jpg", "2.bmp", "3.jpg", "4.png", "5.png", "6.jpg", "7.jpg", "8.jpg"})
    out << QStringLiteral("assets/images/template/背景/") + QLatin1String(name);
  return out;
}

QList<QPair<QString, QStringList>> templateTabs() {
  QList<QPair<QString, QStringList>> out;
  for (const char* tab : {"形状笔刷", "便签贴纸", "装饰元素", "箭头线条", "图片容器", "手写文字"}) {
    const QString name = QString::fromUtf8(tab);
    out.append({name, listDir(QStringLiteral("assets/images/template/") + name)});
  }
  return out;
}

}  // namespace ImageAssets
