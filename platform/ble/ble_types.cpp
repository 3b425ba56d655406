/*
 * Turns adapter states and Bluetooth identifiers into text, and packs a 48-bit address into the
 * tail of a 16-byte UUID and reads it back, most significant byte first.
 */
#include "ble/ble_types.h"

QString adapterStateName(BleAdapterState s) {
  switch (s) {
    case BleAdapterState::unsupported: return QStringLiteral("unsupported");
    case BleAdapterState::unauthorized: return QStringLiteral("unauthorized");
    case BleAdapterState::poweredOff: return QStringLiteral("poweredOff");
    case BleAdapterState::poweredOn: return QStringLiteral("poweredOn");
    // With no default label, a compiler can warn when a new state is not handled.
    case BleAdapterState::unknown: break;
  }
  return QStringLiteral("unknown");
}

BlePeripheral BlePeripheral::fromAddress(quint64 address, quint64 liveId) {
  QByteArray uuid(16, '\0');
  // 0x112233445566 puts 0x66 in byte 15 and 0x11 in byte 10; bits above the low 48 are dropped.
  for (int i = 0; i < 6; ++i) uuid[15 - i] = char((address >> (8 * i)) & 0xFF);
  return BlePeripheral(uuid, liveId);
}

quint64 BlePeripheral::address() const {
  if (uuid_.size() < 6) return 0;
  quint64 a = 0;
  for (int i = uuid_.size() - 6; i < uuid_.size(); ++i) a = (a << 8) | quint8(uuid_[i]);
  return a;
}

QString BlePeripheral::addressText() const {
  return uuid_.right(6).toHex().toUpper();
}

QString bluetoothUuidText(quint16 shortUuid) {
  return QStringLiteral("0000%1-0000-1000-8000-00805F9B34FB").arg(shortUuid, 4, 16, QLatin1Char('0')).toUpper();
}
