#pragma once
// The rows a device table shows for the present search text, exclusions and type filter (the
// device list, its picker and the scanned-device picker share the rule).

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "entities/ble_device.h"

struct DeviceFilter {
  QString keyword;                 // the search text, as typed
  QStringList excludeIds;          // device ids never listed
  std::optional<DeviceType> type;  // none: every type

  // A device matches the search when its lower-cased id holds the lower-cased text, or its name
  // holds the text as typed. A text that is empty or only blanks matches every device.
  bool searching() const { return !keyword.trimmed().isEmpty(); }
  bool matchesSearch(const BleDevice& d) const {
    return d.deviceId().toLower().contains(keyword.toLower()) || d.myName().contains(keyword);
  }
  // A device of no known type is never of the filter's type: it is listed only under "全部".
  bool matchesType(const BleDevice& d) const { return !type || d.type() == type; }

  // The rows for `all`; `untouched` tells whether no filter applied, so the rows are `all` itself.
  template <typename Row, typename Device>
  QList<Row> apply(const QList<Row>& all, Device device, bool* untouched = nullptr) const {
    QList<Row> rows = all;
    bool same = true;
    if (searching() && !rows.isEmpty()) {
      rows = filtered(rows, [&](const Row& r) { return matchesSearch(device(r)); });
      same = false;
    }
    if (!excludeIds.isEmpty()) {
      rows = filtered(rows, [&](const Row& r) { return !excludeIds.contains(device(r).deviceId()); });
      same = false;
    }
    if (type) {
      rows = filtered(rows, [&](const Row& r) { return matchesType(device(r)); });
      same = false;
    }
    if (untouched) *untouched = same;
    return rows;
  }

 private:
  template <typename Row, typename Keep>
  static QList<Row> filtered(const QList<Row>& rows, Keep keep) {
    QList<Row> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
      if (keep(r)) out << r;
    return out;
  }
};
