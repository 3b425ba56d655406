/*
 * Turns a device's values into the text, colours and cell data that the device pages show. A
 * missing optional value becomes kNone instead of an error, and batteryCell combines the
 * percentage, colour and tooltip helpers by table role.
 */
#include "device_format.h"

#include <QColor>
#include <QDateTime>

#include "device_widgets.h"

#include "time/scheduler.h"
#include "utils/time_ago.h"

namespace DeviceFormat {

QString typeText(const BleDevice& d) {
  const std::optional<DeviceType> t = d.type();
  return t ? t->name() + u'(' + t->size() + u')' : kNone;
}

QString typeName(const BleDevice& d) {
  const std::optional<DeviceType> t = d.type();
  return t ? t->name() : kNone;
}

QString dateTime(qint64 ms) {
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString updateTimeTip(const BleDevice& d) { return QStringLiteral("更新时间：") + dateTime(d.updateTime); }

QString batteryPercent(const BleDevice& d) {
  const std::optional<int> b = d.battery();
  return b ? QString::number(*b) + u'%' : kNone;
}

QString advertisedName(const BleDevice& d) {
  const auto& n = d.advertisement.name;
  return n && !n->isEmpty() ? *n : kNone;
}

// The leading FF byte makes the colours opaque. Both limits are exclusive: 41 is black, 40 amber,
// 21 amber and 20 red.
QRgb percentColor(int level) {
  if (level > 40) return 0xFF000000;
  if (level > 20) return 0xFFFBB32C;
  return 0xFFF1385A;
}

QString timeAgo(qint64 ms) { return TimeAgo::format(ms, Scheduler::instance().nowMs()); }

QVariant batteryCell(const BleDevice& d, int role) {
  const std::optional<int> b = d.battery();
  switch (role) {
    case Qt::DisplayRole:
      return batteryPercent(d);
    case Qt::ForegroundRole:
      return QColor::fromRgba(b ? percentColor(*b) : 0xFF000000);
    case BatteryRole::level:
      // An invalid QVariant instead of 0 lets the reader tell an unknown level from an empty
      // battery.
      return b ? QVariant(*b) : QVariant();
    case Qt::ToolTipRole:
      return updateTimeTip(d);
    default:
      return {};
  }
}

}  // namespace DeviceFormat
