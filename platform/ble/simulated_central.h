#pragma once

#include <QHash>
#include <memory>
#include <vector>

#include "ble/ble_central.h"
#include "ble/simulated_device.h"
#include "time/scheduler.h"


// A central whose devices live in the program's Scheduler (virtual time in tests). Devices advertise
// while discovery runs, connect, offer FFF0 with FFF6 (notify) and FFF7 (write), and speak the device side
// of the transfer protocol; each can be told to fail (SimFault).
class SimulatedCentral : public BleCentral {
 public:
  struct Options {
    qint64 advertiseIntervalMs = 1000;  // repeated advertisements while discovery runs
    qint64 connectDelayMs = 50;
    qint64 discoverDelayMs = 30;
    qint64 writeLatencyMs = 2;          // per write slice
    BleAdapterState initialState = BleAdapterState::poweredOn;
  };

  SimulatedCentral(QList<SimDeviceSpec> descriptions, QByteArray signingKey, Scheduler& scheduler);
  SimulatedCentral(QList<SimDeviceSpec> descriptions, QByteArray signingKey, Scheduler& scheduler, Options options);
  ~SimulatedCentral() override;

  // A few table cards and labels of all three types, one with a low battery.
  static QList<SimDeviceSpec> builtinDevices();

  BleAdapterState state() const override { return state_; }
  QCoro::Task<> startDiscovery(QList<QString> serviceFilter) override;
  QCoro::Task<> stopDiscovery() override;
  QCoro::Task<> connect(BlePeripheral peripheral) override;
  QCoro::Task<> disconnect(BlePeripheral peripheral) override;
  QCoro::Task<QList<GattService>> discoverServices(BlePeripheral peripheral) override;
  QCoro::Task<> setNotify(BlePeripheral peripheral, GattCharacteristic characteristic, bool enable) override;
  QCoro::Task<> write(BlePeripheral peripheral, GattCharacteristic characteristic, QByteArray value) override;
  QCoro::Task<int> maximumWriteLength(BlePeripheral peripheral, BleWriteType type) override;

  // Test controls.
  void setAdapterState(BleAdapterState s);
  // Discovery ends as if the radio had stopped it.
  void endDiscovery();
  bool isDiscovering() const { return discovering_; }
  SimulatedDevice* device(quint64 address);
  SimulatedDevice* device(const QString& addressText) { return device(addressText.toULongLong(nullptr, 16)); }
  bool isConnected(quint64 address) const;
  // Sizes of every write slice a device received, in order.
  QList<int> writeSizes(quint64 address) const;
  // Monotonic time at which the last write to a device began (-1 before any).
  qint64 lastWriteAtMs(quint64 address) const;
  const Options& options() const { return options_; }

 private:
  struct Node {
    std::unique_ptr<SimulatedDevice> device;
    quint64 liveId = 0;
    bool connected = false;
    bool notifying = false;
    bool connecting = false;  // asked, not yet connected (a refusing device stays so)
    Scheduler::TimerId pendingConnect = 0;
    QList<int> writes;
    qint64 lastWriteAt = -1;
  };

  Node* nodeFor(const BlePeripheral& p);
  Node& liveNode(const BlePeripheral& p);  // throws when unknown, stale, or not connected
  void advertise(quint64 generation, Node* node);
  void dropConnection(Node& node);
  BlePeripheral handleOf(const Node& node) const;

  Scheduler* scheduler_;
  Options options_;
  BleAdapterState state_;
  bool discovering_ = false;
  quint64 discoveryGeneration_ = 0;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
