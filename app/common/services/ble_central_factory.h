#pragma once

#include <memory>
#include <qcoro/qcorotask.h>

#include "ble/ble_central.h"

// The central the program runs on: QtBluetooth, or with NORVANE_BLE=simulated the simulated central
// with the devices of the file NORVANE_SIM_DEVICES (or a built-in set), holding the same signing key.
QCoro::Task<std::shared_ptr<BleCentral>> createBleCentral();
