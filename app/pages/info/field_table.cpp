/*
 * Lays out and paints a record's fields as a ruled table inside one widget, with no child widget
 * per cell. setFields stores the rows and fixes the widget's height to their sum; paintEvent later
 * walks the same list from the top. Both pick the row height from the field's type by the same
 * rule, so a change to one must be made in the other or rows are cut off.
 */
#include "field_table.h"

#include <QPaintEvent>
#include <QPainter>

#include "card_pictures.h"
#include "info_style.h"

namespace info_pages {

FieldTable::FieldTable(QWidget* parent) : QWidget(parent) {}

void FieldTable::setFields(QList<Field> fields) {
  fields_ = std::move(fields);
  // Two text rows and an avatar give 35 + 35 + 60 = 130; the floor of 1 keeps an empty list from
  // fixing the height at zero.
  setFixedHeight(std::max(1, contentHeight()));
  update();
}

int FieldTable::contentHeight() const {
  int h = 0;
  for (const Field& f : fields_) h += f.type == BlockType::text ? kTextRow : kOtherRow;
  return h;
}

QSize FieldTable::sizeHint() const { return QSize(200, contentHeight()); }

void FieldTable::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QFont small = font();
  small.setPixelSize(12);
  p.setFont(small);
  const qreal dpr = devicePixelRatioF();
  const int w = width() - 1;
  // A widget 301 wide gives w = 300, a name cell of 120 and a value cell of 180.
  const int split = w * 2 / 5;
  const QPen line(lineColor(), 1);
  int y = 0;
  for (int i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    const int h = f.type == BlockType::text ? kTextRow : kOtherRow;
    const QRect row(0, y, w, h);
    // Advanced before the skip below, so that a row outside the dirty area still pushes the later
    // ones down.
    y += h;
    if (!row.intersects(e->rect())) continue;
    const QRect name(0, row.top(), split, h), value(split, row.top(), w - split, h);
    p.setPen(Qt::black);
    p.drawText(name.adjusted(4, 0, -4, 0), Qt::AlignCenter, p.fontMetrics().elidedText(f.key, Qt::ElideRight, name.width() - 8));
    switch (f.type) {
      case BlockType::text:
        p.drawText(value.adjusted(4, 0, -4, 0), Qt::AlignCenter, p.fontMetrics().elidedText(f.value, Qt::ElideRight, value.width() - 8));
        break;
      case BlockType::avatar: {
        // Asked for in device pixels and drawn into a box in logical ones: at a ratio of 2, a row
        // of 60 asks for 120.
        const QImage pic = circlePicture(f.value, int(h * dpr));
        if (!pic.isNull()) {
          p.drawImage(QRectF(value.center().x() - h / 2.0, value.top(), h, h), pic);
        } else {
          const QRectF box(value.center().x() - 20, value.center().y() - 20, 40, 40);
          p.drawImage(box, errorPicture());
        }
        break;
      }
      case BlockType::qrCode: {
        const int side = h - 8;
        const QImage pic = qrPicture(f.value, int(side * dpr));
        const QRectF box(value.center().x() - side / 2.0, value.top() + 4, side, side);
        if (!pic.isNull()) p.drawImage(box, pic);
        else p.drawImage(QRectF(value.center().x() - 20, value.center().y() - 20, 40, 40), errorPicture());
        break;
      }
      // The value cell stays blank, but its lines are still drawn below.
      case BlockType::image:
        break;
    }
    // Left and bottom lines on the name cell, left, right and bottom on the value cell, and a top
    // line on the first row only.
    p.setPen(line);
    // bottom() is the row's last pixel, so a first row of 35 has its lower line at 34.5, the
    // centre of pixel 34.
    p.drawLine(QPointF(0.5, row.top()), QPointF(0.5, row.bottom() + 0.5));
    p.drawLine(QPointF(split + 0.5, row.top()), QPointF(split + 0.5, row.bottom() + 0.5));
    p.drawLine(QPointF(w - 0.5, row.top()), QPointF(w - 0.5, row.bottom() + 0.5));
    p.drawLine(QPointF(0, row.bottom() + 0.5), QPointF(w, row.bottom() + 0.5));
    if (i == 0) p.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
  }
}

}  // namespace info_pages
