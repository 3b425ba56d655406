// Feeds arbitrary bytes to the box reader, in memory and as a data file on disk.
// Every frame that decodes must encode again and decode to the same value.
#include <zelt/frame_codec.h>
#include <zelt/zelt.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtGlobal>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Returns the number of live keys, or -1 when a frame cannot be decoded.
qint64 parse(const char* data, qint64 size) {
  QHash<QString, bool> live;  // keys by their debug form
  qint64 offset = 0;
  zelt::Frame frame;
  try {
    while (offset < size && zelt::readFrame(data, size, offset, frame) == zelt::FrameCheck::ok) {
      zelt::FrameWriter w;
      w.append(frame.key, frame.value ? &*frame.value : nullptr);
      zelt::Frame again;
      check(zelt::readFrame(w.data(), w.size(), 0, again) == zelt::FrameCheck::ok);
      check(again.key == frame.key && again.value.has_value() == frame.value.has_value());
      if (frame.value) check(*again.value == *frame.value);
      if (frame.value)
        live.insert(frame.key.debugString(), true);
      else
        live.remove(frame.key.debugString());
      offset += frame.length;
    }
  } catch (const zelt::BoxError&) {
    return -1;
  }
  return live.size();
}

// With an odd first byte the checksums of the frames that follow are fixed up, so that the
// fuzzer reaches the value decoder instead of stopping at the CRC.
QByteArray prepare(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  QByteArray out(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  if (!(data[0] & 1)) return out;
  for (qint64 at = 0; out.size() - at >= 8;) {
    const quint32 len = qFromLittleEndian<quint32>(out.constData() + at);
    if (len < 8 || len > out.size() - at) break;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + at), len - 4));
    qToLittleEndian(crc, out.data() + at + len - 4);
    at += len;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return true;
  }();
  (void)quiet;
  const QByteArray input = prepare(data, size);
  const char* bytes = input.constData();
  size = size_t(input.size());
  const qint64 expected = parse(bytes, qint64(size));

  static QTemporaryDir dir;
  {
    QFile f(dir.filePath("fuzz.zelt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(bytes, qint64(size));
  }
  zelt::Zelt store;
  store.init(dir.path());
  try {
    zelt::Box& box = store.openBox("fuzz");
    check(expected >= 0 && box.length() == expected);
    check(box.fileLength() <= qint64(size));
    box.put("after", 1);  // the repaired file takes new frames
  } catch (const zelt::BoxError&) {
    check(expected < 0);
  }
  store.closeBox("fuzz");
  for (const QString& name : QDir(dir.path()).entryList({"*.corrupt"}, QDir::Files)) QFile::remove(dir.filePath(name));
  return 0;
}
