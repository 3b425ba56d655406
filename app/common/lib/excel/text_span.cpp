/*
 * Flattens a span tree into plain text, parents before children, and hashes it recursively; a span
 * without a style reads as one shared empty optional.
 */
#include "excel/text_span.h"

#include <functional>

namespace excel {

void TextSpan::appendTo(std::string& out) const {
  if (text_) out += *text_;
  if (children_)
    for (const TextSpan& child : *children_) child.appendTo(out);
}

const std::optional<CellStyle>& TextSpan::style() const {
  static const std::optional<CellStyle> none;
  return style_ ? *style_ : none;
}

std::string TextSpan::toString() const {
  std::string out;
  appendTo(out);
  return out;
}

std::size_t TextSpan::hash() const {
  std::size_t h = text_ ? std::hash<std::string>()(*text_) : 0x51;
  h = h * 31 + (style() ? style()->hash() : 0x77);
  // No children and an empty list both hash from 17; equality still tells them apart.
  std::size_t children = 17;
  if (children_)
    for (const TextSpan& c : *children_) children = children * 31 + c.hash();
  return h * 31 + children;
}

}  // namespace excel
