/*
 * Lays a dimmed widget over its parent, keeps it at the parent's size and shows the content in a
 * strip at the bottom. Closing completes the result once, hides the sheet and schedules its
 * deletion; destruction completes it too, so a sheet that goes away with its parent still reports
 * an empty result.
 */
#include "pictavo/page/bottom_sheet.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pictavo {

namespace {
constexpr int kHandleArea = 22;  // the drag handle's strip at the sheet's top
}

ModalBottomSheet::ModalBottomSheet(QWidget* over, QRgb background, int maxHeight)
    : QWidget(over), background_(background), maxHeight_(maxHeight) {
  setObjectName(QStringLiteral("modalBottomSheet"));
  over->installEventFilter(this);
  setGeometry(over->rect());
  show();
  raise();
}

ModalBottomSheet::~ModalBottomSheet() { result_.complete(std::nullopt); }

QRect ModalBottomSheet::sheetRect() const {
  // The handle's strip comes on top of maxHeight. With 300 in an 800-high parent the sheet is 322
  // high and the content keeps its 300.
  const int h = std::min(maxHeight_ + kHandleArea, height());
  return QRect(0, height() - h, width(), h);
}

void ModalBottomSheet::place() {
  if (content_) content_->setGeometry(sheetRect().adjusted(0, kHandleArea, 0, 0));
}

void ModalBottomSheet::setContent(QWidget* content) {
  content_ = content;
  // Reparenting hides a widget, hence the show() below; it also makes the sheet the content's
  // owner.
  content->setParent(this);
  place();
  content->show();
  content->setFocus(Qt::OtherFocusReason);
}

void ModalBottomSheet::closeWith(std::optional<std::any> value) {
  // The first close wins, and later calls change nothing.
  if (!result_.complete(std::move(value))) return;
  // The keyboard goes back to the page beneath, not to whatever follows the sheet in the window.
  if (isAncestorOf(QApplication::focusWidget()) && parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  hide();
  // Deletion is deferred because the call may come from the sheet's own mouse handler.
  deleteLater();
}

void ModalBottomSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(0x8A000000));
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF s = sheetRect();
  QPainterPath path;
  // The shape runs 28 past the bottom and is clipped, so only the top corners look round.
  path.addRoundedRect(s.adjusted(0, 0, 0, 28), 28, 28);
  p.setClipRect(s);
  p.fillPath(path, QColor::fromRgba(background_));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawRoundedRect(QRectF(s.center().x() - 16, s.top() + 9, 32, 4), 2, 2);
}

void ModalBottomSheet::mousePressEvent(QMouseEvent* e) {
  if (!sheetRect().contains(e->position().toPoint())) closeWith(std::nullopt);
}

bool ModalBottomSheet::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    place();
  }
  // The event is only observed, so the parent still handles its own resize.
  return false;
}

}  // namespace pictavo
