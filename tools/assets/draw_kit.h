#pragma once
// Small drawing kit shared by the asset generator: a seeded random source (same output on every
// run), brush strokes, stars, and the writer that puts pictures under the output folder.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdint>

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return double(next() >> 11) / double(1ull << 53); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  int pick(int n) { return int(next() % std::uint64_t(n)); }

 private:
  std::uint64_t s_;
};

// Conference-card palette: calm blues, reds that survive a three-colour panel, warm golds.
namespace pal {
inline const QColor navy{0x1B, 0x2A, 0x4A};
inline const QColor blue{0x2F, 0x6F, 0xD6};
inline const QColor sky{0x8C, 0xC4, 0xF0};
inline const QColor red{0xD8, 0x2C, 0x2C};
inline const QColor crimson{0xB0, 0x1E, 0x23};
inline const QColor gold{0xD9, 0xA4, 0x41};
inline const QColor cream{0xFF, 0xF6, 0xE5};
inline const QColor ink{0x22, 0x22, 0x26};
inline const QColor teal{0x1F, 0x9E, 0x8E};
inline const QColor orange{0xF0, 0x8A, 0x24};
inline const QColor green{0x4C, 0xAF, 0x50};
inline const QColor pink{0xE9, 0x6B, 0x8F};
inline const QColor purple{0x7E, 0x57, 0xC2};
inline const QColor yellow{0xFF, 0xD5, 0x4F};
// A rotating choice for variants.
QColor at(int i);
}  // namespace pal

QImage blankImage(int w, int h, QColor fill = Qt::transparent);
void beginPainter(QPainter& p, QImage& img);
// A shape outlined by several jittered strokes so it looks painted with a brush.
void brushStroke(QPainter& p, const QPainterPath& path, QColor c, double width, Rng& rng, int passes = 7);
// Fills a path with slight jitter passes (a dry-brush fill).
void brushFill(QPainter& p, const QPainterPath& path, QColor c, Rng& rng, int passes = 5);
QPainterPath starPath(QPointF centre, double outer, double inner, int points, double turn = 0);
QPainterPath heartPath(QPointF centre, double size);
QPainterPath polygonPath(QPointF centre, double radius, int sides, double turn = 0);
QPainterPath blobPath(QPointF centre, double radius, Rng& rng, int lobes = 7, double wobble = 0.18);
QPainterPath arrowPath(QPointF from, QPointF to, double shaft, double head);
QFont cjkFont(double px, int weight = QFont::Normal, bool serif = false, bool italic = false);

// Writes under the output root; creates folders. Fails loudly.
class AssetWriter {
 public:
  explicit AssetWriter(QString root) : root_(std::move(root)) {}
  void save(const QImage& img, const QString& relPath, int jpegQuality = 90);
  void saveText(const QByteArray& text, const QString& relPath);
  int count() const { return count_; }

 private:
  QString root_;
  int count_ = 0;
};

// The tab pictures, the scenes (backgrounds, label frame, avatars, placeholder), the SVGs and the
// device-type pictures.
void drawStickers(AssetWriter& out);
void drawScenes(AssetWriter& out);
void writeSvgs(AssetWriter& out);
void drawDevices(AssetWriter& out);
// The information pages' header band and import animation.
void drawInfoAssets(AssetWriter& out);
