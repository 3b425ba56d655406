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

TypeKeyValue::TypeKeyValue(const QString& k, BlockType t, const QString& v)
    : type(makeObservable(t)), key(makeObservable(k)), value(makeObservable(v)) {}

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
  return ValueMap{{k.type, k.names[int(type->value())]}, {k.key, key->value()}, {k.value, value->value()}};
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
