#pragma once
// How the device pages write a device's values. A stored device whose advertisement lacks a value
// (no known type, no name, no manufacturer data) shows "--" in its place.

#include <QRgb>
#include <QString>
#include <QVariant>
#include <optional>

#include "entities/ble_device.h"

namespace DeviceFormat {

inline const QString kNone = QStringLiteral("--");

// "会议桌牌(7.4寸)"; "--" without a known type.
QString typeText(const BleDevice& d);
// The type's display name (the sort key of the type column); "--" without a known type.
QString typeName(const BleDevice& d);
// Local time as "yyyy-MM-dd HH:mm:ss".
QString dateTime(qint64 ms);
// "更新时间：" and the update time.
QString updateTimeTip(const BleDevice& d);
// "90%"; "--" without manufacturer data.
QString batteryPercent(const BleDevice& d);
// The advertised name, or "--".
QString advertisedName(const BleDevice& d);
// The percentage's colour: above 40 black, above 20 amber, 20 or less red.
QRgb percentColor(int level);
// The relative time of `ms` from now, in the locale chosen at start-up.
QString timeAgo(qint64 ms);
// The battery column's cell in both device tables: the percentage in its colour, the level the
// BatteryCellDelegate draws, the update time as tooltip; nothing for other roles.
QVariant batteryCell(const BleDevice& d, int role);

}  // namespace DeviceFormat
