/*
 * Turns loosely typed map entries into C++ values for the record readers, or stops the read with a
 * ValueError. The typed readers look their key up once, check the kind and only then convert. The
 * strict ones refuse null as a wrong kind, while the optional ones go through present(), which
 * folds a missing entry and null into one case. No default is put in here; that is left to the
 * caller.
 */
#include "entities/json_read.h"

namespace json {

namespace {

// A null `got` stands for an absent key: a missing "id" read as text gives "id": expected text,
// got nothing.
[[noreturn]] void fail(const char* key, const char* want, const Value* got) {
  throw ValueError(std::string("\"") + key + "\": expected " + want + ", got " +
                   (got ? Value::kindName(got->kind()) : "nothing"));
}

const Value* present(const ValueMap& map, const char* key) {
  const Value* v = map.find(Value(key));
  return v && !v->isNull() ? v : nullptr;
}

}  // namespace

// Null counts as present, so the caller still has to check the kind. The reference points into
// `map` and must not outlive it.
const Value& required(const ValueMap& map, const char* key) {
  const Value* v = map.find(Value(key));
  if (!v) fail(key, "a value", nullptr);
  return *v;
}

QString text(const ValueMap& map, const char* key) {
  const Value* v = map.find(Value(key));
  if (!v || !v->isText()) fail(key, "text", v);
  return v->toText();
}

std::optional<QString> optionalText(const ValueMap& map, const char* key) {
  const Value* v = present(map, key);
  if (!v) return std::nullopt;
  if (!v->isText()) fail(key, "text or null", v);
  return v->toText();
}

qint64 integer(const ValueMap& map, const char* key) {
  const Value* v = map.find(Value(key));
  if (!v || !v->isInt()) fail(key, "integer", v);
  return v->toInt();
}

std::optional<qint64> optionalInteger(const ValueMap& map, const char* key) {
  const Value* v = present(map, key);
  if (!v) return std::nullopt;
  if (!v->isInt()) fail(key, "integer or null", v);
  return v->toInt();
}

bool boolean(const ValueMap& map, const char* key) {
  const Value* v = map.find(Value(key));
  if (!v || !v->isBool()) fail(key, "bool", v);
  return v->toBool();
}

std::optional<bool> optionalBoolean(const ValueMap& map, const char* key) {
  const Value* v = present(map, key);
  if (!v) return std::nullopt;
  if (!v->isBool()) fail(key, "bool or null", v);
  return v->toBool();
}

double floating(const ValueMap& map, const char* key) {
  const Value* v = map.find(Value(key));
  // No conversion from an integer entry is tried, so writers must store a double.
  if (!v || !v->isFloat()) fail(key, "float", v);
  return v->toFloat();
}

// No lookup happens here: `what` only names the value in the error message.
const ValueMap& map(const Value& v, const char* what) {
  if (!v.isMap()) fail(what, "map", &v);
  return v.toMap();
}

}  // namespace json
