#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "excel/cell_style.h"

namespace excel {

// Rich text: a plain text and the runs that follow it, each run with its own style.
class TextSpan {
 public:
  TextSpan() = default;
  explicit TextSpan(std::optional<std::string> text, std::optional<CellStyle> style = std::nullopt,
                    std::optional<std::vector<TextSpan>> children = std::nullopt)
      : text_(std::move(text)),
        style_(style ? std::make_shared<const std::optional<CellStyle>>(std::move(style)) : nullptr),
        children_(std::move(children)) {}

  const std::optional<std::string>& text() const { return text_; }
  const std::optional<CellStyle>& style() const;
  const std::optional<std::vector<TextSpan>>& children() const { return children_; }

  // The plain text followed by every run's text.
  std::string toString() const;

  bool operator==(const TextSpan& other) const {
    return text_ == other.text_ && style() == other.style() && children_ == other.children_;
  }
  std::size_t hash() const;

 private:
  void appendTo(std::string& out) const;

  std::optional<std::string> text_;
  // Held apart, shared by copies: few spans have a style, and a style is large next to a text
  // (a workbook holds a span per shared string).
  std::shared_ptr<const std::optional<CellStyle>> style_;
  std::optional<std::vector<TextSpan>> children_;
};

}  // namespace excel
