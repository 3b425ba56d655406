#pragma once

// Hit tests for controls painted far from where they are laid out: the layers of the main editor are
// drawn through their own transforms, their selection frames reach past their boxes, and the crop
// tool moves and turns its picture freely. A handler tests its registered deferred targets first,
// each through its complete transform, newest first; only when none is hit does its ordinary content
// get the pointer. A listener with the behaviour `all` takes every event that reaches it, inside its
// box or not.

#include <QPointF>
#include <QTransform>
#include <functional>
#include <vector>

#include "reactive/signal.h"

namespace pictavo {

// Something drawn through a transform: where it is (its coordinates → the handler's) and its own hit
// test in its coordinates.
struct DeferredTarget {
  std::function<QTransform()> toHandler;
  std::function<bool(QPointF local)> hitTest;
};

// The handler's list of deferred targets, in registration order.
class DeferredPointerHandlerLink {
 public:
  // Appends unless already listed; notifies only when it appended.
  void add(DeferredTarget* target);
  // Removes when listed, then notifies; otherwise nothing happens.
  void remove(DeferredTarget* target);
  void clear();
  const std::vector<DeferredTarget*>& painters() const { return targets_; }
  Signal<> changed;

 private:
  std::vector<DeferredTarget*> targets_;
};

struct DeferredHit {
  DeferredTarget* target = nullptr;  // the deferred target hit, or null
  QPointF local;                     // the position in its coordinates
  bool hit = false;                  // a target or the ordinary content was hit
};

// The handler's hit test at `position` (handler coordinates): the deferred targets newest first,
// each at the position mapped through its inverted transform (a target whose transform cannot be
// inverted is skipped); then `ordinary`, the handler's own content (no content: no hit).
DeferredHit hitTestDeferred(const DeferredPointerHandlerLink& link, QPointF position,
                            const std::function<bool(QPointF)>& ordinary = {});

enum class OutsideHitTestBehavior { deferToChild, opaque, translucent, all };

struct OutsideHitResult {
  bool receives;  // the object gets the event
  bool hit;       // it reports a hit (the test stops at it)
};

// The hit test of an object with `behaviour`: `all` receives every event that reaches it yet reports
// a miss outside its box, so what lies beneath is tested too.
OutsideHitResult outsideHitTest(OutsideHitTestBehavior behaviour, bool insideBox, bool childHit);

}  // namespace pictavo
