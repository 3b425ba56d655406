#pragma once

#include <QString>
#include <optional>

#include "value/value.h"

// A font offered for text blocks.
struct FontFamily {
  std::optional<QString> value;  // the family name used for drawing
  QString label;                 // the name shown to the user
  bool isSystem = false;         // installed with the system
  std::optional<QString> path;   // the font file of a non-system font

  // Keys "value", "label", "isSystem", "path".
  Value toJson() const;
  // Throws ValueError on a mistyped entry.
  static FontFamily fromJson(const ValueMap& map);
  QString toString() const;

  bool operator==(const FontFamily&) const = default;
};
