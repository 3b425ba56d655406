#pragma once
// The battery panel of the detail page: a battery of five level bars that fill upward with the
// animated level, a spinner while a battery refresh of the device runs (the lightning bolt
// otherwise), the percentage, a sync button and the update time.

#include <QPainterPath>
#include <QRgb>
#include <QSizeF>
#include <QWidget>

#include "entities/ble_device.h"
#include "reactive/signal.h"

class QLabel;
class QToolButton;
class QVariantAnimation;
class QTimer;

namespace BatteryLevels {
// The filled share of bar i (0 at the bottom to 4): 1 from x = 20(i + 1) on, else (x − 20i) / 20, not below 0.
double barFraction(double x, int i);
}  // namespace BatteryLevels

// The upper half disc of the circle inscribed in the w x w square (arc from 3.14 over 3.14 rad).
QPainterPath halfCirclePath(double width);
// The bolt through (0.6w, 0), (0, 0.6h), (0.4w, 0.61h), (0.4w, h), (w, 0.4h), (0.55w, 0.39h).
QPainterPath lightningPath(QSizeF size);

// A grey ring of fading dots, one turn in 1200 ms.
class FadingCircle : public QWidget {
 public:
  explicit FadingCircle(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {30, 30}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  QTimer* timer_;
  int step_ = 0;
};

// The battery drawing: terminal, body and bars, with the spinner or bolt over them.
class BatteryBody : public QWidget {
 public:
  explicit BatteryBody(QWidget* parent = nullptr);
  void setLevel(double x);
  double level() const { return level_; }
  void setUpdating(bool updating);
  bool showsSpinner() const;
  QSize sizeHint() const override { return {80, 155}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  double level_ = 0;
  FadingCircle* spinner_;
};

class DeviceBatteryPanel : public QWidget {
 public:
  explicit DeviceBatteryPanel(BleDevicePtr device, QWidget* parent = nullptr);

  // The level the bars move to (the device's battery; 0 without one).
  double targetLevel() const { return target_; }
  BatteryBody* body() const { return body_; }
  QLabel* percent() const { return percent_; }
  QToolButton* syncButton() const { return sync_; }
  QLabel* updateTime() const { return time_; }
  // Ends the running level animation at its target.
  void finishAnimation();

 protected:
  void showEvent(QShowEvent*) override;

 private:
  void sync();
  void animateTo(double level);

  BleDevicePtr device_;
  BatteryBody* body_;
  QLabel* percent_;
  QToolButton* sync_;
  QLabel* time_;
  QVariantAnimation* animation_;
  double target_ = 0;
  bool shown_ = false;
  Subscription deviceSub_;
};
