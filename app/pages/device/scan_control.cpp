/*
 * Turns the Bluetooth service's adapter and scan state into one scan button: button() reduces them
 * to four cases, face() picks the look for each, and toggle() starts or stops a scan. toggle()
 * refuses to stop while other work needs the scan, whereas release() stops it without asking. No
 * state is kept here; each call reads the services afresh.
 */
#include "scan_control.h"

#include <exception>

#include "device_widgets.h"
#include "reactive/registry.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "services/ble_tasks.h"
#include "utils/log.h"
#include "utils/notices.h"

namespace ScanControl {

namespace {

bool batteryRefreshRuns() {
  for (const BleDevicePtr& d : BleDeviceService::to().bleDevices)
    if (d->value().isBatteryUpdating) return true;
  return false;
}

void refuse(const QString& text) { Notices::message(MessageDialog{QStringLiteral("提示"), text}); }

}  // namespace

Button button() {
  const BlePlusService& ble = BlePlusService::to();
  switch (ble.state.value()) {
    case BleAdapterState::unsupported:
      return Button::unsupported;
    case BleAdapterState::poweredOn:
      return ble.isScanning.value() ? Button::scanning : Button::idle;
    // Any other adapter state counts as off, and isScanning is read only when the adapter is on.
    default:
      return Button::off;
  }
}

QCoro::Task<> toggle() {
  BlePlusService& ble = BlePlusService::to();
  try {
    if (!ble.isScanning.value()) {
      co_await ble.startScan();
    } else if (!ble.searchingPeripherals.isEmpty()) {
      refuse(kRefreshHolds);
    } else if (batteryRefreshRuns()) {
      refuse(kBatteryHolds);
    } else {
      ble.holdScan = false;
      co_await ble.stopScan();
    }
  } catch (const std::exception& e) {
    // A failed start or stop is logged and ends here, so an awaiting caller sees a normal finish.
    log::error("scan toggle", e);
  }
}

Face face(char16_t idleGlyph, const QString& idleText, const QString& scanningText) {
  switch (button()) {
    case Button::unsupported:
      return {DeviceIcons::error, QStringLiteral("蓝牙不支持"), false};
    case Button::off:
      return {DeviceIcons::error, QStringLiteral("蓝牙未开启"), false};
    case Button::scanning:
      return {DeviceIcons::stop, scanningText, true};
    case Button::idle:
      break;
  }
  // Reached for idle, and also for any Button value added later without its own case.
  return {idleGlyph, idleText, true};
}

void release() {
  // Looks the service up without requiring it, so this does nothing when none is registered.
  auto* ble = Registry::instance().tryFind<BlePlusService>();
  if (!ble) return;
  ble->holdScan = false;
  runDetached(ble->stopScan(), QStringLiteral("stopScan"));
}

}  // namespace ScanControl
