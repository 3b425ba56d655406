/*
 * Turns box records into checksummed frames and back. A frame is a little-endian 4-byte total
 * length, a key type byte, the key, an optional typed value, and a CRC-32 over all that precedes
 * it. FrameWriter appends frames to one growing buffer. Reading goes in steps: frameLength()
 * bounds the frame, frameChecksumOk() verifies it, and decodeFrame() parses it through Reader;
 * readFrame() chains the three. Writer and reader must agree on type ids, depth limit and layout.
 * The ordering of BoxKey is defined at the end.
 */
#include "frame_codec.h"

#include "box_error.h"

#include <QtEndian>

#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace zelt {

namespace {

// These numbers are stored in the frames as type bytes, so renumbering one would make existing
// files decode wrongly.
enum TypeId : quint8 {
  tNull = 0,
  tInt = 1,
  tFloat = 2,
  tBool = 3,
  tText = 4,
  tBytes = 5,
  tIntList = 6,
  tFloatList = 7,
  tBoolList = 8,
  tTextList = 9,
  tList = 10,
  tMap = 11,
};

// Deeper nesting than this is refused on read (a hostile file must not exhaust the stack), and so
// also on write.
constexpr int kMaxDepth = 256;
// Map keys up to this many bytes, and other texts up to kCachedValueBytes, go through the cache.
constexpr qsizetype kCachedKeyBytes = 32;
constexpr qsizetype kCachedValueBytes = 8;

quint32 crc(const char* p, qint64 n) {
  uLong c = crc32(0L, Z_NULL, 0);
  while (n > 0) {
    // zlib takes its length as a uInt, so long input is fed in pieces of at most 1 GiB, each
    // continuing the running checksum.
    const uInt chunk = n > (1 << 30) ? (1u << 30) : uInt(n);
    c = crc32(c, reinterpret_cast<const Bytef*>(p), chunk);
    p += chunk;
    n -= chunk;
  }
  return quint32(c);
}

bool hasUnpairedSurrogate(const QString& s) {
  const ushort* p = s.utf16();
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const ushort c = p[i];
    if (c < 0xD800 || c > 0xDFFF) continue;
    // A high surrogate followed by a low one is a valid pair and both units are skipped; a
    // surrogate met in any other position is unpaired. Such text has no UTF-8 form and would not
    // read back the same.
    if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

// Element-wise check for the typed list encodings; any mismatch or null falls back to a general list.
quint8 listTypeId(const ValueList& l) {
  ValueKind want;
  quint8 id;
  switch (l.elementKind()) {
  case ElementKind::integers: want = ValueKind::integer; id = tIntList; break;
  case ElementKind::floats: want = ValueKind::floating; id = tFloatList; break;
  case ElementKind::bools: want = ValueKind::boolean; id = tBoolList; break;
  case ElementKind::texts: want = ValueKind::text; id = tTextList; break;
  default: return tList;
  }
  // The declared element kind is not enough: typed encodings store no type byte per element, so
  // one float in an integer list would lose its kind. An empty list keeps its declared type.
  for (const Value& v : l)
    if (v.kind() != want) return tList;
  return id;
}

// A cursor over one frame's payload that checks the remaining bytes before each read. It holds
// pointers, not copies, so the frame, the cache and the key text must outlive it.
class Reader {
public:
  Reader(const char* p, const char* end, TextCache* cache) : m_p(p), m_end(end), m_cache(cache) {}

  // A text with the same bytes as the frame's key (an entity's "id") shares the key's string.
  void setKeyText(const char* utf8, qint64 n, const QString& text) {
    m_keyBytes = std::string_view(utf8, size_t(n));
    m_keyText = &text;
  }

  bool atEnd() const { return m_p >= m_end; }

  void need(qint64 n) const {
    // Compares against the bytes left rather than computing m_p + n, which could point far outside
    // the buffer.
    if (n < 0 || m_end - m_p < n) throw BoxError("Not enough bytes available.");
  }
  quint8 u8() {
    need(1);
    return quint8(*m_p++);
  }
  quint32 u32() {
    need(4);
    const quint32 v = qFromLittleEndian<quint32>(m_p);
    m_p += 4;
    return v;
  }
  double f64() {
    need(8);
    double d;
    // Copied with memcpy because the payload gives no alignment for a double.
    std::memcpy(&d, m_p, 8);
    if constexpr (std::endian::native == std::endian::big) {
      quint64 u;
      std::memcpy(&u, &d, 8);
      u = qbswap(u);
      std::memcpy(&d, &u, 8);
    }
    m_p += 8;
    return d;
  }
  QString text(qint64 n, bool mapKey = false) {
    need(n);
    const std::string_view bytes(m_p, size_t(n));
    if (m_keyText && bytes == m_keyBytes) {
      m_p += n;
      return *m_keyText;
    }
    const bool cacheable = m_cache && n <= (mapKey ? kCachedKeyBytes : kCachedValueBytes);
    // The lookup uses the raw bytes, so a hit skips UTF-8 decoding altogether.
    if (cacheable)
      if (const QString* s = m_cache->find(bytes)) {
        m_p += n;
        return *s;
      }
    QString s = decodeUtf8(m_p, n);
    if (cacheable) m_cache->add(bytes, s);
    m_p += n;
    return s;
  }
  // A count of elements, each at least minSize bytes: more than the bytes left is a read past the frame.
  quint32 count(qint64 minSize) {
    const quint32 n = u32();
    // Runs before callers reserve memory, so a false count cannot trigger a huge allocation:
    // 1,000,000 elements of 8 bytes with 20 bytes left throws here. The 64-bit product cannot
    // overflow.
    need(qint64(n) * minSize);
    return n;
  }

  Value value(int depth, bool mapKey = false) {
    // The outermost value has depth 0, so depth 256 is still accepted and 257 throws.
    if (depth > kMaxDepth) throw BoxError("Value nested too deeply.");
    const quint8 type = u8();
    // Text is the one type for which mapKey matters: it raises the cache limit from 8 to 32 bytes.
    if (type == tText) return Value(text(u32(), mapKey));
    switch (type) {
    case tNull: return Value();
    case tInt: return Value(saturatingInt(f64()));
    case tFloat: return Value(f64());
    case tBool: return Value(u8() != 0);
    case tText: return Value(text(u32()));
    case tBytes: {
      const quint32 n = count(1);
      QByteArray b(m_p, n);
      m_p += n;
      return Value(std::move(b));
    }
    case tIntList: {
      const quint32 n = count(8);
      ValueList l(ElementKind::integers);
      l.reserve(n);
      for (quint32 i = 0; i < n; ++i) l.append(Value(saturatingInt(f64())));
      return Value(std::move(l));
    }
    case tFloatList: {
      const quint32 n = count(8);
      ValueList l(ElementKind::floats);
      l.reserve(n);
      for (quint32 i = 0; i < n; ++i) l.append(Value(f64()));
      return Value(std::move(l));
    }
    case tBoolList: {
      const quint32 n = count(1);
      ValueList l(ElementKind::bools);
      l.reserve(n);
      for (quint32 i = 0; i < n; ++i) l.append(Value(u8() != 0));
      return Value(std::move(l));
    }
    case tTextList: {
      // Even an empty text takes the 4 bytes of its own count.
      const quint32 n = count(4);
      ValueList l(ElementKind::texts);
      l.reserve(n);
      for (quint32 i = 0; i < n; ++i) l.append(Value(text(u32())));
      return Value(std::move(l));
    }
    case tList: {
      // The smallest element is a null, a lone type byte; a map entry needs two of them.
      const quint32 n = count(1);
      ValueList l;
      l.reserve(n);
      for (quint32 i = 0; i < n; ++i) l.append(value(depth + 1));
      return Value(std::move(l));
    }
    case tMap: {
      const quint32 n = count(2);
      QList<ValueMap::Entry> entries;
      entries.reserve(n);
      for (quint32 i = 0; i < n; ++i) {
        // The key gets its own statement because the order in which function arguments are
        // evaluated is not fixed, and the key's bytes come before the value's.
        Value k = value(depth + 1, true);
        entries.emplaceBack(std::move(k), value(depth + 1));
      }
      return Value(ValueMap::fromEntries(std::move(entries)));
    }
    default:
      throw BoxError("Cannot read, unknown typeId: " + std::to_string(type) +
                     ". Did you forget to register an adapter?");
    }
  }

private:
  const char* m_p;
  const char* m_end;
  TextCache* m_cache;
  std::string_view m_keyBytes;
  const QString* m_keyText = nullptr;
};

}  // namespace

qint64 saturatingInt(double d) {
  if (std::isnan(d)) return 0;
  // The bound is 2^63, one above the largest qint64; converting a double outside the range is
  // undefined, so both ends are clamped first. -2^63 itself fits, hence the strict comparison
  // below. Fractions are cut off: 2.9 gives 2.
  if (d >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
  if (d < -9223372036854775808.0) return std::numeric_limits<qint64>::min();
  return qint64(d);
}

// Validates and counts in one pass, returning -1 for malformed input. A 4-byte sequence counts as
// two units, a surrogate pair, and other characters as one.
qsizetype utf16Length(const char* s, qsizetype n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const auto* end = p + n;
  qsizetype units = 0;
  while (p < end) {
    // ASCII runs, eight bytes at a time.
    while (end - p >= 8) {
      quint64 w;
      std::memcpy(&w, p, 8);
      // The mask tests the top bit of all eight bytes at once; a non-ASCII byte among them sends
      // the block to the per-character path below.
      if (w & 0x8080808080808080ull) break;
      p += 8;
      units += 8;
    }
    if (p >= end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      ++units;
      continue;
    }
    int len;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;       // overlong
      else if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;       // overlong
      else if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      // Reached by stray continuation bytes, by 0xC0 and 0xC1, which could only start overlong
      // forms, and by 0xF5 and above.
      return -1;
    }
    // Must precede the reads of p[1] onward, or a sequence cut short would be read past the end.
    if (end - p < len) return -1;
    if (p[1] < lo || p[1] > hi) return -1;
    for (int i = 2; i < len; ++i)
      if ((p[i] & 0xC0) != 0x80) return -1;
    p += len;
    units += len == 4 ? 2 : 1;
  }
  return units;
}

bool isValidUtf8(const char* s, qsizetype n) { return utf16Length(s, n) >= 0; }

QString decodeUtf8(const char* s, qsizetype n) {
  // This first pass proves the input well formed and gives the exact output size, which is why the
  // loop below needs no bounds checks.
  const qsizetype units = utf16Length(s, n);
  if (units < 0) throw BoxError("Invalid UTF-8 in box frame.");
  // Our own decoding: the toolkit's would drop a leading U+FEFF, changing the text (or the key).
  QString out(units, Qt::Uninitialized);
  auto* d = reinterpret_cast<char16_t*>(out.data());
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const auto* end = p + n;
  while (p < end) {
    const unsigned c = *p;
    if (c < 0x80) {
      *d++ = char16_t(c);
      ++p;
    } else if (c < 0xE0) {
      *d++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else if (c < 0xF0) {
      *d++ = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      p += 3;
    } else {
      // For F0 9F 98 80 this is 0x1F600; less 0x10000 that leaves 0xF600, which splits into 0xD83D
      // and 0xDE00.
      const char32_t cp = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
      *d++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
      *d++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
      p += 4;
    }
  }
  return out;
}

// ---- writer

FrameWriter::FrameWriter() : m_buf(4096, Qt::Uninitialized) {}

void FrameWriter::reserveMore(qsizetype n) {
  if (m_len + n <= m_buf.size()) return;
  // m_len is the used part and the buffer's size the capacity. With 4096 bytes used and 4 more
  // wanted, 8200 rounds up to 16384. Growth can move the buffer, so writers call data() only after
  // reserving.
  m_buf.resize(qsizetype(std::bit_ceil(quint64(2 * (m_len + n)))));
}

void FrameWriter::u8(quint8 v) {
  reserveMore(1);
  m_buf.data()[m_len++] = char(v);
}

void FrameWriter::u32(quint32 v) {
  reserveMore(4);
  qToLittleEndian(v, m_buf.data() + m_len);
  m_len += 4;
}

void FrameWriter::f64(double v) {
  quint64 u;
  std::memcpy(&u, &v, 8);
  reserveMore(8);
  qToLittleEndian(u, m_buf.data() + m_len);
  m_len += 8;
}

void FrameWriter::raw(const char* p, qsizetype n) {
  reserveMore(n);
  if (n) std::memcpy(m_buf.data() + m_len, p, size_t(n));
  m_len += n;
}

void FrameWriter::text(const QString& s, bool withCount) {
  if (hasUnpairedSurrogate(s)) throw BoxError("Cannot write text that is not valid Unicode.");
  const QByteArray utf8 = s.toUtf8();
  // The count is in UTF-8 bytes, not UTF-16 units: "é" is stored with count 2.
  if (withCount) u32(quint32(utf8.size()));
  raw(utf8.constData(), utf8.size());
}

void FrameWriter::value(const Value& v, int depth) {
  // Same limit and same starting depth as Reader::value(), so whatever is written can be read
  // back.
  if (depth > kMaxDepth) throw BoxError("Value nested too deeply.");
  switch (v.kind()) {
  case ValueKind::null: u8(tNull); return;
  // Integers travel as doubles, which are exact up to 2^53 in magnitude; Reader converts them back
  // with saturatingInt().
  case ValueKind::integer: u8(tInt); f64(double(v.toInt())); return;
  case ValueKind::floating: u8(tFloat); f64(v.toFloat()); return;
  case ValueKind::boolean: u8(tBool); u8(v.toBool() ? 1 : 0); return;
  case ValueKind::text: u8(tText); text(v.toText(), true); return;
  case ValueKind::bytes: {
    const QByteArray& b = v.toBytes();
    u8(tBytes);
    u32(quint32(b.size()));
    raw(b.constData(), b.size());
    return;
  }
  case ValueKind::list: {
    const ValueList& l = v.toList();
    // Chosen once for the whole list. Three integers take 1 + 4 + 3 × 8 = 29 bytes as a typed
    // list, against 32 with a type byte each.
    const quint8 id = listTypeId(l);
    u8(id);
    u32(quint32(l.size()));
    for (const Value& e : l) {
      switch (id) {
      case tIntList: f64(double(e.toInt())); break;
      case tFloatList: f64(e.toFloat()); break;
      case tBoolList: u8(e.toBool() ? 1 : 0); break;
      case tTextList: text(e.toText(), true); break;
      default: value(e, depth + 1);
      }
    }
    return;
  }
  case ValueKind::map: {
    const ValueMap& m = v.toMap();
    u8(tMap);
    u32(quint32(m.size()));
    for (const auto& [k, e] : m) {
      value(k, depth + 1);
      value(e, depth + 1);
    }
    return;
  }
  }
}

void FrameWriter::append(const BoxKey& key, const Value* v) {
  // Kept as an offset, not a pointer, since the buffer may move while the frame grows. On failure
  // m_len returns to it, dropping the partial frame and keeping the earlier ones.
  const qsizetype start = m_len;
  try {
    u32(0);  // length, filled in below
    if (key.isInt()) {
      u8(0);
      u32(key.toInt());
    } else {
      if (hasUnpairedSurrogate(key.toText())) throw BoxError("Cannot write a key that is not valid Unicode.");
      const QByteArray utf8 = key.toText().toUtf8();
      // The key's length is stored in a single byte, hence the limit.
      if (utf8.size() > 255)
        throw BoxError("Key \"" + key.toText().left(40).toStdString() + "...\" is longer than 255 UTF-8 bytes.");
      u8(1);
      u8(quint8(utf8.size()));
      raw(utf8.constData(), utf8.size());
    }
    // No value at all marks a deletion, which differs from a stored null with its type byte.
    if (v) value(*v, 0);
    // Counts the length field itself and the checksum still to come: deleting an integer key gives
    // 4 + 1 + 4 + 4 = 13.
    const qsizetype length = m_len - start + 4;
    if (length > qsizetype(std::numeric_limits<quint32>::max())) throw BoxError("Frame too large.");
    // Patched in before the checksum is computed, because the checksum covers the length too.
    qToLittleEndian(quint32(length), m_buf.data() + start);
    u32(crc(m_buf.constData() + start, m_len - start));
  } catch (...) {
    m_len = start;
    throw;
  }
}

// ---- reader

quint32 frameLength(const char* data, qint64 size, qint64 offset) {
  const qint64 left = size - offset;
  if (left < 4) return 0;
  const quint32 length = qFromLittleEndian<quint32>(data + offset);
  // Eight bytes are the length field plus the checksum. Zero is never a valid length, so it can
  // signal a frame that is cut short or malformed, and the subtractions of 4 in the functions
  // below cannot wrap.
  if (length < 8 || qint64(length) > left) return 0;
  return length;
}

bool frameChecksumOk(const char* frame, quint32 length) {
  return crc(frame, length - 4) == qFromLittleEndian<quint32>(frame + length - 4);
}

void decodeFrame(const char* frame, quint32 length, Frame& out, TextCache* cache) {
  // Limits the reader to the bytes between the length field and the checksum.
  Reader r(frame + 4, frame + length - 4, cache);
  const quint8 keyType = r.u8();
  if (keyType == 0) {
    out.key = BoxKey(r.u32());
  } else if (keyType == 1) {
    const quint8 n = r.u8();
    // The key's bytes follow 4 length bytes, the key type and the key's own length byte.
    const char* keyBytes = frame + 6;
    out.key = BoxKey(r.text(n));
    // Registered only once out.key has its final value, as the reader keeps a pointer to that
    // string while the value is decoded.
    r.setKeyText(keyBytes, n, out.key.toText());
  } else {
    throw BoxError("Unsupported key type. Frame might be corrupted.");
  }
  if (r.atEnd())
    out.value.reset();
  else
    out.value = r.value(0);  // bytes left over after the value are skipped
  out.length = length;
}

FrameCheck readFrame(const char* data, qint64 size, qint64 offset, Frame& out, TextCache* cache) {
  const quint32 length = frameLength(data, size, offset);
  // A bad frame leaves out untouched. A frame whose checksum matches but whose content cannot be
  // decoded throws BoxError instead of returning bad.
  if (length == 0 || !frameChecksumOk(data + offset, length)) return FrameCheck::bad;
  decodeFrame(data + offset, length, out, cache);
  return FrameCheck::ok;
}

// ---- key

QString BoxKey::debugString() const {
  return isInt() ? QString::number(toInt()) : QLatin1Char('"') + toText() + QLatin1Char('"');
}

std::strong_ordering operator<=>(const BoxKey& a, const BoxKey& b) {
  if (a.isInt() != b.isInt()) return a.isInt() ? std::strong_ordering::less : std::strong_ordering::greater;
  // For integers m_order is the key itself, so it settles the comparison; for texts it holds the
  // first four units, and differing prefixes already give the right order.
  if (a.m_order != b.m_order || a.isInt()) return a.m_order <=> b.m_order;
  // Same first four units (a missing unit packs as 0, below every real one): compare the rest.
  const QString& x = a.toText();
  const QString& y = b.toText();
  const QChar* p = x.constData();
  const QChar* q = y.constData();
  const qsizetype n = std::min(x.size(), y.size());
  for (qsizetype i = std::min<qsizetype>(n, 4); i < n; ++i)
    if (p[i] != q[i]) return p[i].unicode() <=> q[i].unicode();
  // The shorter text sorts first when all shared units match: "abcd" comes before "abcde". This
  // also separates "ab" from "ab" plus a U+0000, whose packed prefixes are equal.
  return x.size() <=> y.size();
}

}  // namespace zelt
