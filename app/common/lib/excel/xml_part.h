#pragma once

// Parsing of package parts with the limits every part must keep, and the element helpers the
// parsers share. Names are compared without their namespace prefix.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace excel::detail {

inline constexpr int kMaxXmlDepth = 256;
// Whitespace-only text is kept where it is an element's only content (<t> </t>, <v> </v>), and an
// element's first text is its value rather than a child node.
inline constexpr unsigned kXmlParseFlags =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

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
// Called for every node of a sheet, so the unprefixed name is tried first.
inline bool isElement(pugi::xml_node n, const char* name) {
  const char* s = n.name();
  if (std::strcmp(s, name) != 0) {
    const char* colon = std::strchr(s, ':');
    if (!colon || std::strcmp(colon + 1, name) != 0) return false;
  }
  return n.type() == pugi::node_element;
}
pugi::xml_node firstChild(pugi::xml_node parent, const char* name);
// The attribute of that name; for a prefixed name such as "r:id", any attribute whose prefix
// maps to the same local part when the exact name is absent.
pugi::xml_attribute attribute(pugi::xml_node n, std::string_view name);

// The element's own text (its value and direct text nodes) joined, each CR LF turned into LF
// (character data and child elements are skipped).
std::string directText(pugi::xml_node n);
// Every text and character-data node inside the element, in order.
std::string innerText(pugi::xml_node n);

}  // namespace excel::detail
