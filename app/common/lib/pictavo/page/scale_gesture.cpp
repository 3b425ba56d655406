/*
 * Sorts one pointer's presses, moves and releases into scale gestures, taps and double taps. A
 * press stays a possible tap until a move passes the slop; pointerUp or cancel then ends it. The
 * last tap's time and place outlive the press, so pointerDown can recognise a second one.
 */
#include "pictavo/page/scale_gesture.h"

#include <QLineF>

namespace pictavo {

void ScaleGestureTracker::pointerDown(QPointF p, qint64 timeMs) {
  down_ = true;
  started_ = false;
  pressAt_ = last_ = p;
  secondTap_ = lastTapMs_ >= 0 && timeMs - lastTapMs_ <= kDoubleTapMs && QLineF(p, lastTapAt_).length() <= kDoubleTapSlop;
  if (secondTap_ && onDoubleTapDown) onDoubleTapDown(p);
}

void ScaleGestureTracker::pointerMove(QPointF p) {
  if (!down_) return;
  if (!started_) {
    if (QLineF(p, pressAt_).length() <= kSlop) return;
    started_ = true;
    secondTap_ = false;
    // Drops the slop distance: pressed at x 0, a move to 5 starts the gesture, and a move to 9
    // reports a delta of 4.
    last_ = p;
    if (onStart) onStart(p);
    return;
  }
  ScaleUpdateDetails d;
  d.focalPoint = p;
  d.focalPointDelta = p - last_;
  last_ = p;
  if (onUpdate) onUpdate(d);
}

bool ScaleGestureTracker::pointerUp(QPointF p, qint64 timeMs) {
  if (!down_) return false;
  down_ = false;
  if (started_) {
    started_ = false;
    lastTapMs_ = -1;
    if (onEnd) onEnd();
    return false;
  }
  if (secondTap_) {
    secondTap_ = false;
    // Forgets the tap, so a quick third one starts a new pair.
    lastTapMs_ = -1;
    if (onDoubleTap) onDoubleTap();
  } else {
    lastTapMs_ = timeMs;
    lastTapAt_ = p;
  }
  return true;
}

void ScaleGestureTracker::cancel() {
  const bool was = started_;
  down_ = started_ = secondTap_ = false;
  if (was && onEnd) onEnd();
}

}  // namespace pictavo
