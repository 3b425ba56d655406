#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "excel/text_span.h"

namespace excel {

// One item of the shared-string table, read from its si element.
class SharedString {
 public:
  explicit SharedString(pugi::xml_node si);

  // The plain text: the direct text of every t outside phonetic runs.
  const std::string& stringValue() const { return stringValue_; }
  // The rich text a text cell holds: the item's own text and its runs with their styles.
  const std::shared_ptr<const TextSpan>& textSpan() const { return textSpan_; }

 private:
  std::string stringValue_;
  std::shared_ptr<const TextSpan> textSpan_;
};

// Builds the rich text of an si element; throws on a malformed run property.
TextSpan textSpanOf(pugi::xml_node si);
std::string stringValueOf(pugi::xml_node si);

// The table, every item at its position, duplicates included.
class SharedStrings {
 public:
  void add(SharedString item) { items_.push_back(std::move(item)); }
  std::size_t size() const { return items_.size(); }
  const SharedString& operator[](std::size_t i) const { return items_[i]; }

 private:
  std::vector<SharedString> items_;
};

}  // namespace excel
