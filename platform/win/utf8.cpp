/*
 * Converts UTF-16 to UTF-8 and checks existing UTF-8, both strictly: one malformed sequence makes
 * the whole result empty, with no partial text or replacement characters. An empty result can
 * therefore also mean empty input.
 */
#include "win_layer.h"

namespace nvwin {

namespace {

// Expects a valid code point, which the caller ensures. U+20AC takes the three-byte branch and
// gives E2 82 AC.
void put(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is the upper bound, since a surrogate pair spends two units on four
  // bytes.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= text.size()) return {};
      const char32_t low = text[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return {};
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      put(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return {};
    } else {
      put(out, u);
    }
  }
  return out;
}

std::string utf8OrEmpty(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    size_t len;
    char32_t c;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      c = b & 0x07;
    } else {
      return {};
    }
    if (i + len > n) return {};
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return {};
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Smallest code point allowed for each length, indexed by `len`. C0 80 decodes to 0, below
    // 0x80, and is rejected as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    i += len;
  }
  return std::string(s);
}

}  // namespace nvwin
