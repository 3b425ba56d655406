/*
 * Switches pages at once and lays a snapshot of the old page over the new one, whose opacity then
 * runs from 1 to 0. One animation object serves all fades, while each fade gets its own label and
 * opacity effect.
 */
#include "cross_fade.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVariantAnimation>

CrossFade::CrossFade(int durationMs, QWidget* parent) : QStackedWidget(parent), duration_(durationMs) {}

CrossFade::~CrossFade() {
  if (animation_) animation_->stop();
}

void CrossFade::showPage(int index) {
  if (index == currentIndex()) return;
  if (!isVisible() || !currentWidget()) {
    setCurrentIndex(index);
    return;
  }
  // Stopping before the end does not emit finished(), so the old picture must be deleted by hand.
  if (animation_) animation_->stop();
  delete picture_;
  auto* picture = new QLabel(this);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The snapshot has to be taken before setCurrentIndex(), while the old page is still current.
  picture->setPixmap(currentWidget()->grab());
  picture->setGeometry(rect());
  auto* effect = new QGraphicsOpacityEffect(picture);
  effect->setOpacity(1.0);
  picture->setGraphicsEffect(effect);
  picture_ = picture;
  setCurrentIndex(index);
  picture->show();
  picture->raise();
  if (!animation_) {
    animation_ = new QVariantAnimation(this);
    connect(animation_, &QVariantAnimation::finished, this, [this] {
      if (picture_) picture_->deleteLater();
      picture_ = nullptr;
    });
  }
  animation_->setDuration(duration_);
  animation_->setStartValue(1.0);
  animation_->setEndValue(0.0);
  // Drops the link to the previous fade's effect, so only the new one follows the animation.
  disconnect(animation_, &QVariantAnimation::valueChanged, nullptr, nullptr);
  connect(animation_, &QVariantAnimation::valueChanged, effect, [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
  animation_->start();
}
