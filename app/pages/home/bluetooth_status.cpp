/*
 * Publishes the Bluetooth service's adapter state and scanning flag as one status in the registry,
 * where the settings dialog looks it up. A change in either signal rebuilds the whole status from
 * the service.
 */
#include "bluetooth_status.h"

#include <vector>

#include "reactive/registry.h"
#include "services/ble_plus_service.h"
#include "settings_dialog.h"

namespace {

BluetoothStatus::Adapter adapterOf(BleAdapterState s) {
  switch (s) {
    case BleAdapterState::poweredOn:
      return BluetoothStatus::Adapter::poweredOn;
    case BleAdapterState::poweredOff:
      return BluetoothStatus::Adapter::poweredOff;
    case BleAdapterState::unauthorized:
      return BluetoothStatus::Adapter::unauthorized;
    case BleAdapterState::unsupported:
      return BluetoothStatus::Adapter::unsupported;
    default:
      return BluetoothStatus::Adapter::unknown;
  }
}

// The source with the subscriptions that keep it current.
struct BleStatusSource : BluetoothStatusSource {
  std::vector<Subscription> subs;
  void sync(BlePlusService& ble) { status.set(BluetoothStatus{adapterOf(ble.state()), ble.isScanning()}); }
};

}  // namespace

void bindBluetoothStatus() {
  Registry& r = Registry::instance();
  BlePlusService* ble = r.tryFind<BlePlusService>();
  if (!ble) return;
  auto source = std::make_shared<BleStatusSource>();
  // Filled before it is registered, so the first reader finds the current state and not the
  // default one.
  source->sync(*ble);
  // The callbacks take a plain pointer because the source holds their subscriptions; a shared
  // pointer captured there would let the source keep itself alive.
  BleStatusSource* raw = source.get();
  source->subs.push_back(ble->state.listen([raw, ble] { raw->sync(*ble); }));
  source->subs.push_back(ble->isScanning.listen([raw, ble] { raw->sync(*ble); }));
  r.put<BluetoothStatusSource>(source);
}
