/*
 * Guards leaving a page, turns layout sizes into resize events, and stores small view values that
 * repaint one widget. Setters store the value first and then touch the widget. Hosts are held as
 * QPointer, so a setter called after its host is gone still stores the value and skips the
 * repaint.
 */
#include "pictavo/page/extended_controls.h"

#include <QPainter>

#include "pictavo/page/loading_dialog.h"

namespace pictavo {

// An empty `canPop_` counts as a yes.
bool ExtendedPopScope::allowsPop() const {
  return (!canPop_ || canPop_()) && !LoadingDialog::instance().hasActiveOverlay();
}

bool ExtendedPopScope::attemptPop(const std::function<void()>& pop) {
  // Decided once, before `pop` runs, so the report below does not change with what `pop` does.
  const bool allowed = allowsPop();
  if (allowed && pop) pop();
  if (!allowed) {
    LoadingDialog& dialog = LoadingDialog::instance();
    if (dialog.hasActiveOverlay() && dialog.isDismissible()) dialog.hide();
  }
  if (onPopInvoked_) onPopInvoked_(allowed);
  return allowed;
}

ScreenResizeDetector::ScreenResizeDetector(std::function<void(ResizeEvent)> onResizeUpdate,
                                           std::function<void(ResizeEvent)> onResizeEnd, Scheduler& scheduler)
    : onUpdate_(std::move(onResizeUpdate)), onEnd_(std::move(onResizeEnd)), debounce_(kSettleMs, scheduler) {}

void ScreenResizeDetector::layout(QSizeF available) {
  if (available == last_) return;
  const QSizeF old = last_;
  last_ = available;
  if (onUpdate_) onUpdate_({old, available});
  if (!resizing_) {
    // The burst starts at its first new size, not the one before: 0 × 0 → 800 × 600 → 800 × 500
    // ends with 800 × 600 → 800 × 500.
    start_ = available;
    resizing_ = true;
  }
  debounce_([this, available] {
    // Copied and cleared before the callback, so a layout() made inside it opens a new burst.
    const QSizeF start = start_;
    resizing_ = false;
    if (onEnd_) onEnd_({start, available});
  });
}

bool ExtendedInteractiveViewer::setEnableInteraction(bool enable) {
  if (enable == enableInteraction_) return false;
  enableInteraction_ = enable;
  return true;
}

ExtendedMouseRegion::ExtendedMouseRegion(QWidget* host, Qt::CursorShape initial) : host_(host), current_(initial) {
  if (host_) host_->setCursor(initial);
}

void ExtendedMouseRegion::setCursor(Qt::CursorShape cursor) {
  if (cursor == current_) return;
  current_ = cursor;
  if (host_) host_->setCursor(cursor);
}

ExtendedCustomPaint::ExtendedCustomPaint(Painter foregroundPainter, bool isComplex, bool willChange, QWidget* parent)
    : QWidget(parent), painter_(std::move(foregroundPainter)), isComplex_(isComplex), willChange_(willChange) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ExtendedCustomPaint::update(std::optional<Painter> foregroundPainter, std::optional<bool> isComplex,
                                 std::optional<bool> willChange) {
  // An optional that holds an empty painter clears the stored one.
  if (foregroundPainter) painter_ = std::move(*foregroundPainter);
  if (isComplex) isComplex_ = *isComplex;
  if (willChange) willChange_ = *willChange;
  // Qualified because this class's own update() hides the base one.
  QWidget::update();
}

void ExtendedCustomPaint::paintEvent(QPaintEvent*) {
  if (!painter_) return;
  QPainter p(this);
  painter_(p, QSizeF(size()));
}

void ExtendedTransform::setScale(double scale) {
  scale_ = scale;
  if (host_) host_->update();
}

void ExtendedTransform::setOffset(QPointF offset) {
  offset_ = offset;
  if (host_) host_->update();
}

}  // namespace pictavo
