#pragma once

#include <memory>
#include <qcoro/qcorotask.h>

#include "ble/ble_central.h"

// The central the program runs on: QtBluetooth, or with NORVANE_BLE=simulated the simulated central
// with the devices of the file NORVANE_SIM_DEVICES (or a built-in set), holding the same signing key;
// with NORVANE_SIM_PANELS naming a folder, those devices write what their panels show there.
QCoro::Task<std::shared_ptr<BleCentral>> createBleCentral();

// The largest file of simulated device descriptions that is read (the developer tool's too).
constexpr qint64 kMaxSimDevicesFileBytes = 1 << 20;
