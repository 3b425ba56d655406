/*
 * Small widgets for the tool pages and the mapping from a value to a slider stop. The slider works
 * in whole stops and reports them through a callback; turning a stop into a strength or blur is
 * left to the page.
 */
#include "pictavo/tools/filter/tool_widgets.h"

#include <QPainter>
#include <cmath>

namespace pictavo {

ColorBox::ColorBox(QRgb colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

void ColorBox::setColor(QRgb colour) {
  colour_ = colour;
  update();
}

void ColorBox::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), QColor::fromRgba(colour_)); }

ToolSlider::ToolSlider(int divisions, int value, const QString& name, std::function<void(int)> onChange,
                       QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
  // The range goes first because setValue clamps to it: under Qt's default maximum of 99, a value
  // of 100 would be cut.
  setRange(0, divisions);
  setSingleStep(1);
  // A tenth of the range, but at least 1 when there are fewer than ten divisions.
  setPageStep(std::max(1, divisions / 10));
  setValue(value);
  setAccessibleName(name);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(32);
  setStyleSheet(QStringLiteral(
      "QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,60); border-radius: 2px; }"
      "QSlider::sub-page:horizontal { background: #90caf9; border-radius: 2px; }"
      "QSlider::handle:horizontal { background: #90caf9; width: 20px; height: 20px; margin: -8px 0;"
      " border-radius: 10px; }"
      "QSlider::handle:horizontal:focus { background: #e3f2fd; }"));
  // Connected after setValue, so setting the initial value does not call back into a page still
  // being built.
  connect(this, &QSlider::valueChanged, this, [fn = std::move(onChange)](int v) {
    if (fn) fn(v);
  });
}

ToolAppBar::ToolAppBar(QRgb background, const QString& backText, const QString& backIcon,
                       std::function<void()> onBack, QWidget* parent)
    : ColorBox(background, parent) {
  setFixedHeight(kHeight);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(8, 0, 8, 0);
  row_->setSpacing(0);
  back_ = new AppBarIconButton(backIcon, 24, backText, std::move(onBack), QStringLiteral("ToolBackButton"), this);
  row_->addWidget(back_);
}

int sliderStop(double value, double min, double max, int divisions) {
  // Also catches NaN bounds, and avoids dividing by zero.
  if (!(max > min)) return 0;
  const double t = (value - min) / (max - min) * divisions;
  // Rounding matters: 0.29 of 0 to 1 in 100 divisions computes as 28.999…, which truncation would
  // turn into 28. A value of 1.2 gives 120 and is clamped to 100.
  return std::clamp(int(std::lround(t)), 0, divisions);
}

}  // namespace pictavo
