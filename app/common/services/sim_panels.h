#pragma once

#include <QList>
#include <QString>

#include "ble/simulated_central.h"
#include "ble/simulated_device.h"

// What the simulated panels show, for a person or a checker outside the program. After each complete
// transfer a device writes, into one folder, a PNG per face the transfer covered ("<address>-a.png",
// "<address>-b.png": the design size and orientation, the panel's exact colours) and then
// "<address>.json" (name, address, faces and packets of that transfer, complete transfers so far).
// Each file is replaced atomically; nothing there is ever deleted. A failed write is logged and the
// transfer goes on as if nothing happened.
namespace SimPanels {

// Makes every listed device of the central write into `folder` (created when missing).
void attach(SimulatedCentral& central, const QList<SimDeviceSpec>& devices, const QString& folder);

// Writes what one device now shows; false (with a log line) when anything could not be written.
bool write(const QString& folder, const SimDeviceSpec& device, const SimulatedDevice::Rebuilt& rebuilt,
           int completeTransfers);

// "A4C138F01101-a.png" and the like: the address only, so a device keeps its files across names.
QString pictureName(quint64 address, const QString& face);
QString statusName(quint64 address);

}  // namespace SimPanels
