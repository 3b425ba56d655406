// Rendering a template into full-size layers (the device path), bins and previews.

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <cmath>
#include <stdexcept>
#include <string>

#include "entities/template.h"
#include "entities/template_layers.h"
#include "services/worker_pool.h"
#include "utils/bitmap_encoder.h"
#include "utils/qr_image.h"
#include "widgets/template_painter.h"
#include "widgets/template_preview.h"

namespace TemplateLayers {

int alphaThreshold(double fontSize) { return fontSize <= 14 ? 70 : 110; }

void alphaCut(QImage& layer, int threshold) {
  if (layer.format() != QImage::Format_RGBA8888) layer = layer.convertToFormat(QImage::Format_RGBA8888);
  for (int y = 0; y < layer.height(); ++y) {
    uchar* px = layer.scanLine(y);
    for (int x = 0; x < layer.width(); ++x) px[4 * x + 3] = px[4 * x + 3] >= threshold ? 255 : 0;
  }
}

QImage qrLayer(const QrCodeBlock& b, QSize canvas) {
  const int w = int(b.size().width()), h = int(b.size().height());
  const double degrees = b.rotation() * 180.0 / M_PI;
  const RotatedSize box = calculateRotatedDimensions(w - 10, h - 10, degrees);
  const QRgb c = b.color();
  QImage symbol = QRImage(b.keyValueForm.value->value(), box.width, qRgb(qRed(c), qGreen(c), qBlue(c))).generate();
  if (std::fmod(degrees, 360.0) != 0) {
    // Nearest-neighbour turn; the picture grows to the turned square's bounding box.
    QTransform turn;
    turn.rotate(degrees);
    symbol = symbol.convertToFormat(QImage::Format_ARGB32_Premultiplied).transformed(turn, Qt::FastTransformation);
  }
  QImage layer = TemplatePainter::transparentLayer(canvas);
  {
    QPainter p(&layer);
    p.drawImage(QPoint(w / 2 + int(b.x()) - box.width / 2, h / 2 + int(b.y()) - box.height / 2), symbol);
  }
  return layer.convertToFormat(QImage::Format_RGBA8888);
}

QImage blockLayer(const AbstractBlock& b, QSize canvas) {
  if (b.type() == BlockType::qrCode) return qrLayer(static_cast<const QrCodeBlock&>(b), canvas);
  QImage layer = TemplatePainter::transparentLayer(canvas);
  {
    QPainter p(&layer);
    p.setClipRect(QRect(QPoint(0, 0), canvas));
    TemplatePainter::paintBlock(p, b);
  }
  layer = layer.convertToFormat(QImage::Format_RGBA8888);
  if (b.type() == BlockType::text) alphaCut(layer, alphaThreshold(static_cast<const TextBlock&>(b).fontSize()));
  return layer;
}

}  // namespace TemplateLayers

namespace {
// A stored size comes from a box file: refuse what no panel has before allocating layers for it.
constexpr int kMaxSide = 8192;
void checkCanvas(const Template& t) {
  if (t.width < 1 || t.height < 1 || t.width > kMaxSide || t.height > kMaxSide)
    throw std::invalid_argument("template size out of range: " + std::to_string(t.width) + "x" + std::to_string(t.height));
}
}  // namespace

QImage Template::backgroundConvertToImage() const {
  checkCanvas(*this);
  QImage layer = TemplatePainter::transparentLayer(QSize(width, height));
  {
    QPainter p(&layer);
    TemplatePainter::paintBackground(p, *this);
  }
  return layer.convertToFormat(QImage::Format_RGBA8888);
}

QList<QImage> Template::convertToImageList() const {
  checkCanvas(*this);
  QList<QImage> layers;
  layers << backgroundConvertToImage();
  for (const BlockPtr& b : blocks) layers << TemplateLayers::blockLayer(*b, QSize(width, height));
  return layers;
}

QCoro::Task<QByteArray> Template::toBin(DeviceType type, WorkerPool& pool) const {
  BitmapMessage message{convertToImageList(), type.colorValues(), type.rotation()};
  co_return co_await pool.compute(imgImagesToBin, std::move(message));
}

QCoro::Task<QByteArray> Template::convertToDithererImage(QList<QRgb> colors, WorkerPool& pool) const {
  BitmapMessage message{convertToImageList(), std::move(colors), 0};
  co_return co_await pool.compute(imgImagesDithererToUint8List, std::move(message));
}

QCoro::Task<QWidget*> Template::convertToDithererImageWidget(QList<QRgb> colors, WorkerPool& pool) const {
  const QByteArray png = co_await convertToDithererImage(std::move(colors), pool);
  auto* view = new QLabel;
  view->setPixmap(QPixmap::fromImage(QImage::fromData(png, "PNG")));
  view->setScaledContents(true);
  co_return view;
}

QWidget* Template::toWidget(QWidget* parent) const { return new TemplatePreview(shared_from_this(), parent); }

QImage Template::toImage() const {
  checkCanvas(*this);
  return TemplatePainter::renderTemplate(*this, {});
}

QCoro::Task<bool> Template::saveImageToLocal(FolderChooser chooseFolder) const {
  try {
    if (!chooseFolder) chooseFolder = TemplatePreview::chooseFolder;
    const std::optional<QString> folder = chooseFolder();
    if (!folder || folder->isEmpty()) co_return false;
    const QString path = *folder + QLatin1Char('/') + QString::number(QDateTime::currentMSecsSinceEpoch()) + ".png";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) co_return false;
    co_return toImage().save(&file, "PNG");
  } catch (...) {
    co_return false;
  }
}
