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

inline bool endsTagName(char c) {
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'';
}

// The tags of a part's text as the parser meets them, found without parsing: onStart(begin, name,
// selfClosing, end) for a start tag, onEnd(begin) for an end tag (begin at its "<", end past its
// ">"). Comments, CDATA sections and processing instructions are passed over. Stops and returns
// false at what it does not follow (a DOCTYPE or other declaration, a tag left open), which the
// parser then judges.
template <class OnStart, class OnEnd>
bool scanTags(std::string_view s, OnStart&& onStart, OnEnd&& onEnd) {
  const char* p = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
  auto skipPast = [&](std::string_view end) {
    const std::size_t at = s.find(end, i);
    i = at == std::string_view::npos ? n : at + end.size();
    return at != std::string_view::npos;
  };
  while (i < n) {
    // Text between tags is mostly short, where a plain loop beats memchr.
    while (i < n && p[i] != '<') ++i;
    if (i == n) return true;
    const std::size_t begin = i;
    i = begin + 1;
    if (i >= n) return false;
    const char c = p[i];
    if (c == '/') {
      onEnd(begin);  // the rest of an end tag holds no "<"
    } else if (c == '?') {
      if (!skipPast("?>")) return false;
    } else if (c == '!') {
      if (s.compare(i, 3, "!--") == 0) {
        // The end is looked for after the opening, as the parser does: "<!-->" opens a comment.
        i += 3;
        if (!skipPast("-->")) return false;
      } else if (s.compare(i, 8, "![CDATA[") == 0) {
        if (!skipPast("]]>")) return false;
      } else {
        return false;  // a DOCTYPE, refused once parsed
      }
    } else {
      // The name ends where anything but a name character stands; quotes are left to the loop below.
      std::size_t j = i;
      while (j < n && !endsTagName(p[j])) ++j;
      const std::string_view name(p + i, j - i);
      char quote = 0;
      for (; j < n; ++j) {
        const char d = p[j];
        if (quote) {
          if (d == quote) quote = 0;
        } else if (d == '"' || d == '\'') {
          quote = d;
        } else if (d == '>') {
          break;
        }
      }
      if (j >= n) return false;  // malformed: the parser reports it
      onStart(begin, name, p[j - 1] == '/', j + 1);
      i = j + 1;
    }
  }
  return true;
}

// Whether an element name is that name, with or without a namespace prefix (as isElement).
inline bool isName(std::string_view qualified, std::string_view name) {
  if (qualified == name) return true;
  const std::size_t colon = qualified.find(':');
  return colon != std::string_view::npos && qualified.substr(colon + 1) == name;
}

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
