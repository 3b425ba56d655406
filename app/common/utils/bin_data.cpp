#include "utils/bin_data.h"

#include <stdexcept>

BinData::BinData(QByteArray bin_, Side side_) : side(side_), bin(std::move(bin_)) { parse(bin); }

void BinData::parse(const QByteArray& data) {
  const auto* b = reinterpret_cast<const uchar*>(data.constData());
  const qsizetype size = data.size();
  if (size < 3) throw std::out_of_range("bin container ends inside its header");
  total = b[0] * 65536 + b[1] * 256 + b[2];
  packets.clear();
  qsizetype pos = 3;
  while (pos < size) {
    if (size - pos < 2) throw std::out_of_range("bin container ends inside a packet length");
    const qsizetype n = b[pos] * 256 + b[pos + 1];
    pos += 2;
    if (size - pos < n) throw std::out_of_range("bin container ends inside a packet");
    packets << data.mid(pos, n);
    pos += n;
  }
}
