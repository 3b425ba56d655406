/*
 * Keeps an ordered list of borrowed target pointers and walks a copy of it backwards, so the
 * target registered last wins; a second function decides from an object's behaviour, its box and
 * its children whether it receives an event and whether it reports a hit.
 */
#include "pictavo/page/deferred_pointer.h"

#include <algorithm>

namespace pictavo {

void DeferredPointerHandlerLink::add(DeferredTarget* target) {
  if (std::find(targets_.begin(), targets_.end(), target) != targets_.end()) return;
  targets_.push_back(target);
  changed.fire();
}

void DeferredPointerHandlerLink::remove(DeferredTarget* target) {
  const auto it = std::find(targets_.begin(), targets_.end(), target);
  if (it == targets_.end()) return;
  targets_.erase(it);
  changed.fire();
}

void DeferredPointerHandlerLink::clear() {
  if (targets_.empty()) return;
  targets_.clear();
  changed.fire();
}

DeferredHit hitTestDeferred(const DeferredPointerHandlerLink& link, QPointF position,
                            const std::function<bool(QPointF)>& ordinary) {
  const std::vector<DeferredTarget*> targets = link.painters();  // a hit test must not see the list change
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    DeferredTarget* t = *it;
    bool invertible = false;
    // A transform that collapses an axis, such as a scale of 0, has no inverse, so no local
    // position exists to test.
    const QTransform inverse = t->toHandler().inverted(&invertible);
    if (!invertible) continue;
    const QPointF local = inverse.map(position);
    if (t->hitTest(local)) return {t, local, true};
  }
  return {nullptr, position, ordinary ? ordinary(position) : false};
}

OutsideHitResult outsideHitTest(OutsideHitTestBehavior b, bool insideBox, bool childHit) {
  const bool all = b == OutsideHitTestBehavior::all;
  if (!insideBox) return {all, false};
  const bool hit = childHit || b == OutsideHitTestBehavior::opaque;
  // Inside the box with no child hit, translucent gives {true, false} and deferToChild gives
  // {false, false}.
  return {all || hit || b == OutsideHitTestBehavior::translucent, hit};
}

}  // namespace pictavo
