#pragma once
// The preview box of a layer row, 30 pixels high: a text block's text in its own style, a QR-code
// block's content as plain text (both scrolling sideways when wider than the box), or the picture of
// an image or avatar block.

#include <QTimer>
#include <QWidget>
#include <vector>

#include "entities/blocks.h"
#include "reactive/signal.h"

class LayerPreview : public QWidget {
 public:
  explicit LayerPreview(BlockPtr block, QWidget* parent = nullptr);

  // The marquee: a text wider than the box scrolls at 30 pixels a second, 20 pixels between repeats.
  static constexpr double kSpeed = 30;
  static constexpr double kGap = 20;
  bool scrolls() const;
  // How far the text has scrolled now.
  double scrollOffset() const;
  // The text shown (text and QR-code blocks), and its font.
  QString text() const;
  QFont textFont() const;

  QSize sizeHint() const override { return {120, 30}; }
  QSize minimumSizeHint() const override { return {40, 30}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void changed();
  void restartMarquee();
  QRectF textArea() const;

  BlockPtr block_;
  std::vector<Subscription> subscriptions_;
  QTimer frame_;  // repaints while the text scrolls
  qint64 marqueeStart_ = 0;
};
