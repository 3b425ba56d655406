#include "utils/command_frames.h"

#include <QCryptographicHash>
#include <stdexcept>

#include "utils/bin_data.h"

namespace CommandFrames {

qint64 unixSeconds(qint64 ms) { return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000); }

QByteArray frame(const QByteArray& json, const QByteArray& signingKey) {
  const QByteArray digest = QCryptographicHash::hash(json + signingKey, QCryptographicHash::Md5).toHex().toUpper();
  const QByteArray payload = json + "&=" + digest;
  if (payload.size() > 255) throw std::length_error("command frame payload exceeds 255 bytes");
  QByteArray out;
  out.reserve(3 + payload.size());
  out.append(char(0x26)).append(char(0x26)).append(char(payload.size())).append(payload);
  return out;
}

QByteArray getF1(const BinData& data, const QByteArray& signingKey, qint64 nowMs) {
  const QByteArray json = QByteArrayLiteral("{\"cmd\":241,\"pno.\":") + QByteArray::number(data.packets.size()) +
                          ",\"l_side\":" + QByteArray::number(data.side.code()) +
                          ",\"l_size\":74,\"l_ratio\":10,\"time\":" + QByteArray::number(unixSeconds(nowMs)) + "}";
  return frame(json, signingKey);
}

QByteArray getFE(const BinData& data, const QByteArray& signingKey, qint64 nowMs) {
  const qsizetype count = data.packets.size();
  if (data.index < 0 || data.index >= count) throw std::out_of_range("no packet left to announce");
  const qint64 plain = data.index + 1 < count ? 4800 : qint64(data.total) - qint64(data.index) * 4800;
  const QByteArray json = QByteArrayLiteral("{\"cmd\":254,\"sno.\":") + QByteArray::number(data.index + 1) +
                          ",\"b_tar\":" + QByteArray::number(plain) +
                          ",\"a_tar\":" + QByteArray::number(data.packets.at(data.index).size()) +
                          ",\"time\":" + QByteArray::number(unixSeconds(nowMs)) + "}";
  return frame(json, signingKey);
}

}  // namespace CommandFrames
