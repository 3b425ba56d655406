#pragma once

#include <qcoro/qcorotask.h>

#include "ble/ble_types.h"
#include "reactive/signal.h"

// The Bluetooth LE central role. Operations throw BleError when they fail; the four streams report
// what the radio sees. All calls and callbacks on the UI thread.
class BleCentral {
 public:
  virtual ~BleCentral() = default;

  virtual BleAdapterState state() const = 0;

  // Starts LE discovery; every report, repeated advertisements included, goes to `discovered`.
  virtual QCoro::Task<> startDiscovery(QList<QString> serviceFilter) = 0;
  virtual QCoro::Task<> stopDiscovery() = 0;

  // Asks for a connection and returns once asked; the outcome comes on `connectionChanged`.
  // Fails for a handle that discovery did not deliver.
  virtual QCoro::Task<> connect(BlePeripheral peripheral) = 0;
  // Drops the connection, or cancels one still pending.
  virtual QCoro::Task<> disconnect(BlePeripheral peripheral) = 0;
  virtual QCoro::Task<QList<GattService>> discoverServices(BlePeripheral peripheral) = 0;
  // Switches notifications through the client configuration descriptor.
  virtual QCoro::Task<> setNotify(BlePeripheral peripheral, GattCharacteristic characteristic, bool enable) = 0;
  // One write with response, complete when the peripheral confirmed it.
  virtual QCoro::Task<> write(BlePeripheral peripheral, GattCharacteristic characteristic, QByteArray value) = 0;
  // Bytes per write: the negotiated ATT MTU less 3, clamped to 20..512.
  virtual QCoro::Task<int> maximumWriteLength(BlePeripheral peripheral, BleWriteType type) = 0;

  Signal<BleAdapterState> stateChanged;
  Signal<DiscoveryEvent> discovered;
  Signal<ConnectionEvent> connectionChanged;
  Signal<NotificationEvent> notified;
  // Discovery ended without stopDiscovery (the radio or the platform stopped it).
  Signal<> discoveryEnded;

  static int clampWriteLength(int mtu) { return qBound(20, mtu - 3, 512); }
};
