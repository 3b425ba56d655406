#pragma once
// The right half of the detail page: how often the device was refreshed in total and over the last
// day, week and month (rolling windows), the battery panel, and a doughnut of its attempts by status.
// Computed once from the engine's attempt logs when the page opens.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "entities/ble_device.h"
#include "entities/chart_data.h"
#include "entities/refresh_log.h"

class QLabel;
class DeviceBatteryPanel;
class QChartView;
class QListWidget;
class QPieSeries;

struct RefreshCounts {
  int total = 0;
  int day = 0;    // created strictly after now − 86400 s
  int week = 0;   // − 604800 s
  int month = 0;  // − 2592000 s
  bool operator==(const RefreshCounts&) const = default;
};

// The logs of `deviceId` (by id, never by name); `now` is read anew for every log tested.
RefreshCounts countRefreshes(const QList<RefreshLogPtr>& logs, const QString& deviceId, const std::function<qint64()>& now);
// One point per status the device's logs reached, in the statuses' order, y = its share in percent;
// one point "暂无数据" of 100 without logs.
QList<ChartData> refreshChartData(const QList<RefreshLogPtr>& logs, const QString& deviceId);

class RefreshCount : public QWidget {
 public:
  explicit RefreshCount(const BleDevicePtr& device, QWidget* parent = nullptr);
  const RefreshCounts& counts() const { return counts_; }

 private:
  RefreshCounts counts_;
};

class PieDataLabels : public QWidget {
 public:
  explicit PieDataLabels(const BleDevicePtr& device, QWidget* parent = nullptr);
  const QList<ChartData>& points() const { return points_; }
  QChartView* chartView() const { return view_; }
  QPieSeries* series() const { return series_; }
  QListWidget* legend() const { return legend_; }

 private:
  QList<ChartData> points_;
  QChartView* view_;
  QListWidget* legend_;
  QPieSeries* series_;
};

class DeviceRefreshStatistics : public QWidget {
 public:
  explicit DeviceRefreshStatistics(const BleDevicePtr& device, QWidget* parent = nullptr);
  RefreshCount* count() const { return count_; }
  DeviceBatteryPanel* battery() const { return battery_; }
  PieDataLabels* chart() const { return chart_; }

 private:
  RefreshCount* count_;
  DeviceBatteryPanel* battery_;
  PieDataLabels* chart_;
};
