/*
 * Writes a picture as a baseline JPEG in one pass, without chroma subsampling. encode puts the
 * headers into a byte vector, then walks the picture in 8 by 8 blocks: colours are converted
 * through a lookup table, and codeBlock transforms, quantises and Huffman-codes each component
 * into a BitWriter that appends to the same vector. setQuality prepares the quantisers that encode
 * reads; the Huffman and colour tables are built once and shared.
 */
#include "pictavo/render/jpeg_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictavo {

namespace {

// Indexed by natural position, gives the zig-zag position: index 8, the first coefficient of row
// 1, goes to place 2.
constexpr int kZigZag[64] = {0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42,
                             3,  8,  12, 17, 25, 30, 41, 43, 9,  11, 18, 24, 31, 40, 44, 53,
                             10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60,
                             21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

// Tables K.1 and K.2 in natural order.
constexpr int kLuminanceQuant[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                     14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                     18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                     49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kChrominanceQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                       24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                       99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                       99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Tables K.3 to K.6: counts per code length 1..16, then the symbols.
constexpr uint8_t kDcLumCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kDcLumValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kDcChromCounts[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr uint8_t kDcChromValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kAcLumCounts[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr uint8_t kAcLumValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14,
    0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09,
    0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a,
    0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65,
    0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88,
    0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9,
    0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea,
    0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr uint8_t kAcChromCounts[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr uint8_t kAcChromValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32,
    0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16,
    0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86,
    0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
    0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8,
    0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9,
    0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

struct Code {
  uint16_t code = 0;
  uint8_t length = 0;
};

template <size_t N>
std::array<Code, 256> huffmanTable(const uint8_t (&counts)[16], const uint8_t (&values)[N]) {
  std::array<Code, 256> table{};
  // Codes of one length are consecutive, and the next length starts at twice the following number.
  // For the luminance DC table, symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets
  // 1110.
  int code = 0, k = 0;
  for (int len = 1; len <= 16; ++len) {
    for (int i = 0; i < counts[len - 1]; ++i) table[values[k++]] = {uint16_t(code++), uint8_t(len)};
    code *= 2;
  }
  return table;
}

// Shared, immutable tables: the code tables and the colour conversion.
struct Tables {
  std::array<Code, 256> dcY, dcUV, acY, acUV;
  std::array<int32_t, 2048> rgbYuv;

  Tables()
      : dcY(huffmanTable(kDcLumCounts, kDcLumValues)),
        dcUV(huffmanTable(kDcChromCounts, kDcChromValues)),
        acY(huffmanTable(kAcLumCounts, kAcLumValues)),
        acUV(huffmanTable(kAcChromCounts, kAcChromValues)) {
    // Eight runs of 256 products in 16.16 fixed point, such as 19595 / 65536 = 0.299 for red in Y.
    // The run at 1280 serves both blue in U and red in V, whose factor is 0.5 in each.
    for (int i = 0; i < 256; ++i) {
      rgbYuv[i] = i * 19595;
      rgbYuv[i + 256] = i * 38470;
      rgbYuv[i + 512] = i * 7471 + 32768;
      rgbYuv[i + 768] = i * -11059;
      rgbYuv[i + 1024] = i * -21709;
      // 8421375 is 128 * 65536 + 32767. With 32768 instead, pure blue would reach 256, one too
      // many; as it is, 255 * 32768 + 8421375 shifted right by 16 gives 255.
      rgbYuv[i + 1280] = i * 32768 + 8421375;
      rgbYuv[i + 1536] = i * -27439;
      rgbYuv[i + 1792] = i * -5329;
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// Bits into bytes, most significant first, with an 00 stuffed after every FF. Writes into a buffer
// that the caller keeps large enough (see reserveBlock).
class BitWriter {
 public:
  // Starts at the present end of the vector, behind the headers. From then on the vector's size is
  // room and pos_ marks what is written.
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out), pos_(out.size()) {}

  // Room for one more block: 64 codes of at most 27 bits, each byte possibly stuffed.
  void reserveBlock() {
    // 64 * 27 bits are 216 bytes, or 432 when each is stuffed, so 1024 also covers the four bytes
    // that write stores ahead of pos_.
    if (out_.size() - pos_ < 1024) out_.resize(std::max<size_t>(out_.size() * 2, pos_ + 4096));
  }
  // Up to 32 bits at once (a code and its extra bits together; nothing above `length` set). Without
  // a branch on the fill level: its outcome follows the data, so a branch would be mispredicted
  // about every third code. Four bytes are stored every time and kept only once 32 bits are full.
  void write(uint32_t bits, int length) {
    acc_ = (acc_ << length) | bits;
    n_ += length;
    // At most 31 bits wait before a call, so no more than 63 in acc_ count. With 30 waiting and 7
    // added, n_ is 37 and the shift by 5 leaves the oldest 32 bits in v. When not full, v is
    // meaningless and pos_ does not move past it.
    const uint32_t v = uint32_t(acc_ >> (n_ & 31));
    const bool full = n_ >= 32;
    const uint32_t inv = ~v;
    // Finds a zero byte in the inverted word, which is an FF byte in v.
    const bool hasFF = ((inv - 0x01010101u) & ~inv & 0x80808080u) != 0;
    if (__builtin_expect(full & hasFF, 0)) {
      n_ -= 32;
      putByte(uint8_t(v >> 24));
      putByte(uint8_t(v >> 16));
      putByte(uint8_t(v >> 8));
      putByte(uint8_t(v));
      return;
    }
    const uint32_t be = __builtin_bswap32(v);
    std::memcpy(out_.data() + pos_, &be, 4);
    pos_ += full ? 4 : 0;
    n_ -= full ? 32 : 0;
  }
  void write(Code c) { write(c.code, c.length); }
  // Fills the pending byte with one-bits (with nothing pending, a whole FF byte), empties the
  // accumulator and cuts the buffer to what was written.
  void finish() {
    reserveBlock();
    // With 5 bits pending in the last byte, 3 ones are added; then n_ is a multiple of 8 and the
    // loop drains whole bytes.
    const int ones = 8 - n_ % 8;
    write((1u << ones) - 1, ones);
    while (n_ >= 8) {
      n_ -= 8;
      putByte(uint8_t(acc_ >> n_));
    }
    out_.resize(pos_);
  }

 private:
  void putByte(uint8_t b) {
    uint8_t* d = out_.data() + pos_;
    d[0] = b;
    d[1] = 0;
    pos_ += b == 0xFF ? 2 : 1;
  }
  std::vector<uint8_t>& out_;
  size_t pos_;
  uint64_t acc_ = 0;
  int n_ = 0;
};

// One-dimensional DCT over eight values `s` apart, in place. The results are left unscaled: eight
// ones give 8 and seven zeros, and setQuality folds the correction into the quantiser factors.
inline void fdct1d(float* p, int s) {
  const float t0 = p[0] + p[7 * s], t7 = p[0] - p[7 * s], t1 = p[s] + p[6 * s], t6 = p[s] - p[6 * s];
  const float t2 = p[2 * s] + p[5 * s], t5 = p[2 * s] - p[5 * s], t3 = p[3 * s] + p[4 * s], t4 = p[3 * s] - p[4 * s];
  const float e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
  p[0] = e10 + e11;
  p[4 * s] = e10 - e11;
  const float z1 = (e12 + e13) * 0.707106781f;
  p[2 * s] = e13 + z1;
  p[6 * s] = e13 - z1;
  const float o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
  const float z5 = (o10 - o12) * 0.382683433f;
  const float z2 = 0.5411961f * o10 + z5;
  const float z4 = 1.306562965f * o12 + z5;
  const float z3 = o11 * 0.707106781f;
  const float z11 = t7 + z3, z13 = t7 - z3;
  p[5 * s] = z13 + z2;
  p[3 * s] = z13 - z2;
  p[s] = z11 + z4;
  p[7 * s] = z11 - z4;
}

// Forward DCT, scaled and quantised, into zig-zag order; rounds half away from zero.
void fdct(float* d, const float* fdtbl, int* out) {
  for (int i = 0; i < 64; i += 8) fdct1d(d + i, 1);
  for (int i = 0; i < 8; ++i) fdct1d(d + i, 8);
  for (int i = 0; i < 64; ++i) {
    const float v = d[i] * fdtbl[i];
    out[kZigZag[i]] = int(v + std::copysign(0.5f, v));
  }
}

// The category of a non-zero value and its extra bits (v for positive v, 2^k − 1 + v for negative v).
inline Code valueBits(int v) {
  // v must not be 0, as __builtin_clz(0) is undefined. For v = -5, a is 5, k is 3, and (-5 - 1) &
  // 7 is 2, which equals 7 - 5.
  const int sign = v >> 31;
  const unsigned a = unsigned((v ^ sign) - sign);
  const int k = 32 - __builtin_clz(a);
  return {uint16_t((v + sign) & ((1 << k) - 1)), uint8_t(k)};
}

// Returns the quantised DC value, which the caller has to pass as `dc` for the next block of the
// same component, since only the difference is coded.
int codeBlock(BitWriter& w, float* block, const float* fdtbl, int dc, const std::array<Code, 256>& dcTable,
              const std::array<Code, 256>& acTable) {
  int du[64];
  fdct(block, fdtbl, du);
  w.reserveBlock();
  const int diff = du[0] - dc;
  if (diff == 0) {
    w.write(dcTable[0]);
  } else {
    const Code b = valueBits(diff);
    const Code& c = dcTable[b.length];
    w.write((uint32_t(c.code) << b.length) | b.code, c.length + b.length);
  }
  // One bit per non-zero AC coefficient, walked with count-trailing-zeros.
  uint64_t nonzero = 0;
  for (int i = 1; i < 64; ++i) nonzero |= uint64_t(du[i] != 0) << i;
  int last = 0;
  while (nonzero) {
    const int i = __builtin_ctzll(nonzero);
    nonzero &= nonzero - 1;
    int zeros = i - last - 1;
    // Symbol 0xF0 stands for sixteen zeros. With last = 0 and i = 20 there are 19: one 0xF0, then
    // a symbol with run 3.
    for (; zeros >= 16; zeros -= 16) w.write(acTable[0xF0]);
    const Code b = valueBits(du[i]);
    const Code& c = acTable[(zeros << 4) + b.length];
    w.write((uint32_t(c.code) << b.length) | b.code, c.length + b.length);
    last = i;
  }
  // The end-of-block code is left out when coefficient 63 was coded, as the block is full then.
  if (last != 63) w.write(acTable[0x00]);
  return du[0];
}

void put16(std::vector<uint8_t>& o, int v) {
  o.push_back(uint8_t(v >> 8));
  o.push_back(uint8_t(v));
}

}  // namespace

JpegHealthyEncoder::JpegHealthyEncoder() {
  tables();
  setQuality(100);
}

void JpegHealthyEncoder::setQuality(int quality) {
  if (quality == quality_) return;
  quality_ = quality;
  // Quality 0 would divide by zero below. At 50, s is 100 and the base tables apply unchanged; at
  // 75, s is 50 and the first luminance step 16 becomes 8.
  const int q = std::clamp(quality, 1, 100);
  const int s = q < 50 ? 5000 / q : 200 - q * 2;  // 100 gives 0: every quantiser 1
  for (int i = 0; i < 64; ++i) {
    yTable_[kZigZag[i]] = uint8_t(std::clamp((s * kLuminanceQuant[i] + 50) / 100, 1, 255));
    uvTable_[kZigZag[i]] = uint8_t(std::clamp((s * kChrominanceQuant[i] + 50) / 100, 1, 255));
  }
  static const double aa[8] = {1.0, 1.387039845, 1.306562965, 1.175875602, 1.0, 0.785694958, 0.5411961, 0.275899379};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const int k = r * 8 + c;
      // Undoes the scale of fdct1d and divides by the quantiser in one factor. A flat block of 127
      // at quality 100 sums to 64 * 127, and an eighth of it is the DC value 1016. kZigZag is
      // needed because yTable_ is kept in file order.
      fdtblY_[k] = float(1.0 / (yTable_[kZigZag[k]] * aa[r] * aa[c] * 8.0));
      fdtblUV_[k] = float(1.0 / (uvTable_[kZigZag[k]] * aa[r] * aa[c] * 8.0));
    }
}

QByteArray JpegHealthyEncoder::encode(const QImage& source, const CancelCheck& cancelled) {
  // Both formats can be read as QRgb below. Alpha is not written: a transparent pixel appears in
  // the colour its RGB bytes hold.
  const QImage image = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
  const int width = image.width(), height = image.height();
  // The frame header holds each side in 16 bits; a picture without pixels has no frame at all.
  if (width < 1 || height < 1 || width > 65535 || height > 65535)
    throw std::invalid_argument("A JPEG cannot hold a picture of " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels");
  const Tables& t = tables();
  std::vector<uint8_t> o;
  o.reserve(std::max<size_t>(8192, size_t(width) * height));

  o.insert(o.end(), {0xFF, 0xD8});
  o.insert(o.end(), {0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
                     0x00, 0x00});
  o.insert(o.end(), {0xFF, 0xDB, 0x00, 0x84, 0x00});
  o.insert(o.end(), yTable_.begin(), yTable_.end());
  o.push_back(0x01);
  o.insert(o.end(), uvTable_.begin(), uvTable_.end());
  o.insert(o.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08});
  put16(o, height);
  put16(o, width);
  o.insert(o.end(), {0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01});
  // 0x01A2 is 418: 2 length bytes, four tables of 1 + 16 bytes, and 12 + 162 + 12 + 162 symbols.
  o.insert(o.end(), {0xFF, 0xC4, 0x01, 0xA2});
  const auto table = [&o](uint8_t cls, const uint8_t(&counts)[16], const uint8_t* values, int n) {
    o.push_back(cls);
    o.insert(o.end(), counts, counts + 16);
    o.insert(o.end(), values, values + n);
  };
  table(0x00, kDcLumCounts, kDcLumValues, 12);
  table(0x10, kAcLumCounts, kAcLumValues, 162);
  table(0x01, kDcChromCounts, kDcChromValues, 12);
  table(0x11, kAcChromCounts, kAcChromValues, 162);
  o.insert(o.end(), {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00});

  // Nothing else may append to `o` until finish, as the writer keeps its own position in it.
  BitWriter w(o);
  int dcY = 0, dcU = 0, dcV = 0;
  float ydu[64], udu[64], vdu[64];
  const int32_t* T = t.rgbYuv.data();
  for (int y = 0; y < height; y += 8) {
    const QRgb* rows[8];
    for (int r = 0; r < 8; ++r)
      rows[r] = reinterpret_cast<const QRgb*>(image.constScanLine(std::min(y + r, height - 1)));
    for (int x = 0; x < width; x += 8) {
      for (int i = 0; i < 64; ++i) {
        // Blocks that overhang the right or bottom edge repeat the last column or row: at width 10
        // the second block takes columns 8 and 9, then 9 six more times.
        const QRgb px = rows[i >> 3][std::min(x + (i & 7), width - 1)];
        const int R = qRed(px), G = qGreen(px), B = qBlue(px);
        ydu[i] = float(((T[R] + T[G + 256] + T[B + 512]) >> 16) - 128);
        udu[i] = float(((T[R + 768] + T[G + 1024] + T[B + 1280]) >> 16) - 128);
        vdu[i] = float(((T[R + 1280] + T[G + 1536] + T[B + 1792]) >> 16) - 128);
      }
      dcY = codeBlock(w, ydu, fdtblY_.data(), dcY, t.dcY, t.acY);
      dcU = codeBlock(w, udu, fdtblUV_.data(), dcU, t.dcUV, t.acUV);
      dcV = codeBlock(w, vdu, fdtblUV_.data(), dcV, t.dcUV, t.acUV);
    }
    // y steps by 8, so the check comes after the first block row and every third one from there.
    if (y % 24 == 0 && cancelled && cancelled()) throw std::runtime_error("Kill encode jpg");
  }
  // Cuts off the spare room, so the end marker lands right behind the data; pushed directly, it
  // also escapes the FF stuffing.
  w.finish();
  o.insert(o.end(), {0xFF, 0xD9});
  return QByteArray(reinterpret_cast<const char*>(o.data()), qsizetype(o.size()));
}

}  // namespace pictavo
