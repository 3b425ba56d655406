#include "ble/qt_ble_central.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <algorithm>

#include "time/completer.h"

namespace {

constexpr qint64 kOperationTimeoutMs = 30000;

QString uuidText(const QBluetoothUuid& u) { return u.toString(QUuid::WithoutBraces).toUpper(); }

QByteArray uuidBytes(const QBluetoothUuid& u) { return u.toRfc4122(); }

quint8 propertiesOf(QLowEnergyCharacteristic::PropertyTypes p) {
  quint8 out = 0;
  if (p & QLowEnergyCharacteristic::Read) out |= gattRead;
  if (p & QLowEnergyCharacteristic::WriteNoResponse) out |= gattWriteWithoutResponse;
  if (p & QLowEnergyCharacteristic::Write) out |= gattWrite;
  if (p & QLowEnergyCharacteristic::Notify) out |= gattNotify;
  if (p & QLowEnergyCharacteristic::Indicate) out |= gattIndicate;
  return out;
}

// Waits for one of the outcomes a Qt object signals, through the program's scheduler.
QCoro::Task<QString> waitOutcome(Completer<QString> done, const QString& what) {
  const std::optional<QString> r = co_await done.waitFor(kOperationTimeoutMs);
  co_return r ? *r : what + QStringLiteral(" timed out");
}

}  // namespace

QtBleCentral::QtBleCentral() {
  local_ = new QBluetoothLocalDevice(this);
  QObject::connect(local_, &QBluetoothLocalDevice::hostModeStateChanged, this, [this] { updateState(); });
  agent_ = new QBluetoothDeviceDiscoveryAgent(this);
  agent_->setLowEnergyDiscoveryTimeout(0);  // until stopped
  QObject::connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                   [this](const QBluetoothDeviceInfo& info) { report(info); });
  QObject::connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                   [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { report(info); });
  // The agent can end by itself (an error, the platform's own limit); say so, once.
  const auto ended = [this] {
    if (!discoveryWanted_ || agent_->isActive()) return;
    discoveryWanted_ = false;
    discoveryEnded.fire();
  };
  QObject::connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this, ended] {
    updateState();
    ended();
  });
  QObject::connect(agent_, &QBluetoothDeviceDiscoveryAgent::finished, this, ended);
  QObject::connect(agent_, &QBluetoothDeviceDiscoveryAgent::canceled, this, ended);
  updateState();
}

QtBleCentral::~QtBleCentral() {
  for (Peer& p : peers_) dropController(p);
}

void QtBleCentral::updateState() {
  BleAdapterState s;
  if (!local_->isValid())
    s = BleAdapterState::unsupported;
  else if (local_->hostMode() == QBluetoothLocalDevice::HostPoweredOff)
    s = BleAdapterState::poweredOff;
  else
    s = BleAdapterState::poweredOn;
  if (s == state_) return;
  state_ = s;
  if (s != BleAdapterState::poweredOn) {
    for (Peer& p : peers_) {
      const bool was = p.connected;
      dropController(p);
      if (was) connectionChanged.fire(ConnectionEvent{handleOf(p), ConnectionState::disconnected});
    }
  }
  stateChanged.fire(s);
}

BleAdvertisement QtBleCentral::advertisementOf(const QBluetoothDeviceInfo& info) {
  BleAdvertisement ad;
  if (!info.name().isEmpty()) ad.name = info.name();
  QList<quint16> ids = info.manufacturerIds();
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (quint16 id : ids) ad.manufacturerSpecificData << ManufacturerData{id, info.manufacturerData(id)};
  for (const QBluetoothUuid& u : info.serviceIds()) ad.serviceData << std::pair{uuidBytes(u), info.serviceData(u)};
  return ad;
}

BlePeripheral QtBleCentral::handleOf(const Peer& peer) const {
  return BlePeripheral::fromAddress(peer.info.address().toUInt64(), peer.liveId);
}

void QtBleCentral::report(const QBluetoothDeviceInfo& info) {
  if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) return;
  const quint64 address = info.address().toUInt64();
  Peer& peer = peers_[address];
  if (!peer.liveId) peer.liveId = ++nextLiveId_;
  peer.info = info;
  std::optional<int> rssi;
  if (info.rssi() != 0) rssi = info.rssi();
  discovered.fire(DiscoveryEvent{handleOf(peer), rssi, advertisementOf(info)});
}

QtBleCentral::Peer& QtBleCentral::peerFor(const BlePeripheral& p) {
  auto it = peers_.find(p.address());
  if (!p.isLive() || it == peers_.end() || it->liveId != p.liveId())
    throw BleError(QStringLiteral("peripheral %1 was not discovered").arg(p.addressText()));
  return *it;
}

void QtBleCentral::dropController(Peer& peer) {
  for (auto& s : peer.services)
    if (s) s->deleteLater();
  peer.services.clear();
  if (peer.controller) {
    peer.controller->disconnect(this);
    peer.controller->disconnectFromDevice();
    peer.controller->deleteLater();
  }
  peer.controller = nullptr;
  peer.connected = false;
}

QCoro::Task<> QtBleCentral::startDiscovery(QList<QString>) {
  if (state_ != BleAdapterState::poweredOn) throw BleError(QStringLiteral("Bluetooth adapter is not powered on"));
  if (agent_->isActive()) {
    discoveryWanted_ = true;
    co_return;
  }
  agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
  if (agent_->error() != QBluetoothDeviceDiscoveryAgent::NoError) throw BleError(agent_->errorString());
  discoveryWanted_ = true;
  co_return;
}

QCoro::Task<> QtBleCentral::stopDiscovery() {
  discoveryWanted_ = false;
  if (agent_->isActive()) agent_->stop();
  co_return;
}

QCoro::Task<> QtBleCentral::connect(BlePeripheral peripheral) {
  Peer& peer = peerFor(peripheral);
  if (state_ != BleAdapterState::poweredOn) throw BleError(QStringLiteral("Bluetooth adapter is not powered on"));
  if (peer.controller) co_return;
  auto* c = QLowEnergyController::createCentral(peer.info, this);
  peer.controller = c;
  const quint64 address = peripheral.address();
  QObject::connect(c, &QLowEnergyController::connected, this, [this, address] {
    Peer& p = peers_[address];
    p.connected = true;
    connectionChanged.fire(ConnectionEvent{handleOf(p), ConnectionState::connected});
  });
  auto lost = [this, address] {
    Peer& p = peers_[address];
    dropController(p);
    connectionChanged.fire(ConnectionEvent{handleOf(p), ConnectionState::disconnected});
  };
  QObject::connect(c, &QLowEnergyController::disconnected, this, lost);
  QObject::connect(c, &QLowEnergyController::errorOccurred, this, lost);
  c->connectToDevice();
  co_return;
}

QCoro::Task<> QtBleCentral::disconnect(BlePeripheral peripheral) {
  auto it = peers_.find(peripheral.address());
  if (it == peers_.end()) co_return;
  const bool was = it->connected;
  dropController(*it);
  if (was) connectionChanged.fire(ConnectionEvent{handleOf(*it), ConnectionState::disconnected});
  co_return;
}

QCoro::Task<QList<GattService>> QtBleCentral::discoverServices(BlePeripheral peripheral) {
  Peer& peer = peerFor(peripheral);
  if (!peer.controller || !peer.connected) throw BleError(QStringLiteral("not connected"));
  QPointer<QLowEnergyController> c = peer.controller;
  {
    Completer<QString> done;
    auto a = QObject::connect(c, &QLowEnergyController::discoveryFinished, this, [done]() mutable { done.complete({}); });
    auto b = QObject::connect(c, &QLowEnergyController::errorOccurred, this,
                              [done, c]() mutable { done.complete(c ? c->errorString() : QStringLiteral("lost")); });
    c->discoverServices();
    const QString err = co_await waitOutcome(done, QStringLiteral("service discovery"));
    QObject::disconnect(a);
    QObject::disconnect(b);
    if (!err.isEmpty()) throw BleError(err);
  }
  QList<GattService> out;
  if (!c) throw BleError(QStringLiteral("connection lost"));
  for (const QBluetoothUuid& su : c->services()) {
    // The link can drop while the previous service's details were awaited.
    if (!c) throw BleError(QStringLiteral("connection lost"));
    QLowEnergyService* s = c->createServiceObject(su, this);
    if (!s) continue;
    QPointer<QLowEnergyService> guard = s;
    Completer<QString> done;
    auto a = QObject::connect(s, &QLowEnergyService::stateChanged, this, [done](QLowEnergyService::ServiceState st) mutable {
      if (st == QLowEnergyService::RemoteServiceDiscovered) done.complete({});
    });
    auto b = QObject::connect(s, &QLowEnergyService::errorOccurred, this,
                              [done](QLowEnergyService::ServiceError) mutable { done.complete(QStringLiteral("service error")); });
    s->discoverDetails();
    const QString err = co_await waitOutcome(done, QStringLiteral("characteristic discovery"));
    QObject::disconnect(a);
    QObject::disconnect(b);
    if (!guard) throw BleError(QStringLiteral("connection lost"));
    if (!err.isEmpty()) throw BleError(err);
    const QString sid = uuidText(su);
    GattService gs{sid, {}};
    for (const QLowEnergyCharacteristic& ch : s->characteristics())
      gs.characteristics << GattCharacteristic{uuidText(ch.uuid()), sid, propertiesOf(ch.properties())};
    const quint64 address = peripheral.address();
    QObject::connect(s, &QLowEnergyService::characteristicChanged, this,
                     [this, address, sid](const QLowEnergyCharacteristic& ch, const QByteArray& value) {
                       auto it = peers_.find(address);
                       if (it == peers_.end()) return;
                       notified.fire(NotificationEvent{handleOf(*it),
                                                       GattCharacteristic{uuidText(ch.uuid()), sid, propertiesOf(ch.properties())},
                                                       value});
                     });
    // Looked up again: reports may have grown the table while this waited.
    Peer& now = peerFor(peripheral);
    if (auto old = now.services.value(sid)) old->deleteLater();
    now.services.insert(sid, s);
    out << gs;
  }
  co_return out;
}

QLowEnergyService* QtBleCentral::serviceFor(Peer& peer, const QString& serviceUuid) {
  QLowEnergyService* s = peer.services.value(serviceUuid);
  if (!s || !peer.connected) throw BleError(QStringLiteral("service %1 not discovered").arg(serviceUuid));
  return s;
}

QCoro::Task<> QtBleCentral::setNotify(BlePeripheral peripheral, GattCharacteristic characteristic, bool enable) {
  QPointer<QLowEnergyService> s = serviceFor(peerFor(peripheral), characteristic.serviceUuid);
  const QLowEnergyCharacteristic ch = s->characteristic(QBluetoothUuid(characteristic.uuid));
  if (!ch.isValid()) throw BleError(QStringLiteral("characteristic %1 not found").arg(characteristic.uuid));
  const QLowEnergyDescriptor cccd = ch.clientCharacteristicConfiguration();
  if (!cccd.isValid()) throw BleError(QStringLiteral("characteristic has no client configuration"));
  Completer<QString> done;
  auto a = QObject::connect(s, &QLowEnergyService::descriptorWritten, this,
                            [done](const QLowEnergyDescriptor&, const QByteArray&) mutable { done.complete({}); });
  auto b = QObject::connect(s, &QLowEnergyService::errorOccurred, this,
                            [done](QLowEnergyService::ServiceError) mutable { done.complete(QStringLiteral("descriptor write failed")); });
  s->writeDescriptor(cccd, enable ? QLowEnergyCharacteristic::CCCDEnableNotification : QLowEnergyCharacteristic::CCCDDisable);
  const QString err = co_await waitOutcome(done, QStringLiteral("notification set-up"));
  QObject::disconnect(a);
  QObject::disconnect(b);
  if (!err.isEmpty()) throw BleError(err);
}

QCoro::Task<> QtBleCentral::write(BlePeripheral peripheral, GattCharacteristic characteristic, QByteArray value) {
  QPointer<QLowEnergyService> s = serviceFor(peerFor(peripheral), characteristic.serviceUuid);
  const QLowEnergyCharacteristic ch = s->characteristic(QBluetoothUuid(characteristic.uuid));
  if (!ch.isValid()) throw BleError(QStringLiteral("characteristic %1 not found").arg(characteristic.uuid));
  Completer<QString> done;
  auto a = QObject::connect(s, &QLowEnergyService::characteristicWritten, this,
                            [done](const QLowEnergyCharacteristic&, const QByteArray&) mutable { done.complete({}); });
  auto b = QObject::connect(s, &QLowEnergyService::errorOccurred, this,
                            [done](QLowEnergyService::ServiceError) mutable { done.complete(QStringLiteral("write failed")); });
  s->writeCharacteristic(ch, value, QLowEnergyService::WriteWithResponse);
  const QString err = co_await waitOutcome(done, QStringLiteral("write"));
  QObject::disconnect(a);
  QObject::disconnect(b);
  if (!err.isEmpty()) throw BleError(err);
}

QCoro::Task<int> QtBleCentral::maximumWriteLength(BlePeripheral peripheral, BleWriteType) {
  Peer& peer = peerFor(peripheral);
  if (!peer.controller || !peer.connected) throw BleError(QStringLiteral("not connected"));
  co_return clampWriteLength(peer.controller->mtu());
}
