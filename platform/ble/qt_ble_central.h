#pragma once

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QObject>
#include <QPointer>

#include "ble/ble_central.h"

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QLowEnergyController;
class QLowEnergyService;

// The central over QtBluetooth. Without an adapter it reports `unsupported` and every operation fails
// with an error; nothing crashes.
class QtBleCentral : public QObject, public BleCentral {
 public:
  QtBleCentral();
  ~QtBleCentral() override;

  BleAdapterState state() const override { return state_; }
  QCoro::Task<> startDiscovery(QList<QString> serviceFilter) override;
  QCoro::Task<> stopDiscovery() override;
  QCoro::Task<> connect(BlePeripheral peripheral) override;
  QCoro::Task<> disconnect(BlePeripheral peripheral) override;
  QCoro::Task<QList<GattService>> discoverServices(BlePeripheral peripheral) override;
  QCoro::Task<> setNotify(BlePeripheral peripheral, GattCharacteristic characteristic, bool enable) override;
  QCoro::Task<> write(BlePeripheral peripheral, GattCharacteristic characteristic, QByteArray value) override;
  QCoro::Task<int> maximumWriteLength(BlePeripheral peripheral, BleWriteType type) override;

  // The advertisement of a Qt report (several manufacturer entries come smallest company id first,
  // since QtBluetooth does not keep their advertised order).
  static BleAdvertisement advertisementOf(const QBluetoothDeviceInfo& info);

 private:
  struct Peer {
    QBluetoothDeviceInfo info;
    quint64 liveId = 0;
    QPointer<QLowEnergyController> controller;
    QHash<QString, QPointer<QLowEnergyService>> services;
    bool connected = false;
  };

  void updateState();
  void report(const QBluetoothDeviceInfo& info);
  Peer& peerFor(const BlePeripheral& p);  // throws for unknown or stale handles
  QLowEnergyService* serviceFor(Peer& peer, const QString& serviceUuid);
  BlePeripheral handleOf(const Peer& peer) const;
  void dropController(Peer& peer);

  QBluetoothLocalDevice* local_ = nullptr;
  QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
  bool discoveryWanted_ = false;  // started and not stopped by us
  BleAdapterState state_ = BleAdapterState::unknown;
  QHash<quint64, Peer> peers_;  // by address
  quint64 nextLiveId_ = 0;
};
