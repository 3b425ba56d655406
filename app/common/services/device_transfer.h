#pragma once

#include <QByteArray>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "ble/ble_central.h"
#include "entities/refresh_log.h"
#include "time/completer.h"
#include "time/scheduler.h"
#include "utils/bin_data.h"

class BleDevice;

// Writes `bytes` in consecutive slices of `length` (the last one shorter), each awaited; stops early
// once `*stop` holds.
QCoro::Task<> writeSlices(BleCentral& central, BlePeripheral peripheral, GattCharacteristic characteristic,
                          QByteArray bytes, int length, std::shared_ptr<const bool> stop = nullptr);

// One picture transfer, driven by the device's replies. The exchange keeps an explicit state, so a reply
// is acted on only when it is the one expected next; anything else changes nothing and leaves the
// running timer alone. Every write starts a fresh 10 s timer, so the transfer always ends.
class DeviceTransfer : public std::enable_shared_from_this<DeviceTransfer> {
 public:
  static QCoro::Task<bool> run(BleDevice& device, RefreshLogPtr attemptLog, QByteArray bin);

  static constexpr qint64 kReplyTimeoutMs = 10000;

 private:
  enum class Phase { starting, startSent, announceSent, packetWriting, packetSent, done };
  enum class Reply { ready, send, other };

  DeviceTransfer(BleCentral& central, const BleDevice& device, RefreshLogPtr attemptLog);

  void onNotification(const NotificationEvent& e);
  bool expects(Reply r) const;
  void act(Reply r);
  void writeFinished();
  void settle(bool ok);
  void startTimer(bool step);
  QCoro::Task<> write(QByteArray bytes);
  static QCoro::Task<> sendAnnounce(std::shared_ptr<DeviceTransfer> self);
  static QCoro::Task<> sendPacket(std::shared_ptr<DeviceTransfer> self);

  BleCentral* central_;
  BlePeripheral peripheral_;
  QString deviceId_;
  GattCharacteristic notify_;
  GattCharacteristic write_;
  int writeLength_ = 20;
  RefreshLogPtr log_;
  QByteArray key_;
  std::optional<BinData> data_;

  Completer<bool> result_;
  std::shared_ptr<bool> settled_ = std::make_shared<bool>(false);
  Timer timer_{Scheduler::instance()};
  Phase phase_ = Phase::starting;
  bool writing_ = false;
  std::optional<Reply> deferred_;  // an expected reply that came while a write was still running
};
