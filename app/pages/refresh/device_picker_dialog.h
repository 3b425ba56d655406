#pragma once
// The device pickers of the task pages: the bound devices or the devices of the current scan in a
// dialog as wide as the window, listing only the task's device type and leaving out the task's own
// devices. "确定" with nothing ticked says "请选择设备" and keeps the dialog open.
//
//   std::optional<QList<BleDevicePtr>> chosen = co_await DevicePicker::choose(options);
//
// Bound devices come back as the registry's own objects; scanned ones as objects of their own (they
// are kept in the task, not bound). The selection flags of the bound devices are cleared before the
// dialog opens and again after it closed; for a scan the discovered list is emptied first.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

#include "dialog_frame.h"
#include "entities/ble_device.h"
#include "enums/device_type.h"

namespace DevicePicker {

enum class Source { bound, scanned };

struct Options {
  Source source = Source::bound;
  QString title;           // "选择设备", "添加我的设备", "添加扫描设备"
  DeviceType deviceType = DeviceType::RA_074;
  QStringList excludeDevices;  // device ids already in the task
};

class Dialog : public DialogFrame {
 public:
  explicit Dialog(const Options& options, QWidget* parent = nullptr);

  // The page inside (DevicePage or ScanDevicePage).
  QWidget* page() const { return page_; }
  // The devices ticked last, in row order; chosen() holds them once "确定" accepted them.
  const QList<BleDevicePtr>& picked() const { return picked_; }
  const std::optional<QList<BleDevicePtr>>& chosen() const { return chosen_; }
  void confirm();

 private:
  Source source_;
  QWidget* page_ = nullptr;
  QList<BleDevicePtr> picked_;
  std::optional<QList<BleDevicePtr>> chosen_;
};

// Opens the dialog and completes when it closed: the devices chosen with "确定", or nothing.
QCoro::Task<std::optional<QList<BleDevicePtr>>> choose(Options options);

// The device ids of entries, for `excludeDevices`.
template <typename Entries>
QStringList idsOf(const Entries& entries) {
  QStringList ids;
  for (const auto& e : entries) ids << e->bleDevice->value().deviceId();
  return ids;
}

}  // namespace DevicePicker
