#pragma once
// The frames of the box data file, byte for byte:
//   u32 length | key | [typed value] | u32 CRC-32 of everything before it     (little-endian)
// A frame without a value deletes its key.

#include "box_key.h"

#include <value/value.h>

#include <QByteArray>

#include <optional>

namespace zelt {

// Frame encoder; its buffer grows as the box format prescribes (4096, then powers of two).
class FrameWriter {
public:
  FrameWriter();
  // Appends one frame; value == nullptr makes a deletion frame. Throws BoxError (and appends
  // nothing) for a text key over 255 UTF-8 bytes or a text that is not valid Unicode.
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
  void value(const Value& v);

  QByteArray m_buf;
  qsizetype m_len = 0;
};

struct Frame {
  BoxKey key = BoxKey(0u);
  std::optional<Value> value;  // absent: a deletion
  quint32 length = 0;
};

enum class FrameCheck { ok, bad };

// Checks the frame at data[offset..size): too short, length below 8, past the end or a CRC mismatch
// make it bad (to be cut off). A frame with a right CRC whose content cannot be decoded throws BoxError.
FrameCheck readFrame(const char* data, qint64 size, qint64 offset, Frame& out);

// A double read back as an integer: truncated, saturating at the qint64 range, NaN as 0.
qint64 saturatingInt(double d);

// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(const char* p, qsizetype n);

}  // namespace zelt
