#pragma once

#include <QList>
#include <QRgb>
#include <QTimeZone>
#include <array>

#include "entities/chart_data.h"
#include "entities/refresh_log.h"

// The dashboard's two charts over the attempt logs, computed in one pass each.
namespace DashboardStats {

// The share of the logs in each status, in the statuses' declaration order, statuses without logs
// left out; the single point "暂无数据" 100 when there are no logs.
QList<ChartData> statusShares(const QList<RefreshLogPtr>& logs);

// The eighteen 500-shade hues the week chart colours its columns with, today first.
const std::array<QRgb, 18>& weekPalette();

// Attempts created on each of the seven local calendar days ending with today (in `zone`), oldest
// first: x "MM-dd", y the count, colour the palette entry of the day's distance from today. Days are
// whole calendar dates, so a daylight-saving change neither repeats nor skips one.
QList<ChartData> weekCounts(const QList<RefreshLogPtr>& logs, qint64 nowMs,
                            const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace DashboardStats
