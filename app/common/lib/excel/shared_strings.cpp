/*
 * Reads one si element into two forms: a flat string and a styled rich text. The SharedString
 * constructor tries a shortcut for an item that is a single plain t, and otherwise runs two
 * separate walks over the same node. stringValueOf goes down the whole subtree, while textSpanOf
 * looks at direct children and at the runs, so the two texts can differ.
 */
#include "excel/shared_strings.h"

#include <algorithm>
#include <cmath>

#include "excel/excel_error.h"
#include "excel/text_parse.h"
#include "excel/xml_part.h"

namespace excel {

using detail::attribute;
using detail::isElement;

namespace {

bool flagOn(pugi::xml_node n) { return std::string_view(n.attribute("val").value()) != "false" || !n.attribute("val"); }

}  // namespace

// Walks the subtree in document order without recursion, so deep nesting costs no stack. A t
// directly under rPh adds nothing.
std::string stringValueOf(pugi::xml_node si) {
  std::string out;
  pugi::xml_node c = si.first_child();
  while (c && c != si) {
    if (isElement(c, "t") && !isElement(c.parent(), "rPh")) {
      out += detail::directText(c);
    } else if (c.first_child()) {
      c = c.first_child();
      continue;
    }
    while (c != si && !c.next_sibling()) c = c.parent();
    // The climb stops at the first ancestor with a next sibling, or at si itself, which ends the
    // loop.
    if (c != si) c = c.next_sibling();
  }
  return out;
}

// The item's own text stays unset when no direct t exists, which differs from an empty t, and the
// runs stay unset when there are none.
TextSpan textSpanOf(pugi::xml_node si) {
  std::optional<std::string> text;
  std::vector<TextSpan> runs;
  for (pugi::xml_node child = si.first_child(); child; child = child.next_sibling()) {
    if (isElement(child, "t")) {
      if (!text) text.emplace();
      *text += detail::innerText(child);
    } else if (isElement(child, "r")) {
      // A fresh style per run keeps one run's properties from leaking into the next.
      CellStyle style;
      for (pugi::xml_node part = child.first_child(); part; part = part.next_sibling()) {
        if (isElement(part, "rPr")) {
          for (pugi::xml_node p = part.first_child(); p; p = p.next_sibling()) {
            if (p.type() != pugi::node_element) continue;
            const std::string_view name = detail::localName(p);
            if (name == "b") {
              style = style.copyWith({.boldVal = flagOn(p)});
            } else if (name == "i") {
              style = style.copyWith({.italicVal = flagOn(p)});
            } else if (name == "sz") {
              const auto size = detail::parseDouble(p.attribute("val").value());
              if (!size || std::isnan(*size)) throwInvalidFormat("Invalid font size");
              // The fraction is cut off, so 10.5 gives 10. Clamping comes before the cast because
              // converting an out-of-range double to int is undefined.
              style = style.copyWith({.fontSizeVal = static_cast<int>(std::clamp(std::trunc(*size), -2147483648.0, 2147483647.0))});
            } else if (name == "rFont") {
              if (pugi::xml_attribute v = p.attribute("val")) style = style.copyWith({.fontFamilyVal = std::string(v.value())});
            } else if (name == "color") {
              if (pugi::xml_attribute rgb = p.attribute("rgb"))
                style = style.copyWith({.fontColorHexVal = excelColor(rgb.value())});
            }
          }
        } else if (isElement(part, "t")) {
          runs.emplace_back(detail::innerText(part), style);
        }
      }
    }
  }
  return TextSpan(std::move(text), std::nullopt,
                  runs.empty() ? std::nullopt : std::optional<std::vector<TextSpan>>(std::move(runs)));
}

SharedString::SharedString(pugi::xml_node si) {
  // Most items are one plain t: both texts are its text (parse_eol already turned CR LF into LF).
  const pugi::xml_node only = si.first_child();
  if (only && !only.next_sibling() && !only.first_child() && isElement(only, "t") && !*si.value()) {
    stringValue_ = only.value();
    // A carriage return still present here, as from a character reference, sends the item down the
    // long path.
    if (stringValue_.find('\r') == std::string::npos) {
      textSpan_ = std::make_shared<const TextSpan>(stringValue_);
      return;
    }
  }
  stringValue_ = stringValueOf(si);
  textSpan_ = std::make_shared<const TextSpan>(textSpanOf(si));
}

}  // namespace excel
