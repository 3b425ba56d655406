#pragma once

// The body's scale gesture from one mouse pointer: a press that moves further than the slop starts
// the gesture (start, then an update per move with the movement since the last one), its release
// ends it; a press released within the slop is a tap. A second quick tap near the first is a double
// tap. The crop tool uses the same tracker for its picture.

#include <QPointF>
#include <functional>

#include "pictavo/page/layer_interaction.h"

namespace pictavo {

class ScaleGestureTracker {
 public:
  static constexpr double kSlop = 3;            // logical pixels, for a mouse
  static constexpr qint64 kDoubleTapMs = 300;
  static constexpr double kDoubleTapSlop = 40;

  std::function<void(QPointF focalPoint)> onStart;
  std::function<void(const ScaleUpdateDetails&)> onUpdate;
  std::function<void()> onEnd;
  std::function<void(QPointF position)> onDoubleTapDown;
  std::function<void()> onDoubleTap;

  void pointerDown(QPointF position, qint64 timeMs);
  void pointerMove(QPointF position);
  // True when the press ended as a tap (no gesture started).
  bool pointerUp(QPointF position, qint64 timeMs);
  // Ends a running gesture without a tap (the pointer was taken away).
  void cancel();

  bool isDown() const { return down_; }
  bool started() const { return started_; }

 private:
  bool down_ = false;
  bool started_ = false;
  QPointF pressAt_;
  QPointF last_;
  bool secondTap_ = false;
  qint64 lastTapMs_ = -1;
  QPointF lastTapAt_;
};

}  // namespace pictavo
