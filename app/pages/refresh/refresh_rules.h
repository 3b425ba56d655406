#pragma once
// The rules of the task pages that need no widget: the wizard's default name, the detail page's
// search, the faces a selection can be refreshed on, the status line of a card, and the device type a
// template picker opens for.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "entities/refresh.h"
#include "entities/refresh_log.h"
#include "enums/device_type.h"
#include "enums/side.h"

namespace RefreshRules {

// "我的任务-" + month + "-" + day, without leading zeros: 我的任务-3-5.
QString defaultTaskName(const QDate& day);

// The type an entry's device names by its advertised name; none without a name or a known prefix.
std::optional<DeviceType> typeOf(const RefreshContent& entry);

// Whether the entry matches a search: the lower-cased keyword within the device's display name, its
// advertised name ("--" without), its template's name or its device id. An empty keyword matches all.
bool matches(const RefreshContent& entry, const QString& keyword);
QList<RefreshContentPtr> visible(const QList<RefreshContentPtr>& entries, const QString& keyword);

// The faces offered for refreshing the entries, in the order a, b, ab: a face stays when every entry's
// type supports it (a type of side ab supports all three). An entry of no known type supports none.
QList<Side> offeredFaces(const QList<RefreshContentPtr>& entries);

// What a template picker opens for: none (with the toast to show) when the entries are of two or more
// types, counting an unknown type as one; otherwise the first entry's type, or `fallback` (the
// task's type) when it is unknown.
struct PickerType {
  std::optional<DeviceType> type;
  QString refusal;
};
PickerType pickerType(const QList<RefreshContentPtr>& entries, DeviceType fallback);

// A card's status line: "N/6 " while retries were made and the attempt has not succeeded, then the
// status's label.
QString statusLine(const RefreshLog& log);
// The percentage beside the bar: progress × 100 without decimals, then "%".
QString percentText(double progress);

}  // namespace RefreshRules
