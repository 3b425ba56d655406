/*
 * Parses JSON text by recursive descent in a single pass. document() asks value() for one value,
 * which picks a reader by the first character; object() and array() call value() again for their
 * contents. They all advance the shared offset i_, and errors go through fail(), which throws with
 * that offset.
 */
#include "value_json.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace {

class Reader {
 public:
  explicit Reader(const QByteArray& text) : s_(text.constData()), n_(text.size()) {}

  // In the text 1 2 the value ends after the 1 and the rest is refused at offset 2; trailing white
  // space is accepted.
  Value document() {
    Value v = value(0);
    skipSpace();
    if (i_ != n_) fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error(std::string("JSON: ") + what + " at offset " + std::to_string(i_));
  }
  void skipSpace() {
    while (i_ < n_ && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool take(char c) {
    skipSpace();
    if (i_ < n_ && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail("unexpected character");
  }
  bool word(const char* w) {
    const qsizetype len = qsizetype(std::char_traits<char>::length(w));
    if (n_ - i_ >= len && std::string_view(s_ + i_, size_t(len)) == w) {
      i_ += len;
      return true;
    }
    return false;
  }

  Value value(int depth) {
    // Bounds the recursion: a value at depth 64 is read and one at 65 refused, the outermost being
    // 0.
    if (depth > 64) fail("nesting too deep");
    skipSpace();
    if (i_ >= n_) fail("unexpected end");
    const char c = s_[i_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') return string();
    if (word("true")) return true;
    if (word("false")) return false;
    if (word("null")) return Value();
    return number();
  }

  Value object(int depth) {
    ++i_;
    ValueMap map;
    // The empty object is settled here because the loop demands a key after each comma as well as
    // at the start, which also refuses a trailing comma.
    if (take('}')) return map;
    do {
      skipSpace();
      if (i_ >= n_ || s_[i_] != '"') fail("expected a key");
      QString key = string();
      expect(':');
      map.insert(key, value(depth + 1));
    } while (take(','));
    expect('}');
    return map;
  }

  Value array(int depth) {
    ++i_;
    ValueList list;
    if (take(']')) return list;
    do list.append(value(depth + 1));
    while (take(','));
    expect(']');
    return list;
  }

  // Four digits make one UTF-16 unit: 00e9 yields 233.
  unsigned hex4() {
    if (n_ - i_ < 4) fail("short escape");
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      v <<= 4;
      if (h >= '0' && h <= '9') v |= unsigned(h - '0');
      else if (h >= 'a' && h <= 'f') v |= unsigned(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') v |= unsigned(h - 'A' + 10);
      else fail("bad escape");
    }
    return v;
  }

  QString string() {
    ++i_;
    QByteArray utf8;
    QString out;
    auto flush = [&] {
      out += QString::fromUtf8(utf8);
      utf8.clear();
    };
    while (true) {
      if (i_ >= n_) fail("unterminated string");
      const char c = s_[i_++];
      if (c == '"') break;
      // The cast matters where char is signed: bytes from 0x80 up would count as negative and be
      // refused.
      if (uchar(c) < 0x20) fail("control character in string");
      if (c != '\\') {
        utf8 += c;
        continue;
      }
      if (i_ >= n_) fail("unterminated escape");
      const char e = s_[i_++];
      switch (e) {
        case '"': utf8 += '"'; break;
        case '\\': utf8 += '\\'; break;
        case '/': utf8 += '/'; break;
        case 'b': utf8 += '\b'; break;
        case 'f': utf8 += '\f'; break;
        case 'n': utf8 += '\n'; break;
        case 'r': utf8 += '\r'; break;
        case 't': utf8 += '\t'; break;
        case 'u': {
          flush();
          out += QChar(char16_t(hex4()));  // surrogate halves combine in the UTF-16 string
          break;
        }
        default: fail("bad escape");
      }
    }
    flush();
    return out;
  }

  Value number() {
    const qsizetype start = i_;
    bool real = false;
    if (i_ < n_ && s_[i_] == '-') ++i_;
    // Gathers anything number-like; from_chars then judges the form by having to reach the end, so
    // 1-2 is refused.
    while (i_ < n_) {
      const char c = s_[i_];
      if (c >= '0' && c <= '9') ++i_;
      else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') real = true, ++i_;
      else break;
    }
    if (i_ == start) fail("unexpected character");
    const char* b = s_ + start;
    const char* e = s_ + i_;
    if (!real) {
      qint64 v = 0;
      // An integer outside qint64, such as 9223372036854775808, is an error and is not turned into
      // a real.
      const auto r = std::from_chars(b, e, v);
      if (r.ec == std::errc() && r.ptr == e) return v;
      fail("bad integer");
    }
    double d = 0;
    const auto r = std::from_chars(b, e, d);
    if (r.ec != std::errc() || r.ptr != e) fail("bad number");
    return d;
  }

  // Borrowed from the caller's QByteArray, which must outlive the Reader.
  const char* s_;
  qsizetype n_;
  qsizetype i_ = 0;
};

}  // namespace

Value valueFromJson(const QByteArray& text) { return Reader(text).document(); }
