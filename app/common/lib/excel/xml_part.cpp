/*
 * Turns a part's raw text into a pugixml tree in a fixed order: UTF-8 check, nesting check,
 * in-place parse, DOCTYPE refusal, with failures thrown as errors naming the part. The lookup and
 * text helpers then read that tree, giving back an empty handle or string when nothing matches.
 */
#include "excel/xml_part.h"

#include <cstdint>
#include <cstring>

#include "excel/excel_error.h"

namespace excel::detail {

bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Eight ASCII bytes at a time.
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      // A set top bit marks a non-ASCII byte somewhere in the eight; the code below then advances
      // one character before blocks are tried again.
      if (w & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p >= end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    std::uint32_t cp;
    // C0 and C1 could only start overlong two-byte forms, so leaving them out spares that length a
    // range check below.
    if (c >= 0xC2 && c <= 0xDF) extra = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) extra = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) extra = 3, cp = c & 0x07;
    else return false;
    // The lead byte counts too: E2 82 at the end leaves 2 bytes where 3 are needed.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past Unicode's end: E0 80 80 decodes to 0, and
    // F4 90 80 80 to 0x110000.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    p += extra + 1;
  }
  return true;
}

void checkNesting(std::string_view s, const std::string& name) {
  int depth = 0;
  // The result is dropped: text the scan does not follow is left to the parse that comes next.
  scanTags(
      s,
      [&](std::size_t, std::string_view, bool selfClosing, std::size_t) {
        if (!selfClosing && ++depth > kMaxXmlDepth) throwTooDeep(name);
      },
      [&](std::size_t) { --depth; });
}

void parseXmlPart(XmlPart& part, const std::string& name) {
  if (!isValidUtf8(part.text)) throwDamaged(name + ": not UTF-8");
  // Before parsing, which rewrites the text in place.
  checkNesting(part.text, name);
  // Whitespace-only text is kept where it is an element's only content (<t> </t>, <v> </v>).
  // An element's first text is kept as its value (parse_embed_pcdata), saving a node per cell.
  const unsigned flags = kXmlParseFlags | pugi::parse_doctype;
  const pugi::xml_parse_result r =
      part.doc.load_buffer_inplace(part.text.data(), part.text.size(), flags, pugi::encoding_utf8);
  if (!r) throwDamaged(name + ": " + r.description() + " at offset " + std::to_string(r.offset));
  // Without parse_doctype the parser would pass over the declaration and leave no node to find
  // here.
  for (pugi::xml_node n = part.doc.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_doctype) throwDamaged(name + ": DOCTYPE not allowed");
}

void throwTooDeep(const std::string& name) { throwDamaged(name + ": elements nested too deeply"); }

pugi::xml_node firstChild(pugi::xml_node parent, const char* name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (isElement(c, name)) return c;
  return {};
}

pugi::xml_attribute attribute(pugi::xml_node n, std::string_view name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return a;
  // Only a prefixed name gets this second try: "r:id" can match "x:id" but not a plain "id".
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string_view local = name.substr(colon + 1);
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    std::string_view an = a.name();
    const std::size_t c = an.find(':');
    if (c != std::string_view::npos && an.substr(c + 1) == local && !an.starts_with("xmlns")) return a;
  }
  return {};
}

namespace {

void appendWithoutCr(std::string& out, std::string_view v) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\r' && i + 1 < v.size() && v[i + 1] == '\n') continue;
    out += v[i];
  }
}

}  // namespace

std::string directText(pugi::xml_node n) {
  std::string out;
  appendWithoutCr(out, n.value());
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_pcdata) continue;
    std::string_view v = c.value();
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (v[i] == '\r' && i + 1 < v.size() && v[i + 1] == '\n') continue;
      out += v[i];
    }
  }
  return out;
}

std::string innerText(pugi::xml_node n) {
  std::string out = n.value();
  pugi::xml_node c = n.first_child();
  while (c && c != n) {
    const pugi::xml_node_type type = c.type();
    // An element's value is its embedded first text, so it is added before going down to the
    // children.
    if (type == pugi::node_pcdata || type == pugi::node_cdata || type == pugi::node_element) out += c.value();
    if (c.first_child()) {
      c = c.first_child();
      continue;
    }
    while (c != n && !c.next_sibling()) c = c.parent();
    // Reaching n again ends the walk; taking its sibling would run on into the rest of the
    // document.
    if (c != n) c = c.next_sibling();
  }
  return out;
}

}  // namespace excel::detail
