/*
 * Converts one push attempt to and from its stored map and writes it to the log box. The embedded
 * template is written out in full, so a stored log can be read without the template box. Times not
 * yet known are stored as null and come back as empty. Because save() writes under `id`, saving
 * again replaces the earlier state of the same attempt.
 */
#include "entities/refresh_log.h"

#include <exception>

#include "entities/json_read.h"
#include "entities/template.h"
#include "store/box_store.h"
#include "utils/log.h"
#include "value/value.h"

namespace {

Value optionalInt(const std::optional<qint64>& v) { return v ? Value(*v) : Value(); }

// A text or nothing; any other kind is a broken record.
const QString* optionalName(const ValueMap& map, const char* key) {
  // The result points at the text inside `map`, so it must be used while the map is alive.
  const Value* v = map.find(Value(key));
  if (!v || v->isNull()) return nullptr;
  return &v->toText();
}

}  // namespace

RefreshLog RefreshLog::fromJson(const ValueMap& map) {
  RefreshLog l;
  l.id = json::text(map, "id");
  l.template_ = Template::fromJson(json::map(json::required(map, "template"), "template"));
  l.deviceName = json::text(map, "deviceName");
  l.deviceId = json::text(map, "deviceId");
  // A missing or null status is passed on as a null pointer, leaving the choice of status to
  // fromName().
  l.status = RefreshStatus::fromName(optionalName(map, "status"));
  l.progress = json::floating(map, "progress");
  const QString* side = optionalName(map, "side");
  // Without a stored side the log reads as side a.
  l.side = side ? Side::fromName(*side) : Side(Side::a);
  l.createTime = json::integer(map, "createTime");
  l.startTime = json::optionalInteger(map, "startTime");
  l.endTime = json::optionalInteger(map, "endTime");
  return l;
}

ValueMap RefreshLog::toJson() const {
  ValueMap m;
  m.insert("id", id);
  m.insert("template", template_ ? template_->toJson() : Value());
  m.insert("deviceName", deviceName);
  m.insert("deviceId", deviceId);
  m.insert("status", status.name());
  // Stored as a double even at 0 or 1, to match floating() on the way back in.
  m.insert("progress", double(progress));
  m.insert("side", side.name());
  m.insert("createTime", createTime);
  m.insert("startTime", optionalInt(startTime));
  m.insert("endTime", optionalInt(endTime));
  return m;
}

QCoro::Task<> RefreshLog::save() const {
  try {
    BoxStore::refreshLogBox().put(id, toJson());
  } catch (const std::exception& e) {
    log::error(QStringLiteral("save refresh log error: ") + QString::fromUtf8(e.what()));
    throw;
  }
  co_return;
}
