#include "widgets/battery_widget.h"

#include <QPainter>
#include <algorithm>

BatteryWidget::BatteryWidget(int level, QWidget* parent) : QWidget(parent), level_(level) {}

void BatteryWidget::setLevel(int level) {
  if (level == level_) return;
  level_ = level;
  update();
}

QRgb BatteryWidget::fillColor(double level) {
  if (level > 40) return 0xFF4CD964;
  if (level > 20) return 0xFFFBB32C;
  return 0xFFF1385A;
}

void BatteryWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, QRectF(rect()), level_);
}

void BatteryWidget::paint(QPainter& p, const QRectF& r, int level) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(r.topLeft());
  const QColor grey(0x9E, 0x9E, 0x9E);
  const qreal w = r.width(), h = r.height();
  const qreal capH = std::max<qreal>(2, h * 0.1);
  const QRectF cap(w * 0.3, 0, w * 0.4, capH);
  const QRectF body(0.5, capH + 0.5, w - 1, h - capH - 1);
  p.setPen(Qt::NoPen);
  p.setBrush(grey);
  p.drawRoundedRect(cap, 1, 1);
  p.setPen(QPen(grey, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(body, 2, 2);
  const QRectF inside = body.adjusted(1.5, 1.5, -1.5, -1.5);
  const qreal fill = inside.height() * std::clamp(level, 0, 100) / 100.0;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(fillColor(level)));
  p.drawRect(QRectF(inside.left(), inside.bottom() - fill, inside.width(), fill));
  p.restore();
}
