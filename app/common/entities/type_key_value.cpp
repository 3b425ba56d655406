#include "entities/type_key_value.h"

#include "entities/json_read.h"

namespace {

BlockType readType(const ValueMap& map) {
  const QString name = json::text(map, "type");
  const auto t = BlockType::fromString(name);
  if (!t) throw ValueError("\"type\": unknown block type \"" + name.toStdString() + "\"");
  return *t;
}

}  // namespace

namespace {
// A field's three observables in one allocation; each pointer shares the whole block, so the
// observables stay separate objects that blocks may share one by one. Records come by the hundred
// thousand from an import.
struct FieldCells {
  Observable<BlockType> type;
  Observable<QString> key;
  Observable<QString> value;
  FieldCells(BlockType t, const QString& k, const QString& v) : type(t), key(k), value(v) {}
};
}  // namespace

TypeKeyValue::TypeKeyValue(const QString& k, BlockType t, const QString& v) {
  auto cells = std::make_shared<FieldCells>(t, k, v);
  type = ObservablePtr<BlockType>(cells, &cells->type);
  key = ObservablePtr<QString>(cells, &cells->key);
  value = ObservablePtr<QString>(cells, &cells->value);
}

namespace {
// The keys and kind names every field's map shares, made once: records are written by the thousand.
struct FieldKeys {
  Value type{QStringLiteral("type")}, key{QStringLiteral("key")}, value{QStringLiteral("value")};
  Value names[4]{BlockType(BlockType::text).name(), BlockType(BlockType::image).name(),
                 BlockType(BlockType::qrCode).name(), BlockType(BlockType::avatar).name()};
};
const FieldKeys& fieldKeys() {
  static const FieldKeys k;
  return k;
}
}  // namespace

Value TypeKeyValue::toJson() const {
  const FieldKeys& k = fieldKeys();
  ValueMap m;
  m.reserve(3);
  m.insert(k.type, k.names[int(type->value())]);
  m.insert(k.key, key->value());
  m.insert(k.value, value->value());
  return m;
}

TypeKeyValue TypeKeyValue::fromJson(const ValueMap& map) {
  const BlockType t = readType(map);
  return TypeKeyValue(json::text(map, "key"), t, json::text(map, "value"));
}

KeyValueForm::KeyValueForm(const QString& k, BlockType t, const QString& v)
    : type(t), key(makeObservable(k)), value(makeObservable(v)) {}

Value KeyValueForm::toJson() const {
  return ValueMap{{"type", type.name()}, {"key", key->value()}, {"value", value->value()}};
}

KeyValueForm KeyValueForm::fromJson(const ValueMap& map) {
  const BlockType t = readType(map);
  return KeyValueForm(json::text(map, "key"), t, json::text(map, "value"));
}
