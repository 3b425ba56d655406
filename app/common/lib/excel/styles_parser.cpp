/*
 * Builds the table of cell styles from the styles part. One walk gathers fills and borders,
 * defines custom number formats in the caller's NumFormatMaintainer, and sets font and cell format
 * elements aside. Only after the walk are the cell formats resolved, because they refer to the
 * other tables by index and the result must not depend on element order. Ids outside a table fall
 * back to defaults, while malformed font sizes and number format definitions throw.
 */
#include "excel/styles_parser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "excel/excel_error.h"
#include "excel/text_parse.h"

namespace excel::detail {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has. The
  // casts matter because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int clampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The single direct child of that name; none when there is none or more than one.
pugi::xml_node singleChild(pugi::xml_node parent, const char* name) {
  pugi::xml_node found;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (!isElement(c, name)) continue;
    // A second match makes the choice ambiguous, so it counts as absent.
    if (found) return {};
    found = c;
  }
  return found;
}

// A missing attribute is false; a present one is true unless it reads "0" or "false" after
// trimming.
bool diagonalFlag(pugi::xml_node border, const char* name) {
  pugi::xml_attribute a = border.attribute(name);
  if (!a) return false;
  const std::string_view v = trim(a.value());
  return v != "0" && v != "false";
}

Border borderSide(pugi::xml_node border, const char* side) {
  pugi::xml_node e = singleChild(border, side);
  // A side that is missing, or given twice, yields the default border.
  if (!e) return Border();
  std::optional<BorderStyle> style;
  if (pugi::xml_attribute s = e.attribute("style")) style = getBorderStyleByName(trim(s.value()));
  std::optional<ExcelColor> color;
  if (pugi::xml_node c = singleChild(e, "color"))
    if (pugi::xml_attribute rgb = c.attribute("rgb")) color = excelColor(trim(rgb.value()));
  return Border(style, color);
}

FontEntry fontOf(pugi::xml_node font) {
  FontEntry f;
  pugi::xml_node color = firstChild(font, "color");
  // A color element without rgb, such as one naming a theme color, gets the same default as a font
  // with no color.
  f.color = color && color.attribute("rgb") ? color.attribute("rgb").value() : "FF000000";
  f.size = 12;
  if (pugi::xml_node sz = firstChild(font, "sz")) {
    if (pugi::xml_attribute val = sz.attribute("val")) {
      const auto size = parseDouble(val.value());
      if (!size || std::isnan(*size)) throwInvalidFormat("Invalid font size");
      // Rounds to the nearest whole size, so 10.5 gives 11; the clamp keeps the cast to int
      // defined.
      f.size = static_cast<int>(std::clamp(std::round(*size), -2147483648.0, 2147483647.0));
    }
  }
  f.bold = static_cast<bool>(firstChild(font, "b"));
  f.italic = static_cast<bool>(firstChild(font, "i"));
  if (pugi::xml_node name = firstChild(font, "name"))
    if (pugi::xml_attribute val = name.attribute("val")) f.family = val.value();
  return f;
}

}  // namespace

// Serves both table indexes and boolean flags: "true" in either case reads as 1, and a missing or
// unreadable value as 0. A format without fontId thus uses font 0.
int indexAttribute(pugi::xml_node element, const char* name) {
  pugi::xml_attribute a = element.attribute(name);
  if (!a) return 0;
  const std::string_view v = trim(a.value());
  if (auto i = parseInt64(v)) return clampToInt(*i);
  return equalsIgnoreCase(v, "true") ? 1 : 0;
}

// Holds one default style with format id 0, so that index 0 resolves in both lists.
StylesTable StylesTable::defaults() {
  StylesTable t;
  t.cellStyles.emplace_back();
  t.formatIds.push_back(0);
  return t;
}

StylesTable parseStyles(const XmlPart& part, const std::string& name, NumFormatMaintainer& formats) {
  StylesTable t;
  // These are handles into the part's document, which has to stay alive until the loops below are
  // done.
  std::vector<pugi::xml_node> fontElements, cellFormats;
  walkElements(part, name, [&](pugi::xml_node e, int) {
    const std::string_view n = localName(e);
    if (n == "font") {
      fontElements.push_back(e);
    } else if (n == "patternFill") {
      // With children, the entry is the fgColor's rgb text; without, it is the pattern name, such
      // as "none". The lookup by fillId later handles both kinds of text.
      if (e.first_child()) {
        for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
          if (isElement(c, "fgColor")) t.fills.emplace_back(c.attribute("rgb").value());
      } else {
        t.fills.emplace_back(e.attribute("patternType").value());
      }
    } else if (n == "border") {
      BorderSet b;
      b.diagonalBorderUp = diagonalFlag(e, "diagonalUp");
      b.diagonalBorderDown = diagonalFlag(e, "diagonalDown");
      b.leftBorder = borderSide(e, "left");
      b.rightBorder = borderSide(e, "right");
      b.topBorder = borderSide(e, "top");
      b.bottomBorder = borderSide(e, "bottom");
      b.diagonalBorder = borderSide(e, "diagonal");
      t.borders.push_back(std::move(b));
    } else if (n == "numFmt" && isElement(e.parent(), "numFmts")) {
      pugi::xml_attribute id = e.attribute("numFmtId"), code = e.attribute("formatCode");
      if (!id || !code) throwInvalidFormat("numFmt without numFmtId or formatCode");
      const auto value = parseInt64(id.value());
      // The upper bound is tested on the 64-bit value, before the cast to int could change it. Too
      // large an id is a format error, a negative one an argument error.
      if (!value || *value > std::numeric_limits<int>::max()) throwInvalidFormat("Invalid numFmtId: \"" + std::string(id.value()) + "\"");
      if (*value < 0) throwInvalidArgument("invalid numFmtId " + std::to_string(*value));
      formats.define(static_cast<int>(*value), NumFormat::custom(code.value()));
    } else if (n == "xf" && isElement(e.parent(), "cellXfs")) {
      // The parent test matters because cellStyleXfs holds xf elements as well, and the style
      // index of a cell counts those in cellXfs.
      cellFormats.push_back(e);
    }
  });

  std::vector<FontEntry> fontTable;
  fontTable.reserve(fontElements.size());
  for (pugi::xml_node f : fontElements) fontTable.push_back(fontOf(f));

  // Each pass adds one entry to formatIds and one to cellStyles, so the same index describes the
  // same cell format in both.
  for (pugi::xml_node xf : cellFormats) {
    const int formatId = indexAttribute(xf, "numFmtId");
    t.formatIds.push_back(formatId);
    CellStyleParams p;

    const int fontId = indexAttribute(xf, "fontId");
    FontEntry font;
    // The sign is tested before the cast, since a negative id would turn into a huge unsigned
    // number.
    if (fontId >= 0 && static_cast<std::size_t>(fontId) < fontTable.size()) {
      font = fontTable[static_cast<std::size_t>(fontId)];
    } else {
      font.color = "FF000000";
    }
    // Collects the distinct fonts in order of first use, so positions in t.fonts are not font ids.
    if (std::find(t.fonts.begin(), t.fonts.end(), font) == t.fonts.end()) t.fonts.push_back(font);
    p.fontColorHex = excelColor(font.color);
    p.fontFamily = font.family;
    // An id outside the table gets 12, the size fontOf also gives a font without sz.
    p.fontSize = fontId >= 0 && static_cast<std::size_t>(fontId) < fontTable.size() ? font.size : 12;
    p.bold = font.bold;
    p.italic = font.italic;

    const int fillId = indexAttribute(xf, "fillId");
    const std::string fill =
        fillId >= 0 && static_cast<std::size_t>(fillId) < t.fills.size() ? t.fills[static_cast<std::size_t>(fillId)] : "none";
    // Both an empty text and "none" mean no background; other text goes through excelColor.
    p.backgroundColorHex = fill.empty() || fill == "none" ? ExcelColor::none() : excelColor(fill);

    const int borderId = indexAttribute(xf, "borderId");
    // Without a matching entry the border fields of p keep their defaults.
    if (borderId >= 0 && static_cast<std::size_t>(borderId) < t.borders.size()) {
      const BorderSet& b = t.borders[static_cast<std::size_t>(borderId)];
      p.leftBorder = b.leftBorder;
      p.rightBorder = b.rightBorder;
      p.topBorder = b.topBorder;
      p.bottomBorder = b.bottomBorder;
      p.diagonalBorder = b.diagonalBorder;
      p.diagonalBorderUp = b.diagonalBorderUp;
      p.diagonalBorderDown = b.diagonalBorderDown;
    }

    for (pugi::xml_node a = xf.first_child(); a; a = a.next_sibling()) {
      if (!isElement(a, "alignment")) continue;
      // Wrapping wins when both flags are set, since shrinkToFit is looked at only if wrapText is
      // not 1.
      if (indexAttribute(a, "wrapText") == 1) p.textWrapping = TextWrapping::WrapText;
      else if (indexAttribute(a, "shrinkToFit") == 1) p.textWrapping = TextWrapping::Clip;
      const std::string_view vertical = a.attribute("vertical").value();
      // Values other than those tested here leave the alignment at its default; the same holds for
      // horizontal below.
      if (vertical == "top") p.verticalAlign = VerticalAlign::Top;
      else if (vertical == "center") p.verticalAlign = VerticalAlign::Center;
      const std::string_view horizontal = a.attribute("horizontal").value();
      if (horizontal == "center") p.horizontalAlign = HorizontalAlign::Center;
      else if (horizontal == "right") p.horizontalAlign = HorizontalAlign::Right;
      if (pugi::xml_attribute r = a.attribute("textRotation")) {
        const auto v = parseDouble(r.value());
        // Rounds down, so 45.9 gives 45, and clamps before the cast. Text that is not a number
        // gives 0.
        p.rotation = v && !std::isnan(*v) ? static_cast<int>(std::clamp(std::floor(*v), -2147483648.0, 2147483647.0)) : 0;
      }
    }

    // Custom formats were defined during the walk, so they can be found here. An id unknown to the
    // maintainer falls back to the general format, while formatIds keeps the id as written.
    const NumFormat* format = formats.getByNumFmtId(formatId);
    p.numberFormat = format ? *format : NumFormat::standardGeneral();
    t.cellStyles.emplace_back(p);
  }
  t.fonts.shrink_to_fit();
  return t;
}

}  // namespace excel::detail
