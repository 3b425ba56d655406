#pragma once

#include <cstddef>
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
      : text_(std::move(text)), style_(std::move(style)), children_(std::move(children)) {}

  const std::optional<std::string>& text() const { return text_; }
  const std::optional<CellStyle>& style() const { return style_; }
  const std::optional<std::vector<TextSpan>>& children() const { return children_; }

  // The plain text followed by every run's text.
  std::string toString() const;

  bool operator==(const TextSpan& other) const = default;
  std::size_t hash() const;

 private:
  void appendTo(std::string& out) const;

  std::optional<std::string> text_;
  std::optional<CellStyle> style_;
  std::optional<std::vector<TextSpan>> children_;
};

}  // namespace excel
