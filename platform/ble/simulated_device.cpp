#include "ble/simulated_device.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <lzo/lzo1x.h>

#include "time/scheduler.h"

namespace {

struct FaultName {
  const char* name;
  SimFault::Kind kind;
  bool hasArg;
};
constexpr FaultName kFaults[] = {
    {"none", SimFault::none, false},
    {"no-advertise", SimFault::noAdvertise, false},
    {"refuse-connect", SimFault::refuseConnect, false},
    {"no-service", SimFault::noService, false},
    {"no-characteristic", SimFault::noCharacteristic, false},
    {"silent-after-start", SimFault::silentAfterStart, false},
    {"silent-after-packet", SimFault::silentAfterPacket, true},
    {"late-reply", SimFault::lateReply, true},
    {"unknown-reply", SimFault::unknownReply, false},
    {"duplicate-reply", SimFault::duplicateReply, false},
    {"early-ack", SimFault::earlyAck, false},
    {"bad-signature-silent", SimFault::badSignatureSilent, false},
    {"adapter-off-at", SimFault::adapterOffAt, true},
};

constexpr int kMaxPlainPacket = 65536;

bool lzoReady() {
  static const bool ok = lzo_init() == LZO_E_OK;
  return ok;
}

}  // namespace

std::optional<SimFault> SimFault::parse(const QString& text) {
  const QString name = text.section(QLatin1Char(':'), 0, 0).trimmed();
  const bool withArg = text.contains(QLatin1Char(':'));
  for (const auto& f : kFaults) {
    if (name != QLatin1String(f.name) || withArg != f.hasArg) continue;
    SimFault fault{f.kind, 0};
    if (f.hasArg) {
      bool ok = false;
      fault.arg = text.section(QLatin1Char(':'), 1).trimmed().toLongLong(&ok);
      if (!ok || fault.arg < 0) return std::nullopt;
      const bool isDelay = f.kind == SimFault::lateReply || f.kind == SimFault::adapterOffAt;
      if (isDelay && fault.arg > kMaxDelayMs) return std::nullopt;
    }
    return fault;
  }
  return std::nullopt;
}

QString SimFault::toString() const {
  for (const auto& f : kFaults)
    if (f.kind == kind) return f.hasArg ? QStringLiteral("%1:%2").arg(QLatin1String(f.name)).arg(arg) : QLatin1String(f.name);
  return QStringLiteral("none");
}

std::optional<SimDeviceSpec> SimDeviceSpec::fromJson(const QJsonObject& o, QString* error) {
  auto bad = [&](const QString& why) -> std::optional<SimDeviceSpec> {
    if (error) *error = why;
    return std::nullopt;
  };
  SimDeviceSpec s;
  if (!o.value("name").isString()) return bad(QStringLiteral("\"name\" must be a text"));
  s.name = o.value("name").toString();
  const QString addr = o.value("address").toString();
  static const QRegularExpression hex12(QStringLiteral("^[0-9A-Fa-f]{12}$"));
  if (!hex12.match(addr).hasMatch()) return bad(QStringLiteral("\"address\" must be 12 hex digits"));
  s.address = addr.toULongLong(nullptr, 16);
  auto number = [&](const char* key, auto& field, qint64 lo, qint64 hi) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isDouble() || v.toDouble() < lo || v.toDouble() > hi) return false;
    field = decltype(field + 0)(v.toDouble());
    return true;
  };
  if (!number("battery", s.battery, 0, 255) || !number("version", s.version, 0, 255) ||
      !number("rssi", s.rssi, -127, 20) || !number("appearAfterMs", s.appearAfterMs, 0, 86400000) ||
      !number("mtu", s.mtu, 23, 517) || !number("replyDelayMs", s.replyDelayMs, 0, 3600000))
    return bad(QStringLiteral("a number is out of range in device %1").arg(s.name));
  const QJsonValue f = o.value("fault");
  if (!f.isUndefined()) {
    auto fault = SimFault::parse(f.toString());
    if (!fault)
      return bad(QStringLiteral("unknown fault \"%1\" (delays at most %2 ms)")
                     .arg(f.toString())
                     .arg(SimFault::kMaxDelayMs));
    s.fault = *fault;
  }
  return s;
}

QList<SimDeviceSpec> SimDeviceSpec::listFromJson(const QByteArray& json, QString* error) {
  QJsonParseError pe;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
  if (!doc.isArray()) {
    if (error) *error = pe.error != QJsonParseError::NoError ? pe.errorString() : QStringLiteral("expected a list");
    return {};
  }
  QList<SimDeviceSpec> out;
  for (const QJsonValue& v : doc.array()) {
    auto s = fromJson(v.toObject(), error);
    if (!s) return {};
    out << *s;
  }
  return out;
}

SimulatedDevice::SimulatedDevice(SimDeviceSpec description, QByteArray signingKey, Scheduler& scheduler)
    : spec_(std::move(description)), key_(std::move(signingKey)), scheduler_(&scheduler) {
  if (spec_.fault.kind == SimFault::badSignatureSilent) key_ = QByteArray(key_).append("-other");
}

BleAdvertisement SimulatedDevice::advertisement() const {
  BleAdvertisement ad;
  ad.name = spec_.name;
  ad.manufacturerSpecificData << ManufacturerData{quint16((spec_.battery & 0xFF) << 8 | (spec_.version & 0xFF)), {}};
  return ad;
}

void SimulatedDevice::resetLink() {
  ++generation_;
  phase_ = Phase::idle;
  buffer_.clear();
  packet_.clear();
  silent_ = false;
}

void SimulatedDevice::fail(const QString& why) {
  errors_ << why;
  phase_ = Phase::dead;
}

void SimulatedDevice::reply(const char* hex) {
  if (silent_ || !sink_) return;
  const QByteArray bytes = QByteArray::fromHex(hex);
  qint64 delay = spec_.replyDelayMs;
  if (spec_.fault.kind == SimFault::lateReply) delay += spec_.fault.arg;
  const int copies = spec_.fault.kind == SimFault::duplicateReply ? 2 : 1;
  for (int i = 0; i < copies; ++i) {
    scheduler_->schedule(delay, [this, bytes, gen = generation_, alive = std::weak_ptr<bool>(alive_)] {
      if (alive.lock() && gen == generation_ && sink_) sink_(bytes);
    });
  }
}

void SimulatedDevice::receive(const QByteArray& slice) {
  if (phase_ == Phase::dead) return;
  buffer_.append(slice);
  while (!buffer_.isEmpty() && phase_ != Phase::dead) {
    if (phase_ == Phase::inPacket) {
      const qint64 need = expectedBytes_ - packet_.size();
      packet_.append(buffer_.left(need));
      buffer_.remove(0, qMin<qint64>(need, buffer_.size()));
      if (spec_.fault.kind == SimFault::earlyAck && !ackedEarly_) {
        ackedEarly_ = true;
        reply("267b01");
      }
      if (packet_.size() < expectedBytes_) return;
      handlePacket(std::exchange(packet_, {}));
      continue;
    }
    if (buffer_.size() < 3) return;
    if (quint8(buffer_[0]) != 0x26 || quint8(buffer_[1]) != 0x26) {
      fail(QStringLiteral("bytes outside a frame"));
      return;
    }
    const int len = quint8(buffer_[2]);
    if (buffer_.size() < 3 + len) return;
    const QByteArray payload = buffer_.mid(3, len);
    buffer_.remove(0, 3 + len);
    handleFrame(payload);
  }
}

void SimulatedDevice::handleFrame(const QByteArray& payload) {
  const qsizetype sep = payload.lastIndexOf("&=");
  if (sep < 0) {
    errors_ << QStringLiteral("frame without signature");
    return;
  }
  const QByteArray json = payload.left(sep);
  const QByteArray digest = payload.mid(sep + 2);
  const QByteArray expected = QCryptographicHash::hash(json + key_, QCryptographicHash::Md5).toHex().toUpper();
  if (digest != expected) {
    errors_ << QStringLiteral("bad signature");
    return;  // a wrong signature gets no answer
  }
  const QJsonObject o = QJsonDocument::fromJson(json).object();
  frames_ << o;
  const int cmd = o.value("cmd").toInt();
  if (cmd == 241) {
    packetCount_ = o.value("pno.").toInt();
    sideCode_ = o.value("l_side").toInt();
    packetsReceived_ = 0;
    bitmap_.clear();
    phase_ = Phase::awaitAnnounce;
    if (spec_.fault.kind == SimFault::silentAfterStart) {
      silent_ = true;
      return;
    }
    reply("267b01");
  } else if (cmd == 254) {
    if (phase_ != Phase::awaitAnnounce) {
      errors_ << QStringLiteral("announce frame out of turn");
      return;
    }
    const int sno = o.value("sno.").toInt();
    expectedPlain_ = o.value("b_tar").toInteger();
    expectedBytes_ = o.value("a_tar").toInteger();
    if (sno != packetsReceived_ + 1 || sno > packetCount_) {
      errors_ << QStringLiteral("announce of packet %1 out of order").arg(sno);
      return;
    }
    if (expectedBytes_ <= 0 || expectedBytes_ > 0xFFFF || expectedPlain_ <= 0 || expectedPlain_ > kMaxPlainPacket) {
      fail(QStringLiteral("announce with bad lengths"));
      return;
    }
    if (spec_.fault.kind == SimFault::unknownReply && sno == 1) {
      reply("26ee01");
      silent_ = true;
      return;
    }
    phase_ = Phase::inPacket;
    ackedEarly_ = false;
    reply("267d01");
  } else {
    errors_ << QStringLiteral("unknown command %1").arg(cmd);
  }
}

void SimulatedDevice::handlePacket(const QByteArray& packet) {
  phase_ = Phase::awaitAnnounce;
  if (!lzoReady()) {
    fail(QStringLiteral("lzo unavailable"));
    return;
  }
  QByteArray plain(expectedPlain_, '\0');
  lzo_uint outLen = lzo_uint(plain.size());
  const int rc = lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(packet.constData()), lzo_uint(packet.size()),
                                       reinterpret_cast<unsigned char*>(plain.data()), &outLen, nullptr);
  if (rc != LZO_E_OK || qint64(outLen) != expectedPlain_) {
    fail(QStringLiteral("packet %1 does not decompress to %2 bytes").arg(packetsReceived_ + 1).arg(expectedPlain_));
    return;
  }
  bitmap_.append(plain);
  ++packetsReceived_;
  if (packetsReceived_ == packetCount_) {
    rebuilt_ = Rebuilt{bitmap_, sideCode_, packetCount_};
    ++completeTransfers_;
    if (onRebuilt_) onRebuilt_(*rebuilt_);
  }
  if (spec_.fault.kind == SimFault::silentAfterPacket && packetsReceived_ >= spec_.fault.arg) silent_ = true;
  if (spec_.fault.kind != SimFault::earlyAck) reply("267b01");
}
