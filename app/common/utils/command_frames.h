#pragma once

#include <QByteArray>

class BinData;

// The two signed command frames of a transfer: 0x26 0x26, the payload length, then J + "&=" + the
// upper-case MD5 of J followed by the signing string.
namespace CommandFrames {

// Milliseconds since the epoch to whole seconds, halves away from zero.
qint64 unixSeconds(qint64 ms);

// The frame around J; a payload longer than 255 bytes is refused with std::length_error.
QByteArray frame(const QByteArray& json, const QByteArray& signingKey);

// Transfer start (241) for all packets of `data`.
QByteArray getF1(const BinData& data, const QByteArray& signingKey, qint64 nowMs);
// Packet announce (254) for the packet at data.index; std::out_of_range when none is left.
QByteArray getFE(const BinData& data, const QByteArray& signingKey, qint64 nowMs);

}  // namespace CommandFrames
