/*
 * Holds the conversions and storage of one record with its typed fields. The ways to make one
 * here, from a stored map, an imported row or another record, fill a plain Fields value and hand
 * it to the constructor, which supplies the defaults and wraps the values in observables. Saving
 * goes the other way: toJson flattens the observables into a map that is put in the info box under
 * the record's id. The bulk calls build their whole list first and make one store call.
 */
#include "entities/info.h"

#include <QRandomGenerator>
#include <QUuid>
#include <stdexcept>

#include "entities/json_read.h"
#include "store/box_store.h"
#include "time/scheduler.h"

Info::Info(Fields f)
    : id(std::move(f.id)),
      title(f.title.value_or(QStringLiteral("标题"))),
      description(f.description.value_or(QStringLiteral("描述"))),
      isFavorite(f.isFavorite.value_or(false)),
      folderId(std::move(f.folderId)),
      createTime(f.createTime) {
  // Goes through assign in the body, after the observable list itself has been constructed.
  typeKeyValues.assign(std::move(f.typeKeyValues));
}

Value Info::toJson() const {
  // The keys, made once: imports write records by the hundred thousand.
  static const Value kId(QStringLiteral("id")), kTitle(QStringLiteral("title")), kDescription(QStringLiteral("description")),
      kFields(QStringLiteral("typeKeyValues")), kFavorite(QStringLiteral("isFavorite")), kFolder(QStringLiteral("folderId")),
      kTime(QStringLiteral("createTime"));
  ValueList fields;
  fields.reserve(typeKeyValues.size());
  for (const TypeKeyValue& t : typeKeyValues) fields.append(t.toJson());
  const auto& folder = folderId();
  ValueMap m;
  // One slot for each of the seven inserts below; keep it in step when a key is added.
  m.reserve(7);
  m.insert(kId, id);
  m.insert(kTitle, title());
  m.insert(kDescription, description());
  m.insert(kFields, std::move(fields));
  m.insert(kFavorite, isFavorite());
  // A record outside any folder still gets the key, with null as its value.
  m.insert(kFolder, folder ? Value(*folder) : Value());
  m.insert(kTime, createTime);
  return m;
}

std::shared_ptr<Info> Info::fromJson(const ValueMap& map) {
  Fields f;
  // Only the id and the creation time are mandatory. Absent title, description and favourite flag
  // stay unset here, and the constructor fills them in.
  f.id = json::text(map, "id");
  f.createTime = json::integer(map, "createTime");
  f.title = json::optionalText(map, "title");
  f.description = json::optionalText(map, "description");
  // A missing or null list gives a record without fields; a value of another kind is an error, so
  // damaged data is not taken for an empty record.
  if (const Value* list = map.find(Value("typeKeyValues")); list && !list->isNull()) {
    if (!list->isList()) throw ValueError("\"typeKeyValues\": expected list");
    for (const Value& item : list->toList()) f.typeKeyValues.append(TypeKeyValue::fromJson(json::map(item, "typeKeyValues[]")));
  }
  f.isFavorite = json::optionalBoolean(map, "isFavorite");
  f.folderId = json::optionalText(map, "folderId");
  return std::make_shared<Info>(std::move(f));
}

namespace {
// A version 4 UUID from the process's securely seeded generator: an import makes them by the
// hundred thousand, and asking the system for each one costs a call into the kernel.
QString newImportId() {
  quint8 bytes[16];
  // Four 32-bit words fill the sixteen bytes exactly.
  QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes), 4);
  // Keeps the low four bits and sets the high four to 4: 0xAB becomes 0x4B.
  bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF.
  bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16)).toString(QUuid::WithoutBraces);
}
}  // namespace

// The first column becomes the title and the last the description, and all columns, those two
// included, are kept as text fields. A row with one column uses its cell for both.
std::shared_ptr<Info> Info::fromCustomMap(const QList<std::pair<QString, QString>>& row, std::optional<qint64> createTime) {
  // first() and last() below require a non-empty row.
  if (row.isEmpty()) throw std::invalid_argument("an imported row has no columns");
  Fields f;
  f.id = newImportId();
  f.title = row.first().second;
  f.description = row.last().second;
  for (const auto& [header, cell] : row) f.typeKeyValues.append(TypeKeyValue(header, BlockType::text, cell));
  f.isFavorite = false;
  // The clock is read only when no time is passed, so a caller can give all rows of one import the
  // same time.
  f.createTime = createTime ? *createTime : Scheduler::instance().nowMs();
  return std::make_shared<Info>(std::move(f));
}

// The copy keeps the id, so saving it replaces the stored record of the original.
std::shared_ptr<Info> Info::copy(std::optional<qint64> time) const {
  Fields f;
  f.id = id;
  f.createTime = time.value_or(createTime);
  f.title = title();
  f.description = description();
  // Rebuilt from plain values because key, type and value sit behind pointers; the copy gets its
  // own and can be edited without touching the original.
  for (const TypeKeyValue& t : typeKeyValues) f.typeKeyValues.append(TypeKeyValue(t.key->value(), t.type->value(), t.value->value()));
  f.isFavorite = isFavorite();
  f.folderId = folderId();
  return std::make_shared<Info>(std::move(f));
}

QCoro::Task<> Info::save() const {
  BoxStore::infoBox().put(id, toJson());
  co_return;
}

QCoro::Task<> Info::remove() const {
  BoxStore::infoBox().remove(id);
  co_return;
}

QCoro::Task<> Info::saveAll(QList<std::shared_ptr<Info>> infos) {
  QList<std::pair<zelt::BoxKey, Value>> records;
  records.reserve(infos.size());
  for (const auto& info : infos) records.append({zelt::BoxKey(info->id), info->toJson()});
  // One call for the whole batch, instead of a separate put for each record as save would make.
  BoxStore::infoBox().putAll(records);
  co_return;
}

QCoro::Task<> Info::removeAll(QList<std::shared_ptr<Info>> infos) {
  QList<zelt::BoxKey> keys;
  keys.reserve(infos.size());
  // Only the ids are used, so the records' other contents need not match what is stored.
  for (const auto& info : infos) keys.append(zelt::BoxKey(info->id));
  BoxStore::infoBox().removeAll(keys);
  co_return;
}
