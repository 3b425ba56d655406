#pragma once

#include <QRgb>
#include <QWidget>

class QPainter;

// A battery: a grey cap above a grey-outlined body filled from the bottom to level / 100 of its height.
class BatteryWidget : public QWidget {
 public:
  explicit BatteryWidget(int level, QWidget* parent = nullptr);

  int level() const { return level_; }
  void setLevel(int level);

  // Above 40 green, above 20 amber, 20 or less red: the same thresholds wherever a level is shown
  // (an animated level passes through fractions).
  static QRgb fillColor(double level);
  // The same drawing into `r` (table cells paint it without a widget).
  static void paint(QPainter& p, const QRectF& r, int level);

  QSize sizeHint() const override { return {14, 24}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int level_;
};
