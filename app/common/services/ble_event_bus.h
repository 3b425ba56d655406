#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "ble/ble_types.h"
#include "reactive/signal.h"

class BleDevice;

// A discovery that added a device to BlePlusService::devices.
struct NewDeviceEvent {
  std::shared_ptr<BleDevice> device;
};

using BleEvent = std::variant<DiscoveryEvent, NewDeviceEvent, ConnectionEvent, NotificationEvent>;

// The device subsystem's broadcast bus. Delivery is asynchronous (the scheduler's next turn); an event
// reaches the listeners registered when it was fired and still registered when it is delivered.
class BleEventBus {
 public:
  template <typename E>
  [[nodiscard]] Subscription listen(std::function<void(const E&)> fn) {
    return add([fn = std::move(fn)](const BleEvent& e) {
      if (const E* ev = std::get_if<E>(&e)) fn(*ev);
    });
  }

  void fire(BleEvent event);

 private:
  struct Slot {
    bool alive = true;
    std::function<void(const BleEvent&)> fn;
  };
  Subscription add(std::function<void(const BleEvent&)> fn);

  std::vector<std::shared_ptr<Slot>> slots_;
};
