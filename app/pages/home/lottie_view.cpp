/*
 * Parses a vector animation with rlottie and steps through its frames on a timer, rendering each
 * one at the size the widget needs. Playing takes both a loaded animation and a visible widget:
 * load() and showEvent() start the timer, whichever comes last, and hideEvent() stops it.
 */
#include "lottie_view.h"

#include <rlottie.h>

#include <QFile>
#include <QPainter>

#include "utils/custom_decoder.h"

LottieView::LottieView(QWidget* parent) : QWidget(parent) {
  QObject::connect(&tick_, &QTimer::timeout, this, [this] {
    if (!anim_) return;
    // Wraps to 0 after the last frame; the minimum of 1 avoids a modulo by zero when there are no
    // frames.
    frame_ = (frame_ + 1) % qMax<size_t>(1, anim_->totalFrame());
    update();
  });
}

LottieView::~LottieView() = default;

bool LottieView::load(const QByteArray& json, const QString& cacheKey) {
  anim_ = rlottie::Animation::loadFromData(json.toStdString(), cacheKey.toStdString(), "", false);
  frame_ = 0;
  // A rate of 25 frames a second gives 40 ms; rates below 1 count as 1.
  if (anim_) tick_.setInterval(int(1000.0 / qMax(1.0, anim_->frameRate())));
  if (anim_ && isVisible()) tick_.start();
  update();
  return anim_ != nullptr;
}

size_t LottieView::frameCount() const { return anim_ ? anim_->totalFrame() : 0; }

QImage LottieView::renderFrame(size_t frame, QSize size) const {
  if (!anim_ || size.isEmpty()) return {};
  // rlottie writes premultiplied ARGB straight into the image's memory, so the format must match.
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  rlottie::Surface surface(reinterpret_cast<uint32_t*>(img.bits()), size_t(size.width()), size_t(size.height()),
                           size_t(img.bytesPerLine()));
  anim_->renderSync(frame, surface);
  return img;
}

void LottieView::paintEvent(QPaintEvent*) {
  if (!anim_) return;
  size_t w = 0, h = 0;
  anim_->size(w, h);
  if (!w || !h) return;
  // The smaller ratio keeps the proportions: 200 by 100 in a widget of 300 by 300 scales by 1.5 to
  // 300 by 150, drawn 75 pixels down.
  const qreal scale = qMin(width() / qreal(w), height() / qreal(h));
  const QSizeF target(w * scale, h * scale);
  const qreal dpr = devicePixelRatioF();
  QImage img = renderFrame(frame_, (target * dpr).toSize());
  img.setDevicePixelRatio(dpr);
  QPainter p(this);
  p.drawImage(QPointF((width() - target.width()) / 2, (height() - target.height()) / 2), img);
}

void LottieView::showEvent(QShowEvent*) {
  if (anim_) tick_.start();
}
void LottieView::hideEvent(QHideEvent*) { tick_.stop(); }

QByteArray loadAnimationAsset(const QString& assetPath) {
  QFile f(QStringLiteral(":/") + assetPath);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  if (assetPath.endsWith(QStringLiteral(".lottie"))) return customDecoder(bytes).value_or(QByteArray());
  return bytes;
}
