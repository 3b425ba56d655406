#include "dashboard_stats.h"

#include <QDateTime>
#include <algorithm>

#include "enums/refresh_status.h"

QList<ChartData> DashboardStats::statusShares(const QList<RefreshLogPtr>& logs) {
  std::array<qsizetype, RefreshStatus::count> counts{};
  for (const RefreshLogPtr& l : logs) ++counts[int(l->value().status)];
  QList<ChartData> points;
  const double total = double(logs.size());
  for (RefreshStatus s : RefreshStatus::values())
    if (const qsizetype n = counts[int(s)]; n > 0) points.append(ChartData{s.label(), double(n) / total * 100, {}});
  if (points.isEmpty()) points.append(ChartData{QStringLiteral("暂无数据"), 100, {}});
  return points;
}

const std::array<QRgb, 18>& DashboardStats::weekPalette() {
  // red, pink, purple, deep purple, indigo, blue, light blue, cyan, teal, green, light green, lime,
  // yellow, amber, orange, deep orange, brown, blue grey
  static constexpr std::array<QRgb, 18> palette = {
      0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5, 0xFF2196F3, 0xFF03A9F4, 0xFF00BCD4, 0xFF009688,
      0xFF4CAF50, 0xFF8BC34A, 0xFFCDDC39, 0xFFFFEB3B, 0xFFFFC107, 0xFFFF9800, 0xFFFF5722, 0xFF795548, 0xFF607D8B};
  return palette;
}

QList<ChartData> DashboardStats::weekCounts(const QList<RefreshLogPtr>& logs, qint64 nowMs, const QTimeZone& zone) {
  constexpr int kDays = 7;
  const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs, zone).date();
  // The start of each day, oldest first, and the end of today: a log belongs to the day whose
  // bounds hold its time, so one conversion per day replaces one per log.
  std::array<QDate, kDays> days;
  std::array<qint64, kDays + 1> bounds;
  for (int i = 0; i < kDays; ++i) {
    days[i] = today.addDays(i - (kDays - 1));
    bounds[i] = days[i].startOfDay(zone).toMSecsSinceEpoch();
  }
  bounds[kDays] = today.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
  std::array<qsizetype, kDays> counts{};
  for (const RefreshLogPtr& l : logs) {
    const qint64 t = l->value().createTime;
    if (t < bounds[0] || t >= bounds[kDays]) continue;
    const auto at = std::upper_bound(bounds.begin(), bounds.end(), t) - bounds.begin() - 1;
    ++counts[at];
  }
  QList<ChartData> points;
  for (int i = 0; i < kDays; ++i) {
    const int fromToday = kDays - 1 - i;
    points.append(ChartData{days[i].toString(QStringLiteral("MM-dd")), double(counts[i]),
                            weekPalette()[fromToday % weekPalette().size()]});
  }
  return points;
}
