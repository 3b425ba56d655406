#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace rlottie {
class Animation;
}

// Plays a vector animation (JSON) in a loop, scaled to fit, through rlottie.
class LottieView : public QWidget {
 public:
  explicit LottieView(QWidget* parent = nullptr);
  ~LottieView() override;

  // False when the bytes are no animation.
  bool load(const QByteArray& json, const QString& cacheKey);
  bool isLoaded() const { return anim_ != nullptr; }
  size_t frameCount() const;
  // The frame drawn at `size` device pixels (also what the widget paints).
  QImage renderFrame(size_t frame, QSize size) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  std::unique_ptr<rlottie::Animation> anim_;
  QTimer tick_;  // drawing only
  size_t frame_ = 0;
};

// The animation of an asset: a ".lottie" ZIP through customDecoder, a ".json" as it is.
QByteArray loadAnimationAsset(const QString& assetPath);
