// Rendering a template into full-size layers (the device path), bins and previews.

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <cmath>
#include <cstring>
#include <new>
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
  // Runs over every pixel of a full-canvas layer, most of them clear: two clear pixels (all eight bytes
  // zero) are passed over at once.
  const int w = layer.width(), h = layer.height();
  for (int y = 0; y < h; ++y) {
    uchar* px = layer.scanLine(y);
    int x = 0;
    for (; x + 1 < w; x += 2) {
      quint64 two;
      std::memcpy(&two, px + 4 * x, sizeof two);
      if (two == 0) continue;
      px[4 * x + 3] = px[4 * x + 3] >= threshold ? 255 : 0;
      px[4 * x + 7] = px[4 * x + 7] >= threshold ? 255 : 0;
    }
    for (; x < w; ++x) px[4 * x + 3] = px[4 * x + 3] >= threshold ? 255 : 0;
  }
}

namespace {

// A layer of the canvas size, fully transparent; a size the memory cannot hold fails the rendering.
QImage newLayer(QSize canvas) {
  QImage layer = TemplatePainter::transparentLayer(canvas);
  if (layer.isNull()) throw std::bad_alloc();
  return layer;
}

QImage checked(QImage image) {
  if (image.isNull()) throw std::bad_alloc();
  return image;
}

// Stored geometry is not bounded by the editor; beyond this no panel shows anything of the symbol but
// the integer arithmetic of its placement would overflow.
constexpr double kMaxQrGeometry = 1 << 20;

}  // namespace

QImage qrLayer(const QrCodeBlock& b, QSize canvas) {
  for (double v : {b.x(), b.y(), b.size().width(), b.size().height(), b.rotation()})
    if (!std::isfinite(v) || std::abs(v) > kMaxQrGeometry)
      throw std::invalid_argument("QR-code block geometry out of range");
  const int w = int(b.size().width()), h = int(b.size().height());
  const double degrees = b.rotation() * 180.0 / M_PI;
  const RotatedSize box = calculateRotatedDimensions(w - 10, h - 10, degrees);
  const QRgb c = b.color();
  const QRImage qr(b.keyValueForm.value->value(), box.width, qRgb(qRed(c), qGreen(c), qBlue(c)));
  const QPoint at(w / 2 + int(b.x()) - box.width / 2, h / 2 + int(b.y()) - box.height / 2);
  const QRect square(0, 0, std::max(box.width, 0), std::max(box.width, 0));
  QImage layer = newLayer(canvas);
  if (std::fmod(degrees, 360.0) == 0) {
    // Only the part of the symbol that lands on the canvas is drawn.
    const QRect part = QRect(-at, canvas) & square;
    const QImage symbol = qr.generate(part);  // encodes even when nothing lands: long content still fails
    if (!symbol.isNull()) QPainter(&layer).drawImage(at + part.topLeft(), symbol);
    return checked(layer.convertToFormat(QImage::Format_RGBA8888));
  }
  // Nearest-neighbour turn; the turned picture is the bounding box of the turned square, with its
  // corner at `at`. Only the part of the symbol that lands on the canvas (and a pixel or two around it
  // for the sampling) is drawn.
  QTransform turn;
  turn.rotate(degrees);
  const QTransform place =
      QImage::trueMatrix(turn, square.width(), square.height()) * QTransform::fromTranslate(at.x(), at.y());
  const QRect part =
      place.inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(canvas))).toAlignedRect().adjusted(-2, -2, 2, 2) & square;
  const QImage symbol = qr.generate(part);
  if (!symbol.isNull()) {
    QPainter p(&layer);
    p.setTransform(place);
    p.drawImage(part.topLeft(), checked(symbol.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
  }
  return checked(layer.convertToFormat(QImage::Format_RGBA8888));
}

QImage blockLayer(const AbstractBlock& b, QSize canvas) {
  if (b.type() == BlockType::qrCode) return qrLayer(static_cast<const QrCodeBlock&>(b), canvas);
  QImage layer = newLayer(canvas);
  {
    QPainter p(&layer);
    p.setClipRect(QRect(QPoint(0, 0), canvas));
    TemplatePainter::paintBlock(p, b);
  }
  layer = checked(layer.convertToFormat(QImage::Format_RGBA8888));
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

void Template::forEachLayer(const std::function<void(qsizetype, const QImage&)>& use) const {
  checkCanvas(*this);
  use(0, backgroundConvertToImage());
  for (qsizetype i = 0; i < blocks.size(); ++i)
    use(i + 1, TemplateLayers::blockLayer(*blocks[i], QSize(width, height)));
}

QList<QImage> Template::convertToImageList() const {
  QList<QImage> layers;
  forEachLayer([&](qsizetype, const QImage& layer) { layers << layer; });
  return layers;
}

QImage Template::flattenedLayers() const {
  QImage picture;
  forEachLayer([&](qsizetype i, const QImage& layer) {
    if (i == 0)
      picture = layer;
    else
      compositeOnto(picture, layer);
  });
  return picture;
}

// The worker gets the layers already composited in order, which is the picture it would make of the
// whole list: a template of any number of blocks holds two layers at a time, not one per block.
QCoro::Task<QByteArray> Template::toBin(DeviceType type, WorkerPool& pool) const {
  BitmapMessage message{{flattenedLayers()}, type.colorValues(), type.rotation()};
  co_return co_await pool.compute(imgImagesToBin, std::move(message));
}

QCoro::Task<QByteArray> Template::convertToDithererImage(QList<QRgb> colors, WorkerPool& pool) const {
  BitmapMessage message{{flattenedLayers()}, std::move(colors), 0};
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
