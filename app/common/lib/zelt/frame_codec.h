#pragma once
// The frames of the box data file, byte for byte:
//   u32 length | key | [typed value] | u32 CRC-32 of everything before it     (little-endian)
// A frame without a value deletes its key.

#include "box_key.h"

#include <value/value.h>

#include <QByteArray>

#include <optional>
#include <string_view>
#include <array>

namespace zelt {

// Frame encoder; its buffer grows as the box format prescribes (4096, then powers of two).
class FrameWriter {
public:
  FrameWriter();
  // Appends one frame; value == nullptr makes a deletion frame. Throws BoxError (and appends
  // nothing) for a text key over 255 UTF-8 bytes, a text that is not valid Unicode or a value nested
  // deeper than the reader accepts.
  void append(const BoxKey& key, const Value* value);
  const char* data() const { return m_buf.constData(); }
  qsizetype size() const { return m_len; }
  void clear() { m_len = 0; }

private:
  void reserveMore(qsizetype n);
  void u8(quint8 v);
  void u32(quint32 v);
  void f64(double v);
  void raw(const char* p, qsizetype n);
  void text(const QString& s, bool withCount);
  void value(const Value& v, int depth);

  QByteArray m_buf;
  qsizetype m_len = 0;
};

struct Frame {
  BoxKey key = BoxKey(0u);
  std::optional<Value> value;  // absent: a deletion
  quint32 length = 0;
};

enum class FrameCheck { ok, bad };

// Shares the short texts that repeat from record to record (map keys, kind names) while a file is
// read, so a large box holds one copy of each: a small direct-mapped table, the newest text winning
// its slot. The bytes it refers to must outlive it.
class TextCache {
public:
  const QString* find(std::string_view utf8) const {
    const Slot& s = m_slots[slotOf(utf8)];
    return s.utf8 == utf8 && !s.utf8.empty() ? &s.text : nullptr;
  }
  void add(std::string_view utf8, const QString& text) {
    Slot& s = m_slots[slotOf(utf8)];
    s.utf8 = utf8;
    s.text = text;
  }

private:
  static constexpr size_t kSlots = 1024;
  static size_t slotOf(std::string_view b) {
    if (b.empty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    return (b.size() * 31 + p[0] * 7 + p[b.size() - 1] * 131 + p[b.size() / 2] * 17) % kSlots;
  }
  struct Slot {
    std::string_view utf8;
    QString text;
  };
  std::array<Slot, kSlots> m_slots;
};

// The length of the frame at offset, or 0 when fewer than 4 bytes remain, it is below 8 or it runs
// past the end (a bad frame).
quint32 frameLength(const char* data, qint64 size, qint64 offset);
// Whether the stored CRC-32 matches the frame's bytes.
bool frameChecksumOk(const char* frame, quint32 length);
// Decodes a frame whose length and checksum were checked; throws BoxError on undecodable content.
void decodeFrame(const char* frame, quint32 length, Frame& out, TextCache* cache = nullptr);

// All three: checks the frame at data[offset..size): too short, length below 8, past the end or a CRC mismatch
// make it bad (to be cut off). A frame with a right CRC whose content cannot be decoded throws BoxError.
FrameCheck readFrame(const char* data, qint64 size, qint64 offset, Frame& out, TextCache* cache = nullptr);

// A double read back as an integer: truncated, saturating at the qint64 range, NaN as 0.
qint64 saturatingInt(double d);

// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(const char* p, qsizetype n);
// Strict UTF-8 to text, keeping every character (a leading U+FEFF included); throws BoxError.
QString decodeUtf8(const char* p, qsizetype n);

}  // namespace zelt
