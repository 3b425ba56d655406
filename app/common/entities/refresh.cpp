/*
 * Converts refresh tasks and their device entries to and from maps, stores tasks, and links an
 * entry to its log and to an attendee record. Reading goes top down: the task reads its list, each
 * entry reads its device and template, and a ValueError anywhere gives up the whole task. Entries
 * have no store of their own, so a change to one lasts only once the task that holds it is saved.
 * Logs are referred to by id and looked up on demand.
 */
#include "entities/refresh.h"

#include <exception>

#include "entities/ble_device.h"
#include "entities/info.h"
#include "entities/json_read.h"
#include "entities/template.h"
#include "reactive/registry.h"
#include "services/refresh_logs.h"
#include "store/box_store.h"
#include "utils/log.h"
#include "value/value.h"

RefreshContent::RefreshContent(ObservablePtr<BleDevice> bleDevice, std::shared_ptr<Template> templ,
                               std::optional<QString> refreshLogId)
    : bleDevice(std::move(bleDevice)), template_(std::move(templ)), refreshLogId(std::move(refreshLogId)) {}

std::shared_ptr<RefreshContent> RefreshContent::fromJson(const ValueMap& map) {
  const ValueMap& device = json::map(json::required(map, "bleDevice"), "bleDevice");
  std::shared_ptr<Template> templ;
  // A missing or null template is a valid entry with none chosen yet; any other kind than a map is
  // refused.
  if (const Value* t = map.find(Value("template")); t && !t->isNull()) templ = Template::fromJson(json::map(*t, "template"));
  return std::make_shared<RefreshContent>(makeObservable(BleDevice::fromJson(device)), std::move(templ),
                                          json::optionalText(map, "refreshLogId"));
}

// `checked` and `showProgress` are left out, so they are false again after a reload. `bleDevice`
// must be set, since it is read without a test.
ValueMap RefreshContent::toJson() const {
  ValueMap m;
  m.insert("bleDevice", bleDevice->value().toJson());
  m.insert("template", template_ ? template_->toJson() : Value());
  m.insert("refreshLogId", refreshLogId ? Value(*refreshLogId) : Value());
  return m;
}

RefreshLogPtr RefreshContent::refreshLog() const {
  if (!refreshLogId) return nullptr;
  auto* service = Registry::instance().tryFind<RefreshLogsService>();
  if (!service) return nullptr;
  // A linear search by id over the live logs. The caller gets the same observable the service
  // holds, so it can listen to the running attempt.
  for (const RefreshLogPtr& l : service->refreshLogs)
    if (l->value().id == *refreshLogId) return l;
  return nullptr;
}

int RefreshContent::synchronizationInformation(const Info& record) {
  // Image blocks are not in keyValueFormList(), so a template made of images alone binds nothing.
  if (!template_ || template_->keyValueFormList().isEmpty() || record.typeKeyValues.isEmpty()) return 0;
  int bound = 0;
  for (const TypeKeyValue& field : record.typeKeyValues) {
    for (const auto& block : template_->blocks) {
      // Both kind and key must match: a text field keyed "name" passes over a QR-code block with
      // that key. Because of the break below, a second block with the same kind and key keeps its
      // own value.
      if (block->type() != field.type->value() || block->keyValueForm.key->value() != field.key->value()) continue;
      block->keyValueForm.value = field.value;  // from now on one value for both
      ++bound;
      break;
    }
  }
  // Views listen to the value objects themselves: they must pick up the new ones.
  if (bound) template_->blocks.notify();
  return bound;
}

Refresh::Refresh(QString id, QString name, qint64 createTime, DeviceType deviceType, QList<RefreshContentPtr> contents)
    : id(std::move(id)), name(std::move(name)), createTime(createTime), deviceType(deviceType), contents(std::move(contents)) {}

std::shared_ptr<Refresh> Refresh::fromJson(const ValueMap& map) {
  const Value* typeName = map.find(Value("deviceType"));
  std::optional<DeviceType> type;
  // An entry that is missing or not text leaves `type` empty and ends as RA_074 below, without an
  // error. The next save then writes that fallback name.
  if (typeName && typeName->isText()) type = DeviceType::fromMemberName(typeName->toText());
  const Value& contents = json::required(map, "contents");
  if (!contents.isList()) throw ValueError("\"contents\": expected list");
  QList<RefreshContentPtr> entries;
  for (const Value& c : contents.toList()) entries.append(RefreshContent::fromJson(json::map(c, "contents")));
  return std::make_shared<Refresh>(json::text(map, "id"), json::text(map, "name"), json::integer(map, "createTime"),
                                   type.value_or(DeviceType::RA_074), std::move(entries));
}

ValueMap Refresh::toJson() const {
  ValueList list;
  for (const RefreshContentPtr& c : contents) list.append(c->toJson());
  ValueMap m;
  m.insert("id", id);
  m.insert("name", name);
  m.insert("createTime", createTime);
  m.insert("deviceType", deviceType.memberName());
  m.insert("contents", std::move(list));
  return m;
}

// The put runs without suspending; co_return is what makes this a coroutine. A rethrown failure is
// therefore held in the task and reaches the caller when it awaits it.
QCoro::Task<> Refresh::save() const {
  try {
    BoxStore::refreshBox().put(id, toJson());
  } catch (const std::exception& e) {
    log::error(QStringLiteral("save refresh error: ") + QString::fromUtf8(e.what()));
    throw;
  }
  co_return;
}
