#include "refresh_rules.h"

#include <QSet>
#include <cmath>

#include "entities/ble_device.h"
#include "entities/template.h"
#include "services/refresh_logs.h"

namespace RefreshRules {

QString defaultTaskName(const QDate& day) {
  return QStringLiteral("我的任务-%1-%2").arg(day.month()).arg(day.day());
}

std::optional<DeviceType> typeOf(const RefreshContent& entry) {
  if (!entry.bleDevice) return std::nullopt;
  return entry.bleDevice->value().type();
}

bool matches(const RefreshContent& entry, const QString& keyword) {
  if (keyword.isEmpty()) return true;
  const QString k = keyword.toLower();
  const BleDevice& d = entry.bleDevice->value();
  if (d.myName().toLower().contains(k)) return true;
  if (d.advertisement.name.value_or(QStringLiteral("--")).toLower().contains(k)) return true;
  if (entry.template_ && entry.template_->name().toLower().contains(k)) return true;
  return d.deviceId().toLower().contains(k);
}

QList<RefreshContentPtr> visible(const QList<RefreshContentPtr>& entries, const QString& keyword) {
  if (keyword.isEmpty()) return entries;
  QList<RefreshContentPtr> out;
  for (const RefreshContentPtr& e : entries)
    if (matches(*e, keyword)) out << e;
  return out;
}

QList<Side> offeredFaces(const QList<RefreshContentPtr>& entries) {
  auto supports = [](Side typeSide, Side face) { return typeSide == Side::ab || typeSide == face; };
  QList<Side> out;
  for (Side face : Side::values()) {
    bool all = true;
    for (const RefreshContentPtr& e : entries) {
      const std::optional<DeviceType> t = typeOf(*e);
      if (!t || !supports(t->side(), face)) {
        all = false;
        break;
      }
    }
    if (all) out << face;
  }
  return out;
}

PickerType pickerType(const QList<RefreshContentPtr>& entries, DeviceType fallback) {
  QSet<int> kinds;  // -1 for an unknown type
  for (const RefreshContentPtr& e : entries) {
    const std::optional<DeviceType> t = typeOf(*e);
    kinds.insert(t ? int(DeviceType::Value(*t)) : -1);
  }
  if (kinds.size() >= 2) return {std::nullopt, QStringLiteral("请选择相同类型设备，不支持多种设备同时选择一种模板")};
  if (entries.isEmpty()) return {std::nullopt, QStringLiteral("请选择设备")};
  return {typeOf(*entries.first()).value_or(fallback), QString()};
}

QString statusLine(const RefreshLog& log) {
  QString line;
  if (log.retryCount >= 1 && log.status != RefreshStatus::transferSuccess)
    line = QString::number(log.retryCount) + QStringLiteral("/%1 ").arg(RefreshLogsService::kMaxRetries);
  return line + log.status.label();
}

QString percentText(double progress) {
  return QString::number(std::lround(std::clamp(progress, 0.0, 1.0) * 100)) + QLatin1Char('%');
}

}  // namespace RefreshRules
