#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "ble/ble_types.h"

class Scheduler;

// One way a simulated device misbehaves; written as in the device descriptions ("silent-after-packet:3").
struct SimFault {
  enum Kind {
    none,
    noAdvertise,         // never seen
    refuseConnect,       // the connection never completes
    noService,           // FFF0 missing
    noCharacteristic,    // FFF7 missing
    silentAfterStart,    // no reply to the start frame
    silentAfterPacket,   // no reply after packet `arg`
    lateReply,           // every reply `arg` ms late
    unknownReply,        // answers the first announce frame with an unknown code, then nothing
    duplicateReply,      // every reply sent twice
    earlyAck,            // acknowledges each packet as soon as its first bytes arrived
    badSignatureSilent,  // holds another signing string: every signature is wrong, it stays silent
    adapterOffAt,        // the adapter turns off `arg` ms after the start
  };
  Kind kind = none;
  qint64 arg = 0;

  // The longest delay a fault may give, in ms (a day, as the longest "appearAfterMs"): the delays are
  // added to the clock, so a larger one could overflow into an answer at once.
  static constexpr qint64 kMaxDelayMs = 86400000;

  // Nothing for an unknown name, a missing or extra argument, or a delay beyond kMaxDelayMs.
  static std::optional<SimFault> parse(const QString& text);
  QString toString() const;
};

// A simulated device as the descriptions give it.
struct SimDeviceSpec {
  QString name;            // advertised name, beginning with the type prefix
  quint64 address = 0;     // 48 bits
  int battery = 100;
  int version = 1;
  int rssi = -60;
  qint64 appearAfterMs = 0;
  int mtu = 185;
  qint64 replyDelayMs = 20;
  SimFault fault;

  // A JSON list of objects with "name", "address" (12 hex digits), "battery", "version", "rssi",
  // "appearAfterMs", "mtu", "replyDelayMs" and "fault"; only "name" and "address" are required.
  static QList<SimDeviceSpec> listFromJson(const QByteArray& json, QString* error = nullptr);
  static std::optional<SimDeviceSpec> fromJson(const QJsonObject& o, QString* error = nullptr);
};

// The device side of the transfer protocol: reassembles frames from write slices, checks every signature,
// answers "267b01"/"267d01", takes announced packets, decompresses them and rebuilds the panel bitmap.
class SimulatedDevice {
 public:
  struct Rebuilt {
    QByteArray bitmap;  // the uncompressed panel bitmap, packet after packet
    int sideCode = 0;   // "l_side" of the start frame
    int packets = 0;
  };

  SimulatedDevice(SimDeviceSpec description, QByteArray signingKey, Scheduler& scheduler);

  const SimDeviceSpec& description() const { return spec_; }
  BleAdvertisement advertisement() const;
  // Battery and version as advertised from now on.
  void setBattery(int battery) { spec_.battery = battery; }

  // Where replies go (the central turns them into notifications).
  void setReplySink(std::function<void(const QByteArray&)> sink) { sink_ = std::move(sink); }
  // A new connection starts a fresh exchange; a lost one drops pending replies.
  void resetLink();

  // One write slice as it arrived.
  void receive(const QByteArray& slice);

  // The bitmap of the last complete transfer.
  const std::optional<Rebuilt>& rebuilt() const { return rebuilt_; }
  // Transfers that brought the whole picture, since the device was made.
  int completeTransfers() const { return completeTransfers_; }
  // Told of each complete transfer as its last packet arrives (before the device acknowledges it).
  void setOnRebuilt(std::function<void(const Rebuilt&)> fn) { onRebuilt_ = std::move(fn); }
  // Every frame whose signature held, as its JSON object, in arrival order.
  const QList<QJsonObject>& frames() const { return frames_; }
  // Every protocol fault the device noticed (bad signature, wrong length, ...).
  const QStringList& errors() const { return errors_; }
  int packetsReceived() const { return packetsReceived_; }

 private:
  enum class Phase { idle, awaitAnnounce, inPacket, dead };

  void handleFrame(const QByteArray& payload);
  void handlePacket(const QByteArray& packet);
  void reply(const char* hex);
  void fail(const QString& why);

  SimDeviceSpec spec_;
  QByteArray key_;
  Scheduler* scheduler_;
  std::function<void(const QByteArray&)> sink_;
  std::function<void(const Rebuilt&)> onRebuilt_;
  quint64 generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  Phase phase_ = Phase::idle;
  QByteArray buffer_;
  QByteArray packet_;
  int packetCount_ = 0;
  int packetsReceived_ = 0;
  int sideCode_ = 0;
  qint64 expectedBytes_ = 0;      // a_tar of the announced packet
  qint64 expectedPlain_ = 0;      // b_tar of the announced packet
  bool ackedEarly_ = false;
  bool silent_ = false;
  QByteArray bitmap_;
  std::optional<Rebuilt> rebuilt_;
  int completeTransfers_ = 0;
  QList<QJsonObject> frames_;
  QStringList errors_;
};
