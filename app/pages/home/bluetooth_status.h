#pragma once

// Feeds the settings dialog's Bluetooth picture from the Bluetooth service, when one is registered.
// Called once the services exist; without the service the dialog shows the adapter as unknown.
void bindBluetoothStatus();
