/*
 * Chooses the Bluetooth central from environment variables read at each call: QtBleCentral unless
 * NORVANE_BLE is exactly "simulated". The simulated central takes its devices from a JSON file or
 * the built-in set, and SimPanels gets that same list.
 */
#include "services/ble_central_factory.h"

#include "ble/qt_ble_central.h"
#include "ble/simulated_central.h"
#include "services/sim_panels.h"
#include "utils/bounded_file.h"
#include "utils/device_key.h"
#include "utils/log.h"

namespace {

QList<SimDeviceSpec> simulatedDevices() {
  const QString path = qEnvironmentVariable("NORVANE_SIM_DEVICES");
  if (path.isEmpty()) return SimulatedCentral::builtinDevices();
  const BoundedRead file = readBoundedFile(path, kMaxSimDevicesFileBytes);
  QString error = file.error;
  if (file.ok()) {
    // The list counts only if error stays empty. A failed read or parse falls through to the log
    // line and the built-in devices, so a bad file still yields a central.
    const QList<SimDeviceSpec> descriptions = SimDeviceSpec::listFromJson(file.bytes, &error);
    if (error.isEmpty()) return descriptions;
  }
  log::error("NORVANE_SIM_DEVICES: " + path, error, "using the built-in devices");
  return SimulatedCentral::builtinDevices();
}

}  // namespace

QCoro::Task<std::shared_ptr<BleCentral>> createBleCentral() {
  if (qEnvironmentVariable("NORVANE_BLE") != QLatin1String("simulated")) co_return std::make_shared<QtBleCentral>();
  const std::optional<QByteArray> key = co_await DeviceKey::get();
  log::info("Bluetooth: simulated central");
  const QList<SimDeviceSpec> descriptions = simulatedDevices();
  auto central = std::make_shared<SimulatedCentral>(descriptions, key.value_or(QByteArray()), Scheduler::instance());
  const QString panels = qEnvironmentVariable("NORVANE_SIM_PANELS");
  if (!panels.isEmpty()) {
    SimPanels::attach(*central, descriptions, panels);
    log::info(QStringLiteral("simulated panels: ") + panels);
  }
  co_return central;
}
