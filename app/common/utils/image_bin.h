#pragma once

#include <QByteArray>
#include <QImage>

// Packing a panel picture into the bytes a panel expects, and the block compression of those bytes.
namespace ImageBinUtil {

inline constexpr int kBlockSize = 4800;

// Three-colour panels: black plane then red plane, one bit per pixel, row-major, first pixel in the MSB.
QByteArray color3ImgToBin(const QImage& image);

// Seven-colour panel: 4-bit colour codes, two pixels a byte, the first in the high nibble.
QByteArray color7ImgToBin(const QImage& image);

// Fills `bits` (at least (stride * height + 7) / 8 bytes) with 1 where the nearest three-colour entry of a
// pixel is `target`; row positions from the image width up to `stride` are set to 1.
void convertArgbToBit(const QImage& image, uchar* bits, int stride, int target);

// The bin container: 3-byte length, then per 4800-byte block a 2-byte length and its LZO1X-1 stream.
// Inputs of 2^24 bytes or more cannot be described by the header and throw std::length_error.
QByteArray bytesCompress(const QByteArray& input);

}  // namespace ImageBinUtil
