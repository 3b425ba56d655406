#include "widgets/section.h"

#include <QPainter>

Section::Section(int width, QMargins margin, QColor color, QWidget* parent)
    : QWidget(parent), barWidth_(width), margin_(margin), color_(color) {
  setFixedWidth(width + margin.left() + margin.right());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void Section::setColor(const QColor& color) {
  color_ = color;
  update();
}

QColor Section::color() const { return color_.isValid() ? color_ : palette().color(QPalette::Highlight); }

QSize Section::sizeHint() const { return {barWidth_ + margin_.left() + margin_.right(), 16}; }

void Section::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color());
  p.drawRoundedRect(QRectF(rect().marginsRemoved(margin_)), 2.5, 2.5);
}
