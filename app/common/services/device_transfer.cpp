/*
 * Sends one picture to a device as a conversation in which each reply triggers the next write. run
 * sets up notifications, sends F1 and then waits on result_, while onNotification, act and the two
 * send coroutines carry the exchange forward. A "ready" reply leads to an announcement (FE) and a
 * "send" reply to one packet, until a "ready" arrives with no packets left. settled_ is shared
 * with the running write, so a timeout also stops the remaining slices.
 */
#include "services/device_transfer.h"

#include "entities/ble_device.h"
#include "services/ble_plus_service.h"
#include "utils/command_frames.h"
#include "utils/device_key.h"
#include "utils/log.h"

QCoro::Task<> writeSlices(BleCentral& central, BlePeripheral peripheral, GattCharacteristic characteristic,
                          QByteArray bytes, int length, std::shared_ptr<const bool> stop) {
  // A length of zero would never advance the loop. With 50 bytes and a length of 20 the slices are
  // 20, 20 and 10, as mid() clips at the end; empty input writes nothing.
  if (length <= 0) throw BleError(QStringLiteral("write length must be positive"));
  for (qsizetype pos = 0; pos < bytes.size(); pos += length) {
    if (stop && *stop) co_return;
    co_await central.write(peripheral, characteristic, bytes.mid(pos, length));
  }
}

DeviceTransfer::DeviceTransfer(BleCentral& central, const BleDevice& device, RefreshLogPtr attemptLog)
    : central_(&central), peripheral_(device.peripheral), deviceId_(device.deviceId()), log_(std::move(attemptLog)) {}

QCoro::Task<bool> DeviceTransfer::run(BleDevice& device, RefreshLogPtr attemptLog, QByteArray bin) {
  log::info("文件大小: " + QString::number(bin.size()));
  BlePlusService& ble = BlePlusService::to();
  auto self = std::shared_ptr<DeviceTransfer>(new DeviceTransfer(*ble.centralManager, device, attemptLog));
  const std::optional<QByteArray> key = co_await DeviceKey::get();
  if (!key) {
    log::error("刷新失败", "no device signing key: set NORVANE_DEVICE_KEY or the credential store entry");
    co_return false;
  }
  self->key_ = *key;
  try {
    self->data_.emplace(bin, attemptLog->value().side);
    self->notify_ = device.notifyCharacteristic();
    self->write_ = device.writeCharacteristic();
    co_await device.setNotifyState();
    self->startTimer(false);
    // The listener is stored in the device, so it holds only a weak reference and does not keep
    // the transfer alive.
    std::weak_ptr<DeviceTransfer> weak = self;
    device._subscription = std::make_shared<Subscription>(ble.eventBus.listen<NotificationEvent>([weak](const NotificationEvent& e) {
      if (auto s = weak.lock()) s->onNotification(e);
    }));
    const QByteArray f1 = CommandFrames::getF1(*self->data_, self->key_, Scheduler::instance().nowMs());
    self->writeLength_ = co_await device.requestMtu();
    // Set before the write, because the device may answer before the last slice's write returns;
    // expects must already accept that reply.
    self->phase_ = Phase::startSent;
    co_await self->write(f1);
  } catch (const std::exception& e) {
    log::error("刷新失败", e);
    self->settle(false);
  }
  // Picks up a "ready" that arrived during the F1 write and was put aside.
  if (!*self->settled_) self->writeFinished();
  const bool ok = co_await self->result_.wait();
  device._subscription.reset();
  co_return ok;
}

void DeviceTransfer::startTimer(bool step) {
  timer_.start(kReplyTimeoutMs, [this, step] {
    if (step) log::error("接受蓝牙消息超时", "index:" + QString::number(data_ ? data_->index : 0), deviceId_);
    settle(false);
  });
}

void DeviceTransfer::settle(bool ok) {
  // The first outcome wins: a late timeout or write error cannot change a result already given.
  if (*settled_) return;
  *settled_ = true;
  phase_ = Phase::done;
  timer_.cancel();
  result_.complete(ok);
}

QCoro::Task<> DeviceTransfer::write(QByteArray bytes) {
  writing_ = true;
  try {
    co_await writeSlices(*central_, peripheral_, write_, std::move(bytes), writeLength_, settled_);
  } catch (...) {
    // Cleared on failure too, otherwise later replies would be deferred for good.
    writing_ = false;
    throw;
  }
  writing_ = false;
}

void DeviceTransfer::onNotification(const NotificationEvent& e) {
  // The event bus is shared, so events of other peripherals and characteristics are dropped; UUIDs
  // are compared regardless of letter case.
  if (!(e.peripheral == peripheral_) || e.characteristic.uuid.toUpper() != notify_.uuid.toUpper()) return;
  if (*settled_) return;
  // toHex yields lowercase digits, so the prefixes are lowercase as well; bytes 26 7b 01 with
  // anything after them read as "ready".
  const QByteArray text = e.value.toHex();
  const Reply r = text.startsWith("267b01") ? Reply::ready : text.startsWith("267d01") ? Reply::send : Reply::other;
  if (!expects(r)) return;  // unknown, duplicate or out of turn: nothing changes, the timer runs on
  if (writing_) {
    // Acting now would interleave two writes, so the first expected reply waits for writeFinished
    // and repeats are dropped.
    if (!deferred_) deferred_ = r;
    return;
  }
  act(r);
}

bool DeviceTransfer::expects(Reply r) const {
  switch (phase_) {
    case Phase::startSent:
    case Phase::packetWriting:
    case Phase::packetSent: return r == Reply::ready;
    case Phase::announceSent: return r == Reply::send;
    case Phase::starting:
    case Phase::done: break;
  }
  return false;
}

void DeviceTransfer::act(Reply r) {
  timer_.cancel();
  deferred_.reset();
  if (r == Reply::ready) {
    // With 3 packets, the "ready" after F1 and those after packets 0 and 1 each start another
    // round; the one after packet 2 finds index 3 and ends the transfer.
    if (data_->index >= data_->packets.size()) {
      log::success("刷新成功");
      settle(true);
      return;
    }
    phase_ = Phase::announceSent;
    // Nobody awaits this task: it catches its own errors, and the shared pointer keeps the object
    // alive while it runs.
    sendAnnounce(shared_from_this());
  } else {
    phase_ = Phase::packetWriting;
    sendPacket(shared_from_this());
  }
}

void DeviceTransfer::writeFinished() {
  if (*settled_ || !deferred_) return;
  // Emptied before acting, since act may start a new write that defers a reply of its own.
  const Reply r = *std::exchange(deferred_, std::nullopt);
  if (expects(r)) act(r);
}

QCoro::Task<> DeviceTransfer::sendAnnounce(std::shared_ptr<DeviceTransfer> self) {
  try {
    const QByteArray fe = CommandFrames::getFE(*self->data_, self->key_, Scheduler::instance().nowMs());
    self->startTimer(true);
    co_await self->write(fe);
  } catch (const std::exception& e) {
    log::error("发送FE错误", e);
    self->settle(false);
    co_return;
  }
  self->writeFinished();
}

QCoro::Task<> DeviceTransfer::sendPacket(std::shared_ptr<DeviceTransfer> self) {
  try {
    const QByteArray packet = self->data_->packets.at(self->data_->index);
    self->startTimer(true);
    co_await self->write(packet);
  } catch (const std::exception& e) {
    log::error("发送数据错误", e);
    self->settle(false);
    co_return;
  }
  // A stopped write returns normally, so without this check an unfinished packet would count as
  // sent.
  if (*self->settled_) co_return;
  BinData& data = *self->data_;
  // Must precede writeFinished: a deferred "ready" compares index with the packet count. After the
  // first of 4 packets the progress is 0.25.
  ++data.index;
  const double progress = double(data.index) / double(data.packets.size());
  self->log_->update([progress](RefreshLog& l) { l.progress = progress; });
  self->phase_ = Phase::packetSent;
  self->writeFinished();
}
