#pragma once

#include <optional>
#include <string>
#include <vector>

#include "excel/cell_style.h"
#include "excel/num_format.h"
#include "excel/xml_part.h"

namespace excel::detail {

struct FontEntry {
  std::string color;
  std::optional<std::string> family;
  std::optional<int> size;
  bool bold = false;
  bool italic = false;
  bool operator==(const FontEntry&) const = default;
};

// What the styles part gives a workbook: one style and one format id per cell format.
struct StylesTable {
  std::vector<std::string> fills;
  std::vector<BorderSet> borders;
  std::vector<FontEntry> fonts;
  std::vector<CellStyle> cellStyles;
  std::vector<int> formatIds;

  // A workbook without a styles part: one default style with the General format.
  static StylesTable defaults();
};

// Reads a parsed styles part; custom number formats go into the registry.
StylesTable parseStyles(const XmlPart& part, const std::string& name, NumFormatMaintainer& formats);

// An index or flag attribute: its trimmed value as an integer, or 1 for "true" in any case, else 0.
int indexAttribute(pugi::xml_node element, const char* name);

}  // namespace excel::detail
