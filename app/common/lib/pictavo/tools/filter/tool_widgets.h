#pragma once

// Small pieces the tools' pages share: a bar painted in one colour, the slider of their bottom bars
// and sheets, and the app bar with back on the left.

#include <QHBoxLayout>
#include <QRgb>
#include <QSlider>
#include <QWidget>
#include <functional>

#include "pictavo/model/configs.h"
#include "pictavo/page/controls.h"

namespace pictavo {

// A widget that fills itself with one colour (bars, sheets, page backgrounds).
class ColorBox : public QWidget {
 public:
  explicit ColorBox(QRgb colour, QWidget* parent = nullptr);
  void setColor(QRgb colour);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRgb colour_;
};

// A horizontal slider over `divisions` stops; `onChange` gets the stop index. Arrow keys move one
// stop, Page Up and Page Down a tenth of the range.
class ToolSlider : public QSlider {
 public:
  ToolSlider(int divisions, int value, const QString& accessibleName, std::function<void(int)> onChange,
             QWidget* parent = nullptr);
};

// The tools' app bar: a back button (tooltip "返回") on the left, then whatever the page adds to
// `row()`.
class ToolAppBar : public ColorBox {
 public:
  ToolAppBar(QRgb background, const QString& backText, const QString& backIcon, std::function<void()> onBack,
             QWidget* parent = nullptr);
  QHBoxLayout* row() const { return row_; }
  AppBarIconButton* backButton() const { return back_; }
  static constexpr int kHeight = 56;

 private:
  QHBoxLayout* row_;
  AppBarIconButton* back_;
};

// The stop of `value` on a slider from `min` to `max` with `divisions` stops (the nearest one).
int sliderStop(double value, double min, double max, int divisions);

}  // namespace pictavo
