#pragma once

// Parsing of package parts with the limits every part must keep, and the element helpers the
// parsers share. Names are compared without their namespace prefix.

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace excel::detail {

inline constexpr int kMaxXmlDepth = 256;

// A parsed part; the document points into its own text buffer.
struct XmlPart {
  std::string text;
  pugi::xml_document doc;
};

// Checks the text is UTF-8 and well-formed XML without a DOCTYPE, and parses it in place.
// Throws the damaged-file error naming the part.
void parseXmlPart(XmlPart& part, const std::string& name);

[[noreturn]] void throwTooDeep(const std::string& name);

// Walks every element of the document in document order, checking the nesting limit;
// visit(element, depth) with depth 1 for the root element.
template <class Visit>
void walkElements(const XmlPart& part, const std::string& name, Visit&& visit) {
  const pugi::xml_node root = part.doc;
  pugi::xml_node n = root.first_child();
  int depth = 1;
  while (n) {
    if (n.type() == pugi::node_element) {
      if (depth > kMaxXmlDepth) throwTooDeep(name);
      visit(n, depth);
      if (pugi::xml_node child = n.first_child()) {
        n = child;
        ++depth;
        continue;
      }
    }
    while (!n.next_sibling()) {
      n = n.parent();
      --depth;
      if (n == root) return;
    }
    n = n.next_sibling();
  }
}

bool isValidUtf8(std::string_view text);

// The element's name without its prefix.
inline std::string_view localName(pugi::xml_node n) {
  std::string_view s = n.name();
  const std::size_t colon = s.find(':');
  return colon == std::string_view::npos ? s : s.substr(colon + 1);
}
inline bool isElement(pugi::xml_node n, std::string_view name) {
  return n.type() == pugi::node_element && localName(n) == name;
}
pugi::xml_node firstChild(pugi::xml_node parent, std::string_view name);
// The attribute of that name; for a prefixed name such as "r:id", any attribute whose prefix
// maps to the same local part when the exact name is absent.
pugi::xml_attribute attribute(pugi::xml_node n, std::string_view name);

// The direct text nodes of the element joined, each CR LF turned into LF (character data and
// child elements are skipped).
std::string directText(pugi::xml_node n);
// Every text and character-data node inside the element, in order.
std::string innerText(pugi::xml_node n);

}  // namespace excel::detail
