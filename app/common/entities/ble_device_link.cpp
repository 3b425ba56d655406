// The link operations of BleDevice: connect, GATT discovery, notifications, write length, transfer.
#include "entities/ble_device.h"
#include "services/ble_plus_service.h"
#include "services/ble_tasks.h"
#include "services/device_transfer.h"
#include "utils/log.h"

namespace {

// With the pause after each check, a connect that gets no event fails about three seconds after
// the central's call returns.
constexpr int kConnectChecks = 3;
constexpr qint64 kConnectCheckMs = 1000;

}  // namespace

// Success is decided by the connection event on the bus, not by the central's call returning. A
// failed call or a timeout both end in the disconnect below and a false result.
QCoro::Task<bool> BleDevice::connect() {
  BlePlusService& ble = BlePlusService::to();
  // The listener captures copies of the target and the id, so it does not reach back into this
  // device.
  const BlePeripheral target = peripheral;
  const QString id = deviceId();
  // Shared between the listener and this coroutine, so the flag lives as long as either still
  // holds it.
  auto connected = std::make_shared<bool>(false);
  // Subscribed before the connect call, so an event raised while that call is running is not
  // missed.
  Subscription sub = ble.eventBus.listen<ConnectionEvent>([target, id, connected](const ConnectionEvent& e) {
    // The bus carries events of other peripherals too; without this test another device's
    // connection would count as this one's.
    if (!(e.peripheral == target)) return;
    if (e.state == ConnectionState::connected) {
      log::smSuccess(id, "连接成功");
      *connected = true;
    } else {
      log::error(id, "连接失败");
      *connected = false;
    }
  });
  // Carries the failure out of the handler, because C++ does not allow co_await inside a catch
  // block and the cleanup has to await.
  bool callFailed = false;
  try {
    co_await ble.centralManager->connect(target);
  } catch (const std::exception& e) {
    log::error("连接设备失败", id, e);
    callFailed = true;
  }
  if (!callFailed) {
    for (int i = 0; i < kConnectChecks; ++i) {
      if (*connected) co_return true;
      co_await Scheduler::instance().delay(kConnectCheckMs);
    }
  }
  // The listener goes first, so the disconnect that follows is not logged as a failed connection.
  sub.reset();
  // A connection still pending must not complete later, while the next device connects.
  co_await runDetached(ble.centralManager->disconnect(target), QStringLiteral("disconnect"));
  co_return false;
}

QCoro::Task<QList<GattService>> BleDevice::discoverGATT() {
  BlePlusService& ble = BlePlusService::to();
  const QList<GattService> services = co_await ble.centralManager->discoverServices(peripheral);
  // Points into the services list, which stays in the coroutine frame until the return.
  const GattService* found = nullptr;
  for (const GattService& s : services) {
    // The constants are upper case and the reported UUID may not be, hence the conversion.
    if (s.uuid.toUpper() == kDeviceServiceUuid) {
      found = &s;
      break;
    }
  }
  if (!found) throw BleError(QStringLiteral("Service not found"));
  service = *found;
  std::optional<GattCharacteristic> notify, write;
  for (const GattCharacteristic& c : found->characteristics) {
    if (!notify && c.uuid.toUpper() == kNotifyCharacteristicUuid) notify = c;
    if (!write && c.uuid.toUpper() == kWriteCharacteristicUuid) write = c;
  }
  // Both are required before either member is assigned, so a failed lookup never leaves a new
  // notify characteristic paired with an old write one.
  if (!notify || !write) throw BleError(QStringLiteral("Characteristic not found"));
  notify_ = notify;
  write_ = write;
  co_return services;
}

QCoro::Task<> BleDevice::setNotifyState() {
  // Needs discoverGATT to have succeeded first; otherwise notifyCharacteristic throws
  // std::logic_error.
  co_await BlePlusService::to().centralManager->setNotify(peripheral, notifyCharacteristic(), true);
}

BleWriteType BleDevice::writeType() const {
  return writeCharacteristic().has(gattWriteWithoutResponse) ? BleWriteType::withoutResponse : BleWriteType::withResponse;
}

QCoro::Task<int> BleDevice::requestMtu() {
  // The limit is asked for the write type in use, which comes from the discovered write
  // characteristic, so discovery has to precede this call. Until it succeeds, maxWriteLength keeps
  // its initial 20.
  maxWriteLength = co_await BlePlusService::to().centralManager->maximumWriteLength(peripheral, writeType());
  co_return maxWriteLength;
}

QCoro::Task<> BleDevice::writeUnit8List(QByteArray bytes, int length) {
  co_await writeSlices(*BlePlusService::to().centralManager, peripheral, writeCharacteristic(), std::move(bytes), length);
}

QCoro::Task<bool> BleDevice::refresh(ObservablePtr<RefreshLog> attemptLog, QByteArray bin) {
  co_return co_await DeviceTransfer::run(*this, std::move(attemptLog), std::move(bin));
}

QCoro::Task<> BleDevice::disconnect() { co_await BlePlusService::to().centralManager->disconnect(peripheral); }
