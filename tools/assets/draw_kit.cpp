/*
 * Builds vector shapes, paints them with a brushed look, and writes finished pictures and text
 * under one root folder. The path functions just compute geometry; brushStroke and brushFill paint
 * such a path through a painter that beginPainter has readied on an image, and AssetWriter then
 * saves that image. Randomness comes from the caller's Rng, whose state moves on with each draw,
 * so the order of calls sharing one Rng is part of the result.
 */
#include "draw_kit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <cmath>
#include <stdexcept>

namespace pal {
// Wraps over twelve colours, so 1 and 13 both give red, and so does -1 because the sign is
// dropped. Reordering the list recolours existing variants; cream and ink are not in it.
QColor at(int i) {
  static const QColor all[] = {blue, red, gold, teal, navy, orange, pink, green, purple, crimson, sky, yellow};
  return all[std::abs(i) % int(std::size(all))];
}
}  // namespace pal

QImage blankImage(int w, int h, QColor fill) {
  QImage img(w, h, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so even a transparent picture needs this fill.
  img.fill(fill);
  return img;
}

// The hints come after begin(), which resets painter settings. The image must outlive the
// painting.
void beginPainter(QPainter& p, QImage& img) {
  p.begin(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::TextAntialiasing);
}

// The first pass is the solid core at 0.8 of the width; later ones are fainter, of random width,
// and shifted by up to 0.18 of it. Width 10 gives a core of 8 and shifts within 1.8. The first
// pass takes two random numbers and each later one four, so changing the pass count alters
// whatever uses the same Rng next.
void brushStroke(QPainter& p, const QPainterPath& path, QColor c, double width, Rng& rng, int passes) {
  p.save();
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < passes; ++i) {
    QColor k = c;
    k.setAlphaF(c.alphaF() * (i == 0 ? 1.0 : rng.range(0.35, 0.75)));
    QPen pen(k, width * (i == 0 ? 0.8 : rng.range(0.35, 1.05)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const double j = width * 0.18;
    p.translate(rng.range(-j, j), rng.range(-j, j));
    p.drawPath(path);
    p.resetTransform();
  }
  p.restore();
}

void brushFill(QPainter& p, const QPainterPath& path, QColor c, Rng& rng, int passes) {
  p.save();
  p.setPen(Qt::NoPen);
  const QRectF b = path.boundingRect();
  // Jitter scales with the longer side: a 200 x 100 shape shifts by at most 2.4.
  const double j = std::max(b.width(), b.height()) * 0.012;
  for (int i = 0; i < passes; ++i) {
    QColor k = c;
    k.setAlphaF(c.alphaF() * (i == 0 ? 1.0 : 0.45));
    p.setBrush(k);
    p.translate(rng.range(-j, j), rng.range(-j, j));
    p.drawPath(path);
    p.resetTransform();
  }
  p.restore();
}

QPainterPath starPath(QPointF c, double outer, double inner, int points, double turn) {
  QPainterPath path;
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2) ? inner : outer;
    // Y grows downwards, so minus a quarter turn puts the first tip at the top. Five points give
    // ten vertices 36 degrees apart, outer and inner in turn; the turn is in radians.
    const double a = turn - M_PI / 2 + i * M_PI / points;
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0) path.moveTo(pt); else path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

QPainterPath heartPath(QPointF c, double s) {
  QPainterPath path;
  path.moveTo(c.x(), c.y() + s * 0.45);
  path.cubicTo(c.x() - s * 0.9, c.y() - s * 0.1, c.x() - s * 0.45, c.y() - s * 0.75, c.x(), c.y() - s * 0.3);
  // Mirrors the left curve with its control points in reverse order, ending at the bottom tip
  // where the path began, so the outline is closed.
  path.cubicTo(c.x() + s * 0.45, c.y() - s * 0.75, c.x() + s * 0.9, c.y() - s * 0.1, c.x(), c.y() + s * 0.45);
  return path;
}

QPainterPath polygonPath(QPointF c, double r, int sides, double turn) {
  QPainterPath path;
  for (int i = 0; i < sides; ++i) {
    const double a = turn - M_PI / 2 + i * 2 * M_PI / sides;
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0) path.moveTo(pt); else path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

QPainterPath blobPath(QPointF c, double r, Rng& rng, int lobes, double wobble) {
  QList<QPointF> pts;
  for (int i = 0; i < lobes; ++i) {
    const double a = i * 2 * M_PI / lobes;
    const double rr = r * (1 + rng.range(-wobble, wobble));
    pts << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
  }
  QPainterPath path;
  const int n = pts.size();
  // The random points serve as control points, and the curve passes through the midpoints between
  // them, which keeps the joins smooth. Indices wrap, so mid(n) equals mid(0); at least one lobe
  // is needed.
  auto mid = [&](int i) { return (pts[i % n] + pts[(i + 1) % n]) / 2; };
  path.moveTo(mid(0));
  for (int i = 1; i <= n; ++i) path.quadTo(pts[i % n], mid(i));
  path.closeSubpath();
  return path;
}

QPainterPath arrowPath(QPointF from, QPointF to, double shaft, double head) {
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  // The two ends must differ, since the length is a divisor. From (0,0) to (100,0) with head 20,
  // the head starts at x = 78 and spreads 15 to each side.
  const QPointF u = d / len, n(-u.y(), u.x());
  const QPointF base = to - u * head * 1.1;
  QPainterPath path;
  path.moveTo(from + n * shaft / 2);
  path.lineTo(base + n * shaft / 2);
  path.lineTo(base + n * head * 0.75);
  path.lineTo(to);
  path.lineTo(base - n * head * 0.75);
  path.lineTo(base - n * shaft / 2);
  path.lineTo(from - n * shaft / 2);
  path.closeSubpath();
  return path;
}

QFont cjkFont(double px, int weight, bool serif, bool italic) {
  QFont f(serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC"));
  f.setPixelSize(int(px));
  f.setWeight(QFont::Weight(weight));
  f.setItalic(italic);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void AssetWriter::save(const QImage& img, const QString& relPath, int jpegQuality) {
  const QString path = root_ + QLatin1Char('/') + relPath;
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QString suffix = QFileInfo(path).suffix().toLower();
  QImage out = img;
  // JPEG and BMP hold no alpha: flatten onto white first.
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("bmp")) {
    out = QImage(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
  }
  // The file suffix picks the format, so the name alone decides how a picture is encoded.
  QImageWriter w(path, suffix.toLatin1());
  if (suffix == QLatin1String("jpg")) w.setQuality(jpegQuality);
  if (suffix == QLatin1String("png")) w.setQuality(0);  // PNG: quality 0 is the strongest compression
  if (!w.write(out)) throw std::runtime_error(("cannot write " + path + ": " + w.errorString()).toStdString());
  ++count_;
}

void AssetWriter::saveText(const QByteArray& text, const QString& relPath) {
  const QString path = root_ + QLatin1Char('/') + relPath;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // Opened without text mode, so binary data such as a ZIP passes unchanged. A short write counts
  // as a failure.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
    throw std::runtime_error(("cannot write " + path).toStdString());
  ++count_;
}
