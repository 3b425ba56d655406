#include "card_pictures.h"

#include <QCache>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <exception>

#include "utils/qr_image.h"
#include "values/asset_files.h"
#include "widgets/image_error.h"

namespace info_pages {

namespace {

QCache<QString, QImage>& cache() {
  static QCache<QString, QImage> c(24 * 1024);  // KiB
  return c;
}

const QImage* remember(const QString& key, QImage image) {
  const int cost = std::max(1, int(image.sizeInBytes() / 1024));
  auto* stored = new QImage(std::move(image));
  cache().insert(key, stored, cost);
  return cache().object(key);
}

}  // namespace

QImage circlePicture(const QString& path, int diameter) {
  if (path.isEmpty() || diameter <= 0) return {};
  const QString key = QStringLiteral("c%1:%2").arg(diameter).arg(path);
  if (const QImage* hit = cache().object(key)) return *hit;
  QImageReader reader(AssetFiles::resolve(path));
  reader.setAutoTransform(true);
  // Decode large pictures straight at a small size.
  const QSize full = reader.size();
  if (full.isValid() && (full.width() > 4 * diameter || full.height() > 4 * diameter))
    reader.setScaledSize(full.scaled(2 * diameter, 2 * diameter, Qt::KeepAspectRatioByExpanding));
  const QImage picture = reader.read();
  if (picture.isNull()) {
    remember(key, QImage());
    return {};
  }
  QImage out(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath circle;
  circle.addEllipse(QRectF(0, 0, diameter, diameter));
  p.setClipPath(circle);
  const QSizeF scaled = QSizeF(picture.size()).scaled(QSizeF(diameter, diameter), Qt::KeepAspectRatioByExpanding);
  p.drawImage(QRectF((diameter - scaled.width()) / 2, (diameter - scaled.height()) / 2, scaled.width(), scaled.height()), picture);
  p.end();
  return *remember(key, std::move(out));
}

QImage qrPicture(const QString& text, int side) {
  if (side <= 0) return {};
  const QString key = QStringLiteral("q%1:%2").arg(side).arg(text);
  if (const QImage* hit = cache().object(key)) return *hit;
  QImage symbol;
  try {
    symbol = QRImage(text, side, 0xFF000000).generate();
  } catch (const std::exception&) {
    symbol = QImage();  // too long for any symbol: the cell shows the placeholder
  }
  return *remember(key, std::move(symbol));
}

const QImage& errorPicture() {
  static const QImage picture = AssetFiles::load(QString::fromLatin1(ImageError::kAsset));
  return picture;
}

}  // namespace info_pages
