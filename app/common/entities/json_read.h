#pragma once

#include <QString>
#include <optional>

#include "value/value.h"

// Checked reads of a decoded map; each throws ValueError naming the key when the entry is missing
// or of another kind. "Optional" reads accept a missing entry and null.
namespace json {

const Value& required(const ValueMap& map, const char* key);
QString text(const ValueMap& map, const char* key);
std::optional<QString> optionalText(const ValueMap& map, const char* key);
qint64 integer(const ValueMap& map, const char* key);
std::optional<qint64> optionalInteger(const ValueMap& map, const char* key);
bool boolean(const ValueMap& map, const char* key);
std::optional<bool> optionalBoolean(const ValueMap& map, const char* key);
double floating(const ValueMap& map, const char* key);
const ValueMap& map(const Value& v, const char* what);

}  // namespace json
