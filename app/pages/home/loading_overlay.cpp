/*
 * Draws a busy ring, an icon message or a toast over the main window, or over the modal dialog
 * open above it. The show calls all go through present(), which sets mode and text, starts the
 * timer that ends everything but busy, and moves the widget onto its current host; close() resets
 * this state and gives the focus back. Painting and input handling read the mode to decide what to
 * do.
 */
#include "loading_overlay.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "overlay_host.h"
#include "shell_style.h"

namespace {

constexpr int kPadding = 15;
constexpr int kIconSize = 40;
constexpr int kMaxTextWidth = 300;
constexpr int kToastBottom = 60;

}  // namespace

OverlayWidget::OverlayWidget(QWidget* window, Scheduler& scheduler)
    : QWidget(window), window_(window), displayTimer_(scheduler) {
  setObjectName("loadingOverlay");
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  // Hidden explicitly, because Qt would otherwise show this child together with its window.
  QWidget::hide();
  window->installEventFilter(this);
  setGeometry(window->rect());
  spin_.setInterval(16);
  QObject::connect(&spin_, &QTimer::timeout, this, [this] {
    // At 8 degrees every 16 ms, a full turn takes 45 steps, or about 0.72 seconds.
    angle_ = (angle_ + 8) % 360;
    update();
  });
}

void OverlayWidget::applyStyle(const LoadingStyle& style) { style_ = style; }

void OverlayWidget::show(const QString& status) { present(Mode::busy, status); }
void OverlayWidget::showSuccess(const QString& text) { present(Mode::success, text); }
void OverlayWidget::showError(const QString& text) { present(Mode::error, text); }
void OverlayWidget::showInfo(const QString& text) { present(Mode::info, text); }
void OverlayWidget::toast(const QString& text) { present(Mode::toast, text); }

void OverlayWidget::dismiss() {
  interactions_ = true;
  close();
}

// Ends a busy ring without cutting short a message or toast that has replaced it in the meantime.
void OverlayWidget::dismissBusy() {
  if (mode_ == Mode::busy) close();
}

void OverlayWidget::present(Mode mode, const QString& text) {
  mode_ = mode;
  text_ = text;
  // The timer of an earlier message may still be running and would close the new content too soon.
  displayTimer_.cancel();
  if (mode != Mode::busy) displayTimer_.start(style_.displayTimeMs, [this] { close(); });
  if (mode == Mode::busy)
    spin_.start();
  else
    spin_.stop();
  // A toast lets every input through to the page; the mask of the others takes it.
  setAttribute(Qt::WA_TransparentForMouseEvents, mode == Mode::toast && interactions_);
  // Chosen again on each call, since a dialog may have opened or closed since the last one. The
  // geometry is read from the parent after the move, as the new host can have another size.
  moveOverlayTo(this, overlayHost(window_), this);
  setGeometry(parentWidget()->rect());
  QWidget::show();
  raise();
  // The mask takes the keyboard too; a toast leaves it where it is.
  if (mode != Mode::toast && !hasFocus()) {
    // Not reached while the mask already has the focus, so going from busy to success keeps the
    // widget that had it before the ring.
    focusBefore_ = QApplication::focusWidget();
    setFocus(Qt::OtherFocusReason);
  }
  update();
}

void OverlayWidget::close() {
  displayTimer_.cancel();
  spin_.stop();
  mode_ = Mode::none;
  text_.clear();
  // Read before hiding, because a hidden widget loses its focus. If the user's focus has already
  // gone elsewhere, it is left there.
  const bool hadFocus = hasFocus();
  QWidget::hide();
  if (hadFocus && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
  focusBefore_ = nullptr;
}

// Accepting the key stops it from travelling on to the parent widget behind the mask.
void OverlayWidget::keyPressEvent(QKeyEvent* e) { e->accept(); }

// An icon message with a text of 120 by 18 gives a width of 120 + 30 = 150 and a height of 40 + 10
// + 18 + 30 = 98. Without text the width would be 70, so the minimum of 100 applies, and the
// height is 70.
QSize OverlayWidget::contentSize() const {
  const QFontMetrics fm(font());
  const QRect t = text_.isEmpty() ? QRect() : fm.boundingRect(QRect(0, 0, kMaxTextWidth, 1000), Qt::TextWordWrap, text_);
  if (mode_ == Mode::toast) return {t.width() + 2 * kPadding, t.height() + 2 * 10};
  const int top = mode_ == Mode::busy ? style_.indicatorSize : kIconSize;
  const int w = qMax(top, t.width());
  const int h = top + (text_.isEmpty() ? 0 : 10 + t.height());
  return {qMax(w + 2 * kPadding, 100), h + 2 * kPadding};
}

QRect OverlayWidget::boxRect() const {
  if (mode_ == Mode::none) return {};
  const QSize s = contentSize();
  // The toast's lower edge stays 60 pixels above the bottom: in a host 600 high, a toast 40 high
  // starts at 500.
  if (mode_ == Mode::toast) return QRect((width() - s.width()) / 2, height() - kToastBottom - s.height(), s.width(), s.height());
  return QRect((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void OverlayWidget::paintEvent(QPaintEvent*) {
  if (mode_ == Mode::none) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (mode_ != Mode::toast) p.fillRect(rect(), QColor::fromRgba(style_.maskColor));
  const QRect box = boxRect();
  QPainterPath bg;
  bg.addRoundedRect(box, style_.radius, style_.radius);
  p.fillPath(bg, QColor::fromRgba(style_.backgroundColor));

  const QColor textColour = QColor::fromRgba(style_.textColor);
  if (mode_ == Mode::toast) {
    p.setPen(textColour);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text_);
    return;
  }
  const int top = box.top() + kPadding;
  if (mode_ == Mode::busy) {
    const int d = style_.indicatorSize;
    const QRectF ring(box.center().x() - d / 2.0, top, d, d);
    QPen pen(QColor::fromRgba(style_.indicatorColor), style_.indicatorLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The negated start makes
    // the ring turn clockwise, and the span of 270 degrees leaves a quarter of it open.
    p.drawArc(ring.adjusted(1, 1, -1, -1), -angle_ * 16, 270 * 16);
  } else {
    const char16_t glyph = mode_ == Mode::success ? icons::checkCircle : mode_ == Mode::error ? icons::cancel : icons::info;
    p.drawPixmap(box.center().x() - kIconSize / 2, top, shell::iconPixmap(glyph, kIconSize, textColour));
  }
  if (!text_.isEmpty()) {
    const int head = mode_ == Mode::busy ? style_.indicatorSize : kIconSize;
    p.setPen(textColour);
    p.drawText(QRect(box.left() + kPadding, top + head + 10, box.width() - 2 * kPadding, box.bottom() - top - head - 10),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text_);
  }
}

void OverlayWidget::mousePressEvent(QMouseEvent* e) {
  // The mask takes the input; a tap anywhere on it closes the overlay.
  e->accept();
  if (style_.dismissOnTap && mode_ != Mode::toast) close();
}

bool OverlayWidget::eventFilter(QObject* watched, QEvent* e) {
  if (watched != parentWidget()) return false;
  if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  // The dialog that hosts the overlay closes (and may be deleted): back onto the main window.
  if (e->type() == QEvent::Hide && watched != window_) {
    moveOverlayTo(this, window_, this);
    setGeometry(window_->rect());
    raise();
  }
  return false;
}
