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

Value TypeKeyValue::toJson() const {
  return ValueMap{{"type", type->value().name()}, {"key", key->value()}, {"value", value->value()}};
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
