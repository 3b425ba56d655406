/*
 * Draws the battery of one device and keeps it in step with that device's observable value. Each
 * change of the device runs sync(), which updates the texts, the button and the spinner, and
 * starts an animation when the level differs from the last target. The animation feeds both the
 * bars and the percentage, so the two move together. The sync button only starts a refresh; its
 * outcome reaches the panel through the same listener.
 */
#include "device_battery_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <exception>

#include "device_format.h"
#include "device_widgets.h"
#include "services/ble_device_service.h"
#include "shell_style.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/battery_widget.h"

namespace BatteryLevels {

// Spreads 0 to 100 over five bars of 20 each. At x = 50, bars 0 and 1 are full, bar 2 gets (50 -
// 40) / 20 = 0.5, and bar 3 would get -0.5, which is raised to 0.
double barFraction(double x, int i) {
  if (x >= 20.0 * (i + 1)) return 1;
  return std::max(0.0, (x - 20.0 * i) / 20.0);
}

}  // namespace BatteryLevels

QPainterPath halfCirclePath(double width) {
  QPainterPath p;
  const QRectF square(0, 0, width, width);
  p.moveTo(square.center());
  // Angles in degrees, counter-clockwise; the upper half disc of the inscribed circle.
  // Qt counts degrees counter-clockwise: from 3.14 rad at the left, clockwise over the top.
  const double degrees = 3.14 * 180 / M_PI;
  // 3.14 rad is about 179.9 degrees, so the arc starts at the left; sweeping back by the same
  // angle ends it at 0 degrees, on the right.
  p.arcTo(square, degrees, -degrees);
  p.closeSubpath();
  return p;
}

// The points are fractions of the size, so the bolt scales with it: for 25 x 50 it runs from (15,
// 0) over (0, 30) and (10, 30.5) to the tip at (10, 50), then back up over (25, 20) and (13.75,
// 19.5).
QPainterPath lightningPath(QSizeF size) {
  const double w = size.width(), h = size.height();
  QPainterPath p;
  p.moveTo(0.6 * w, 0);
  p.lineTo(0, 0.6 * h);
  p.lineTo(0.4 * w, 0.61 * h);
  p.lineTo(0.4 * w, h);
  p.lineTo(w, 0.4 * h);
  p.lineTo(0.55 * w, 0.39 * h);
  p.closeSubpath();
  return p;
}

namespace {

// Holds its own device pointer and knows nothing of the panel, so the panel may go while the
// refresh is suspended. Nobody awaits the task, hence the catch.
QCoro::Task<> refreshBatteryOf(BleDevicePtr device) {
  try {
    QList<BleDevicePtr> devices{device};
    co_await BleDeviceService::to().updateBattery(std::move(devices));
  } catch (const std::exception& e) {
    log::error("电量更新", e);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------- spinner

FadingCircle::FadingCircle(QWidget* parent) : QWidget(parent) {
  setFixedSize(30, 30);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_ = new QTimer(this);
  timer_->setInterval(100);  // twelve dots, one turn in 1200 ms
  connect(timer_, &QTimer::timeout, this, [this] {
    step_ = (step_ + 1) % 12;
    update();
  });
}

// The timer runs only while the spinner is shown, so a hidden one causes no repaints.
void FadingCircle::showEvent(QShowEvent*) { timer_->start(); }
void FadingCircle::hideEvent(QHideEvent*) { timer_->stop(); }

void FadingCircle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QPointF c(width() / 2.0, height() / 2.0);
  // At width 30 the ring has radius 12 and the dots radius 3, which together just reach the edge
  // at 15.
  const double r = width() / 2.0 - 3, dot = width() / 10.0;
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6 - M_PI / 2;
    // Steps since dot i was the brightest; the + 12 keeps the value from going negative. With
    // step_ = 2, dot 2 has age 0 and alpha 255, dot 1 has alpha 237, and dot 3 has age 11 and
    // alpha 57.
    const int age = (step_ - i + 12) % 12;
    p.setBrush(QColor(0x9E, 0x9E, 0x9E, 255 - age * 18));
    p.drawEllipse(c + QPointF(std::cos(a) * r, std::sin(a) * r), dot, dot);
  }
}

// ---------------------------------------------------------------------------------------- body

BatteryBody::BatteryBody(QWidget* parent) : QWidget(parent) {
  setObjectName("batteryBody");
  setFixedSize(80, 155);
  spinner_ = new FadingCircle(this);
  // Hidden explicitly, as a child would otherwise appear together with its parent; showsSpinner()
  // relies on this too.
  spinner_->hide();
}

void BatteryBody::setLevel(double x) {
  level_ = x;
  update();
}

void BatteryBody::setUpdating(bool updating) {
  spinner_->setVisible(updating);
  // The body needs a repaint of its own, because the bolt is drawn only while the spinner is off.
  update();
}

// isVisibleTo() tells whether the spinner is switched on even while the panel itself is not on
// screen, where isVisible() would be false.
bool BatteryBody::showsSpinner() const { return spinner_->isVisibleTo(this); }

void BatteryBody::resizeEvent(QResizeEvent*) {
  const QRect body(0, 15, width(), height() - 15);
  // 15 is half the spinner's size of 30, so the two centres meet.
  spinner_->move(body.center() - QPoint(15, 15));
}

void BatteryBody::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor grey = QColor::fromRgba(0xFFE0E0E0);
  // The terminal: a half disc in an area 25 x 15, centred over the body.
  p.save();
  // The path's flat edge lies at half its 25-wide square, so the shift of 15 - 12.5 = 2.5 puts
  // that edge at y = 15, on top of the body.
  p.translate((width() - 25) / 2.0, 15 - 25 / 2.0);
  p.fillPath(halfCirclePath(25), grey);
  p.restore();
  // The body: 80 x 140, a 4-wide border, radius 15.
  const QRectF body(2, 17, 76, 136);
  // The pen is centred on the outline, so a rectangle inset by 2 makes the 4-wide border end
  // exactly at the 80 x 140 edge.
  p.setPen(QPen(grey, 4));
  p.setBrush(Qt::white);
  p.drawRoundedRect(body, 15, 15);
  // Five bars inside, inset 3 (bar 0 at the bottom).
  const QRectF inner = QRectF(0, 15, 80, 140).adjusted(4 + 3, 4 + 3, -4 - 3, -4 - 3);
  // The inner area is 66 x 126, which makes each bar 25.2 high.
  const double h = inner.height() / 5;
  const QColor fill = QColor::fromRgba(BatteryWidget::fillColor(level_));
  for (int i = 0; i < 5; ++i) {
    const QRectF bar(inner.left(), inner.bottom() - (i + 1) * h, inner.width(), h);
    // Only the outer corners of the stack get the larger radius: the bottom of bar 0 and the top
    // of bar 4.
    const double r0 = i == 0 ? 10 : 5, r4 = i == 4 ? 10 : 5;
    QPainterPath shape;
    // Top corners (radius r4 on the top bar), bottom corners (radius r0 on the bottom bar).
    shape.moveTo(bar.left() + r4, bar.top());
    shape.lineTo(bar.right() - r4, bar.top());
    shape.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r4));
    shape.lineTo(bar.right(), bar.bottom() - r0);
    shape.quadTo(bar.bottomRight(), QPointF(bar.right() - r0, bar.bottom()));
    shape.lineTo(bar.left() + r0, bar.bottom());
    shape.quadTo(bar.bottomLeft(), QPointF(bar.left(), bar.bottom() - r0));
    shape.lineTo(bar.left(), bar.top() + r4);
    shape.quadTo(bar.topLeft(), QPointF(bar.left() + r4, bar.top()));
    p.save();
    // The clip cuts the square fills to the bar's rounded shape; save() and restore() keep it from
    // applying to the outline and the next bar.
    p.setClipPath(shape);
    p.fillRect(bar, grey);
    const double f = BatteryLevels::barFraction(level_, i);
    if (f > 0) p.fillRect(QRectF(bar.left(), bar.bottom() - bar.height() * f, bar.width(), bar.height() * f), fill);
    p.restore();
    // The bars touch without a gap, so this white outline is what separates them.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
  }
  if (!showsSpinner()) {
    const QSizeF bolt(25, 50);
    p.save();
    p.translate(body.center() - QPointF(bolt.width() / 2, bolt.height() / 2));
    const QPainterPath path = lightningPath(bolt);
    p.fillPath(path, QColor::fromRgba(0xFFFBB32C));
    p.strokePath(path, QPen(Qt::white, 2));
    p.restore();
  }
}

// ---------------------------------------------------------------------------------------- panel

DeviceBatteryPanel::DeviceBatteryPanel(BleDevicePtr device, QWidget* parent) : QWidget(parent), device_(std::move(device)) {
  setObjectName("batteryPanel");
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(20);
  body_ = new BatteryBody;
  l->addWidget(body_, 0, Qt::AlignBottom);
  auto* info = new QVBoxLayout;
  info->setSpacing(10);
  info->addStretch(1);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  percent_ = new QLabel;
  percent_->setObjectName("batteryPercent");
  percent_->setTextFormat(Qt::RichText);
  row->addWidget(percent_);
  sync_ = new QToolButton;
  sync_->setObjectName("batterySync");
  Accessible::nameByToolTip(sync_, QStringLiteral("更新电量"));
  sync_->setAutoRaise(true);
  sync_->setFocusPolicy(Qt::StrongFocus);
  sync_->setIconSize(QSize(24, 24));
  row->addWidget(sync_);
  row->addStretch(1);
  info->addLayout(row);
  time_ = new QLabel;
  time_->setObjectName("batteryTime");
  info->addWidget(time_);
  l->addLayout(info, 1);

  animation_ = new QVariantAnimation(this);
  animation_->setDuration(1000);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    const double x = v.toDouble();
    body_->setLevel(x);
    // int() cuts off the fraction, so 79.6 shows as 79. The second % is followed by no digit, so
    // arg() leaves it as text.
    percent_->setText(QStringLiteral("<b style='font-size:30px'>%1</b><b style='font-size:20px'>%</b>").arg(int(x)));
  });
  connect(sync_, &QToolButton::clicked, this, [this] {
    // Asks the device rather than the panel, so a refresh started elsewhere also blocks a second
    // one.
    if (device_->value().isBatteryUpdating) return;
    refreshBatteryOf(device_);
  });
  percent_->setText(QStringLiteral("<b style='font-size:30px'>0</b><b style='font-size:20px'>%</b>"));
  deviceSub_ = device_->listen([this] { sync(); });
  // Brings in the state the device already has. It must come last, since sync() uses the widgets
  // and the animation created above.
  sync();
}

// The first show plays the fill from the level drawn so far to the target; later shows do not
// repeat it.
void DeviceBatteryPanel::showEvent(QShowEvent*) {
  if (shown_) return;
  shown_ = true;
  animateTo(target_);
}

// Starts from the level drawn right now, so a change in mid-run causes no jump: at 50 on the way
// to 80, a new level of 30 runs from 50 to 30. The stop() is needed because start() does nothing
// on a running animation.
void DeviceBatteryPanel::animateTo(double level) {
  animation_->stop();
  animation_->setStartValue(body_->level());
  animation_->setEndValue(level);
  animation_->start();
}

void DeviceBatteryPanel::finishAnimation() {
  if (animation_->state() == QAbstractAnimation::Running) animation_->setCurrentTime(animation_->duration());
  // Set by hand as well, for the case that no animation has run yet, as before the first show.
  body_->setLevel(target_);
  percent_->setText(QStringLiteral("<b style='font-size:30px'>%1</b><b style='font-size:20px'>%</b>").arg(int(target_)));
}

void DeviceBatteryPanel::sync() {
  const BleDevice& d = device_->value();
  const double level = d.battery().value_or(0);
  // The device also signals changes of other values; comparing with the target keeps those from
  // restarting the animation. Before the first show the level is only remembered.
  if (level != target_) {
    target_ = level;
    if (shown_) animateTo(level);
  }
  const bool updating = d.isBatteryUpdating;
  body_->setUpdating(updating);
  sync_->setEnabled(!updating);
  sync_->setIcon(shell::icon(DeviceIcons::sync, 24, updating ? QColor(0xBD, 0xBD, 0xBD) : QColor(0x44, 0x47, 0x4e)));
  time_->setText(QStringLiteral("更新时间：") + DeviceFormat::timeAgo(d.updateTime));
  time_->setToolTip(DeviceFormat::dateTime(d.updateTime));
}
