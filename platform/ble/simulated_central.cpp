#include "ble/simulated_central.h"

namespace {

const QString kService = bluetoothUuidText(0xFFF0);
const QString kNotify = bluetoothUuidText(0xFFF6);
const QString kWrite = bluetoothUuidText(0xFFF7);

quint64 nextLiveId() {
  static quint64 next = 0;
  return ++next;
}

}  // namespace

SimulatedCentral::SimulatedCentral(QList<SimDeviceSpec> descriptions, QByteArray signingKey, Scheduler& scheduler)
    : SimulatedCentral(std::move(descriptions), std::move(signingKey), scheduler, Options{}) {}

SimulatedCentral::SimulatedCentral(QList<SimDeviceSpec> descriptions, QByteArray signingKey, Scheduler& scheduler,
                                   Options options)
    : scheduler_(&scheduler), options_(options), state_(options.initialState) {
  for (const SimDeviceSpec& description : descriptions) {
    auto node = std::make_unique<Node>();
    node->device = std::make_unique<SimulatedDevice>(description, signingKey, scheduler);
    node->liveId = nextLiveId();
    Node* raw = node.get();
    node->device->setReplySink([this, raw](const QByteArray& bytes) {
      if (!raw->connected || !raw->notifying) return;
      notified.fire(NotificationEvent{handleOf(*raw), GattCharacteristic{kNotify, kService, gattNotify}, bytes});
    });
    if (description.fault.kind == SimFault::adapterOffAt) {
      scheduler.schedule(description.fault.arg, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) setAdapterState(BleAdapterState::poweredOff);
      });
    }
    nodes_.push_back(std::move(node));
  }
}

SimulatedCentral::~SimulatedCentral() {
  *alive_ = false;
  for (auto& n : nodes_)
    if (n->pendingConnect) scheduler_->cancel(n->pendingConnect);
}

QList<SimDeviceSpec> SimulatedCentral::builtinDevices() {
  auto make = [](const char* name, quint64 address, int battery, int rssi, qint64 appear) {
    SimDeviceSpec s;
    s.name = QString::fromLatin1(name);
    s.address = address;
    s.battery = battery;
    s.version = 3;
    s.rssi = rssi;
    s.appearAfterMs = appear;
    return s;
  };
  return {
      make("RA_074_A101", 0xA4C138F01101, 92, -48, 300),
      make("RB_074_A102", 0xA4C138F01102, 64, -55, 600),
      make("RC_074_A103", 0xA4C138F01103, 37, -63, 900),
      make("RD_026_B201", 0xA4C138F02201, 81, -52, 400),
      make("RD_026_B202", 0xA4C138F02202, 12, -71, 1200),
      make("RE_040_C301", 0xA4C138F03301, 58, -58, 700),
  };
}

BlePeripheral SimulatedCentral::handleOf(const Node& node) const {
  return BlePeripheral::fromAddress(node.device->description().address, node.liveId);
}

SimulatedCentral::Node* SimulatedCentral::nodeFor(const BlePeripheral& p) {
  for (auto& n : nodes_)
    if (n->device->description().address == p.address()) return n.get();
  return nullptr;
}

SimulatedCentral::Node& SimulatedCentral::liveNode(const BlePeripheral& p) {
  Node* n = nodeFor(p);
  if (!p.isLive() || !n || n->liveId != p.liveId()) throw BleError(QStringLiteral("unknown peripheral %1").arg(p.addressText()));
  if (state_ != BleAdapterState::poweredOn) throw BleError(QStringLiteral("adapter is off"));
  if (!n->connected) throw BleError(QStringLiteral("not connected: %1").arg(p.addressText()));
  return *n;
}

SimulatedDevice* SimulatedCentral::device(quint64 address) {
  for (auto& n : nodes_)
    if (n->device->description().address == address) return n->device.get();
  return nullptr;
}

bool SimulatedCentral::isConnected(quint64 address) const {
  for (const auto& n : nodes_)
    if (n->device->description().address == address) return n->connected;
  return false;
}

QList<int> SimulatedCentral::writeSizes(quint64 address) const {
  for (const auto& n : nodes_)
    if (n->device->description().address == address) return n->writes;
  return {};
}

qint64 SimulatedCentral::lastWriteAtMs(quint64 address) const {
  for (const auto& n : nodes_)
    if (n->device->description().address == address) return n->lastWriteAt;
  return -1;
}

void SimulatedCentral::setAdapterState(BleAdapterState s) {
  if (s == state_) return;
  state_ = s;
  if (s != BleAdapterState::poweredOn) {
    discovering_ = false;
    ++discoveryGeneration_;
    for (auto& n : nodes_) dropConnection(*n);
  }
  stateChanged.fire(s);
}

void SimulatedCentral::endDiscovery() {
  if (!discovering_) return;
  discovering_ = false;
  ++discoveryGeneration_;
  discoveryEnded.fire();
}

void SimulatedCentral::dropConnection(Node& node) {
  node.connecting = false;
  if (node.pendingConnect) scheduler_->cancel(std::exchange(node.pendingConnect, 0));
  if (!node.connected) return;
  node.connected = false;
  node.notifying = false;
  node.device->resetLink();
  connectionChanged.fire(ConnectionEvent{handleOf(node), ConnectionState::disconnected});
}

void SimulatedCentral::advertise(quint64 generation, Node* node) {
  if (generation != discoveryGeneration_ || !discovering_) return;
  discovered.fire(DiscoveryEvent{handleOf(*node), node->device->description().rssi, node->device->advertisement()});
  scheduler_->schedule(options_.advertiseIntervalMs, [this, generation, node, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) advertise(generation, node);
  });
}

QCoro::Task<> SimulatedCentral::startDiscovery(QList<QString>) {
  if (state_ != BleAdapterState::poweredOn) throw BleError(QStringLiteral("adapter is off"));
  if (discovering_) co_return;
  discovering_ = true;
  const quint64 generation = ++discoveryGeneration_;
  for (auto& n : nodes_) {
    if (n->device->description().fault.kind == SimFault::noAdvertise) continue;
    scheduler_->schedule(n->device->description().appearAfterMs, [this, generation, node = n.get(), alive = std::weak_ptr<bool>(alive_)] {
      if (alive.lock()) advertise(generation, node);
    });
  }
  co_return;
}

QCoro::Task<> SimulatedCentral::stopDiscovery() {
  discovering_ = false;
  ++discoveryGeneration_;
  co_return;
}

QCoro::Task<> SimulatedCentral::connect(BlePeripheral peripheral) {
  Node* n = nodeFor(peripheral);
  if (!peripheral.isLive() || !n || n->liveId != peripheral.liveId())
    throw BleError(QStringLiteral("peripheral %1 was not discovered").arg(peripheral.addressText()));
  if (state_ != BleAdapterState::poweredOn) throw BleError(QStringLiteral("adapter is off"));
  if (n->connected || n->connecting) co_return;
  n->connecting = true;
  if (n->device->description().fault.kind == SimFault::refuseConnect) co_return;
  n->pendingConnect = scheduler_->schedule(options_.connectDelayMs, [this, n] {
    n->pendingConnect = 0;
    n->connecting = false;
    n->connected = true;
    n->device->resetLink();
    connectionChanged.fire(ConnectionEvent{handleOf(*n), ConnectionState::connected});
  });
  co_return;
}

QCoro::Task<> SimulatedCentral::disconnect(BlePeripheral peripheral) {
  if (Node* n = nodeFor(peripheral)) dropConnection(*n);
  co_return;
}

QCoro::Task<QList<GattService>> SimulatedCentral::discoverServices(BlePeripheral peripheral) {
  liveNode(peripheral);
  co_await scheduler_->delay(options_.discoverDelayMs);
  Node& n = liveNode(peripheral);
  QList<GattService> services;
  services << GattService{bluetoothUuidText(0x1800),
                          {GattCharacteristic{bluetoothUuidText(0x2A00), bluetoothUuidText(0x1800), gattRead}}};
  const SimFault::Kind fault = n.device->description().fault.kind;
  if (fault != SimFault::noService) {
    GattService s{kService, {GattCharacteristic{kNotify, kService, gattNotify}}};
    if (fault != SimFault::noCharacteristic) s.characteristics << GattCharacteristic{kWrite, kService, quint8(gattWrite | gattWriteWithoutResponse)};
    services << s;
  }
  co_return services;
}

QCoro::Task<> SimulatedCentral::setNotify(BlePeripheral peripheral, GattCharacteristic characteristic, bool enable) {
  Node& n = liveNode(peripheral);
  if (characteristic.uuid != kNotify) throw BleError(QStringLiteral("characteristic cannot notify"));
  co_await scheduler_->delay(options_.writeLatencyMs);
  liveNode(peripheral).notifying = enable;
  (void)n;
}

QCoro::Task<> SimulatedCentral::write(BlePeripheral peripheral, GattCharacteristic characteristic, QByteArray value) {
  Node& n = liveNode(peripheral);
  if (characteristic.uuid != kWrite || n.device->description().fault.kind == SimFault::noCharacteristic)
    throw BleError(QStringLiteral("characteristic not writable"));
  if (value.size() > clampWriteLength(n.device->description().mtu))
    throw BleError(QStringLiteral("write of %1 bytes exceeds the MTU").arg(value.size()));
  n.writes << int(value.size());
  n.lastWriteAt = scheduler_->monotonicMs();
  co_await scheduler_->delay(options_.writeLatencyMs);
  Node& after = liveNode(peripheral);  // the link may have dropped meanwhile
  after.device->receive(value);
}

QCoro::Task<int> SimulatedCentral::maximumWriteLength(BlePeripheral peripheral, BleWriteType) {
  Node& n = liveNode(peripheral);
  co_return clampWriteLength(n.device->description().mtu);
}
