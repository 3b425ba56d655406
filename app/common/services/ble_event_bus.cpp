/*
 * Queues each event for a later scheduler turn, with the listeners it is meant for. Ending a
 * Subscription only marks its slot dead; the next add removes it.
 */
#include "services/ble_event_bus.h"

#include <exception>

#include "time/scheduler.h"
#include "utils/log.h"

Subscription BleEventBus::add(std::function<void(const BleEvent&)> fn) {
  std::erase_if(slots_, [](const auto& s) { return !s->alive; });
  auto slot = std::make_shared<Slot>();
  slot->fn = std::move(fn);
  slots_.push_back(slot);
  return Subscription([weak = std::weak_ptr<Slot>(slot)] {
    if (auto s = weak.lock()) s->alive = false;
  });
}

void BleEventBus::fire(BleEvent event) {
  std::vector<std::shared_ptr<Slot>> targets;
  for (const auto& s : slots_)
    if (s->alive) targets.push_back(s);
  if (targets.empty()) return;
  Scheduler::instance().schedule(0, [targets = std::move(targets), event = std::move(event)] {
    for (const auto& s : targets) {
      // A listener earlier in this same delivery may have ended this one, whose slot targets still
      // holds.
      if (!s->alive) continue;
      try {
        s->fn(event);
      } catch (const std::exception& e) {
        log::error("BleEventBus", e);
      }
    }
  });
}
