#pragma once

// Small pieces of state the editors change many times a second, each repainting only what shows it;
// the pop guard of the editor pages; and the resize detector that reports changes of the space an
// editor has, with a debounced end event.

#include <QCursor>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

#include "pictavo/model/unique_id.h"

namespace pictavo {

// ---- pop guard ----------------------------------------------------------------------------------------

// Whether an editor page may leave. A pop is refused while any loading dialog shows (so no page
// leaves from under its own dialog); otherwise it is allowed exactly when `canPop` holds.
class ExtendedPopScope {
 public:
  ExtendedPopScope(std::function<bool()> canPop, std::function<void(bool didPop)> onPopInvoked = {})
      : canPop_(std::move(canPop)), onPopInvoked_(std::move(onPopInvoked)) {}

  bool allowsPop() const;
  // An attempt to leave: runs `pop` when allowed. When refused and the showing dialog may be
  // dismissed, hides it. Then, in every case, reports whether the pop happened.
  bool attemptPop(const std::function<void()>& pop);

 private:
  std::function<bool()> canPop_;
  std::function<void(bool)> onPopInvoked_;
};

// ---- resize detector ------------------------------------------------------------------------------------

struct ResizeEvent {
  QSizeF oldSize;
  QSizeF newSize;
};

// Fed with the available size on every layout pass: reports each change at once (old → new) and,
// 50 ms after the last change of a burst, one end event from the size at the burst's first change to
// the last size. The first pass reports a change from 0 × 0.
class ScreenResizeDetector {
 public:
  ScreenResizeDetector(std::function<void(ResizeEvent)> onResizeUpdate, std::function<void(ResizeEvent)> onResizeEnd,
                       Scheduler& scheduler = Scheduler::instance());
  ~ScreenResizeDetector() { dispose(); }

  void layout(QSizeF available);
  void dispose() { debounce_.dispose(); }
  QSizeF lastSize() const { return last_; }
  bool resizing() const { return resizing_; }

  static constexpr qint64 kSettleMs = 50;

 private:
  std::function<void(ResizeEvent)> onUpdate_;
  std::function<void(ResizeEvent)> onEnd_;
  QSizeF start_{0, 0};
  QSizeF last_{0, 0};
  Debounce debounce_;
  bool resizing_ = false;
};

// ---- the content viewer ---------------------------------------------------------------------------------

// The main editor's content viewer. Zooming is off in this system, so it shows its content unscaled:
// the scale factor stays 1 and the offset (0, 0); only its interaction flag changes.
class ExtendedInteractiveViewer {
 public:
  explicit ExtendedInteractiveViewer(bool enableInteraction = true) : enableInteraction_(enableInteraction) {}
  // True when the flag changed (the viewer "rebuilt").
  bool setEnableInteraction(bool enable);
  bool enableInteraction() const { return enableInteraction_; }
  double scaleFactor() const { return 1; }
  QPointF offset() const { return {0, 0}; }

 private:
  bool enableInteraction_;
};

// ---- wrappers that repaint only their host --------------------------------------------------------------

// A cursor kept for a widget, set on it only when it differs.
class ExtendedMouseRegion {
 public:
  explicit ExtendedMouseRegion(QWidget* host, Qt::CursorShape initial = Qt::ArrowCursor);
  void setCursor(Qt::CursorShape cursor);
  Qt::CursorShape currentCursor() const { return current_; }

 private:
  QPointer<QWidget> host_;
  Qt::CursorShape current_;
};

// A foreground painter over the widget's own content; setters repaint only this widget. The starting
// values are taken once; a later configuration does not change them.
class ExtendedCustomPaint : public QWidget {
 public:
  using Painter = std::function<void(QPainter&, QSizeF)>;
  ExtendedCustomPaint(Painter foregroundPainter, bool isComplex = false, bool willChange = false,
                      QWidget* parent = nullptr);
  // Each given value replaces the stored one; absent ones stay.
  void update(std::optional<Painter> foregroundPainter, std::optional<bool> isComplex = std::nullopt,
              std::optional<bool> willChange = std::nullopt);
  void setForegroundPainter(Painter painter) { update(std::move(painter)); }
  bool isComplex() const { return isComplex_; }
  bool willChange() const { return willChange_; }
  bool hasForegroundPainter() const { return bool(painter_); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Painter painter_;
  bool isComplex_;
  bool willChange_;
};

// A scale about the centre and a translation, stored for a host that draws through them.
class ExtendedTransform {
 public:
  explicit ExtendedTransform(QWidget* host, double scale = 1, QPointF offset = {}) : host_(host), scale_(scale), offset_(offset) {}
  void setScale(double scale);
  void setOffset(QPointF offset);
  double scale() const { return scale_; }
  QPointF offset() const { return offset_; }

 private:
  QPointer<QWidget> host_;
  double scale_;
  QPointF offset_;
};

}  // namespace pictavo
