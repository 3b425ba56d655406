#include "services/ble_central_factory.h"

#include <QFile>

#include "ble/qt_ble_central.h"
#include "ble/simulated_central.h"
#include "services/sim_panels.h"
#include "utils/device_key.h"
#include "utils/log.h"

namespace {

constexpr qint64 kMaxDescriptionBytes = 1 << 20;

QList<SimDeviceSpec> simulatedDevices() {
  const QString path = qEnvironmentVariable("NORVANE_SIM_DEVICES");
  if (path.isEmpty()) return SimulatedCentral::builtinDevices();
  QFile f(path);
  QString error;
  if (!f.open(QIODevice::ReadOnly)) {
    error = f.errorString();
  } else if (f.size() > kMaxDescriptionBytes) {
    error = QStringLiteral("file too large");
  } else {
    const QList<SimDeviceSpec> descriptions = SimDeviceSpec::listFromJson(f.readAll(), &error);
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
