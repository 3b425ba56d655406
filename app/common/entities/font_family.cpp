/*
 * Converts a font description to and from the map stored with text blocks and the like, and
 * renders it as text for logs.
 */
#include "entities/font_family.h"

#include "entities/json_read.h"

Value FontFamily::toJson() const {
  // An absent family name or path is written as null, so all four keys are present and
  // optionalText can restore the unset state.
  return ValueMap{{"value", value ? Value(*value) : Value()},
                  {"label", label},
                  {"isSystem", isSystem},
                  {"path", path ? Value(*path) : Value()}};
}

FontFamily FontFamily::fromJson(const ValueMap& map) {
  FontFamily f;
  f.value = json::optionalText(map, "value");
  f.label = json::text(map, "label");
  f.isSystem = json::boolean(map, "isSystem");
  f.path = json::optionalText(map, "path");
  return f;
}

QString FontFamily::toString() const {
  return QStringLiteral("FontFamily{name: ") + value.value_or(QStringLiteral("null")) + QStringLiteral(", label: ") +
         label + QStringLiteral(", isSystem: ") + (isSystem ? "true" : "false") + QStringLiteral(", path: ") +
         path.value_or(QStringLiteral("null")) + u'}';
}
