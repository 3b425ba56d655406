#pragma once

#include <QByteArray>
#include <QList>

#include "enums/side.h"

// One bin container during one transfer: its packets and how many have been sent.
class BinData {
 public:
  // Parses at once; a truncated container throws std::out_of_range.
  BinData(QByteArray bin, Side side);

  // Reads `total` and the packets of `bin`; throws std::out_of_range when it ends inside a length or packet.
  void parse(const QByteArray& bin);

  int index = 0;              // packets already sent
  int total = 0;              // uncompressed bitmap length from the header
  QList<QByteArray> packets;  // one LZO1X stream each, in order
  Side side;
  QByteArray bin;
};
