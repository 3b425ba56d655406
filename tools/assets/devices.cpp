// The device-type pictures (450 x 300, aspect 1.5 like the type tiles, transparent ground): the
// double-faced table card standing as a tent, the 2.66-inch shelf label and the 4.0-inch
// seven-colour label. Each face is drawn flat and then laid onto the device in a gentle 3/4 view.

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "draw_kit.h"

namespace {

constexpr int kW = 450, kH = 300;

// E-paper inks: a matte paper white and the slightly muted panel colours.
namespace ink {
const QColor paper{0xF2, 0xF1, 0xEC};
const QColor black{0x1E, 0x1F, 0x22};
const QColor red{0xC8, 0x2A, 0x2E};
const QColor green{0x3C, 0x8D, 0x4A};
const QColor blue{0x2E, 0x55, 0xA8};
const QColor yellow{0xF1, 0xC4, 0x1C};
const QColor orange{0xE8, 0x7A, 0x2A};
}  // namespace ink

QTransform onto(QSizeF flat, const QPolygonF& quad) {
  QPolygonF from;
  from << QPointF(0, 0) << QPointF(flat.width(), 0) << QPointF(flat.width(), flat.height())
       << QPointF(0, flat.height());
  QTransform t;
  QTransform::quadToQuad(from, quad, t);
  return t;
}

QPolygonF shifted(const QPolygonF& quad, QPointF by) {
  QPolygonF out = quad;
  out.translate(by);
  return out;
}

void softShadow(QPainter& p, QPointF centre, double rx, double ry, int alpha) {
  QRadialGradient g(QPointF(0, 0), 1);
  g.setColorAt(0, QColor(0, 0, 0, alpha));
  g.setColorAt(0.6, QColor(0, 0, 0, alpha / 3));
  g.setColorAt(1, QColor(0, 0, 0, 0));
  p.save();
  p.translate(centre);
  p.scale(rx, ry);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QPointF(0, 0), 1, 1);
  p.restore();
}

// A housing of `flat` size with rounded corners laid onto `quad`, given body thickness along
// `depth` (drawn as a solid extrusion behind the face), then the face picture on top.
void slab(QPainter& p, const QImage& face, const QPolygonF& quad, QPointF depth, double radius, QColor edge) {
  QPainterPath outline;
  outline.addRoundedRect(QRectF(QPointF(0, 0), face.size()), radius, radius);
  const int steps = 14;
  for (int i = steps; i >= 1; --i) {
    const double f = double(i) / steps;
    p.save();
    p.setTransform(onto(face.size(), shifted(quad, depth * f)));
    p.setPen(Qt::NoPen);
    p.setBrush(edge.darker(100 + int(18 * f)));
    p.drawPath(outline);
    p.restore();
  }
  p.save();
  p.setTransform(onto(face.size(), quad));
  p.drawImage(0, 0, face);
  p.restore();
}

// Rounded plastic frame with a screen window; returns the screen rectangle.
QRectF housing(QPainter& p, QSizeF size, double radius, QColor top, QColor bottom, QMarginsF bezel) {
  QPainterPath body;
  body.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(QPen(bottom.darker(125), 2));
  p.setBrush(g);
  p.drawPath(body);
  const QRectF screen = QRectF(QPointF(0, 0), size).marginsRemoved(bezel);
  p.setPen(QPen(QColor(0, 0, 0, 60), 2));
  p.setBrush(ink::paper);
  p.drawRect(screen);
  return screen;
}

// Light falling across the glass.
void gloss(QPainter& p, QRectF screen) {
  p.save();
  p.setClipRect(screen);
  QPainterPath band;
  band.moveTo(screen.left() + screen.width() * 0.55, screen.top());
  band.lineTo(screen.left() + screen.width() * 0.78, screen.top());
  band.lineTo(screen.left() + screen.width() * 0.48, screen.bottom());
  band.lineTo(screen.left() + screen.width() * 0.25, screen.bottom());
  band.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 46));
  p.drawPath(band);
  QLinearGradient top(screen.topLeft(), screen.bottomLeft());
  top.setColorAt(0, QColor(255, 255, 255, 40));
  top.setColorAt(0.35, QColor(255, 255, 255, 0));
  p.fillRect(screen, top);
  p.restore();
}

void text(QPainter& p, QRectF r, const QString& s, const QFont& f, QColor c, int align = Qt::AlignCenter) {
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, align, s);
}

// Front face of the 7.4-inch card: white frame, a black/white/red name card on the panel.
QImage tableFace() {
  QImage img = blankImage(600, 372);
  QPainter p;
  beginPainter(p, img);
  const QRectF s = housing(p, img.size(), 16, QColor(0xFD, 0xFD, 0xFD), QColor(0xE2, 0xE4, 0xE8), {22, 22, 22, 34});
  p.setPen(Qt::NoPen);
  p.setBrush(ink::red);
  p.drawRect(QRectF(s.left(), s.top(), s.width(), s.height() * 0.2));
  text(p, QRectF(s.left(), s.top(), s.width(), s.height() * 0.2), QStringLiteral("年度战略研讨会"),
       cjkFont(30, QFont::Bold), ink::paper);
  text(p, QRectF(s.left(), s.top() + s.height() * 0.24, s.width(), s.height() * 0.44), QStringLiteral("张 明 远"),
       cjkFont(92, QFont::Bold, true), ink::black);
  p.setBrush(ink::red);
  p.drawRect(QRectF(s.center().x() - 120, s.top() + s.height() * 0.71, 240, 4));
  text(p, QRectF(s.left(), s.top() + s.height() * 0.74, s.width(), s.height() * 0.2), QStringLiteral("市场部  ·  总监"),
       cjkFont(28), ink::black);
  gloss(p, s);
  // Power dot in the lower bezel.
  p.setBrush(QColor(0xB8, 0xBC, 0xC4));
  p.drawEllipse(QPointF(img.width() / 2.0, img.height() - 17), 3.5, 3.5);
  return img;
}

QImage tableCard() {
  QImage img = blankImage(kW, kH);
  QPainter p;
  beginPainter(p, img);
  // Oblique view from the front left: depth recedes up and to the left.
  const double W = 300, L = 186, lean = 0.36;  // face width, slant length, lean from upright (rad)
  const double H = L * std::cos(lean), D = L * std::sin(lean);
  const QPointF o(112, 262);
  auto at = [&](double x, double y, double z) { return QPointF(o.x() + x - 0.42 * z, o.y() - y - 0.24 * z); };
  softShadow(p, (at(0, 0, D) + at(W, 0, D)) / 2 + QPointF(4, 2), 205, 34, 90);
  // Back face, seen only at its lower left edge.
  QPolygonF back;
  back << at(0, H, D) << at(W, H, D) << at(W, 0, 2 * D) << at(0, 0, 2 * D);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xC4, 0xC8, 0xCF));
  p.drawPolygon(back);
  // Triangular end of the tent.
  QPolygonF end;
  end << at(0, 0, 0) << at(0, H, D) << at(0, 0, 2 * D);
  QLinearGradient eg(at(0, H, D), at(0, 0, D));
  eg.setColorAt(0, QColor(0xD6, 0xD9, 0xDE));
  eg.setColorAt(1, QColor(0xA9, 0xAE, 0xB6));
  p.setBrush(eg);
  p.setPen(QPen(QColor(0x93, 0x98, 0xA1), 1.2));
  p.drawPolygon(end);
  // The back face's own panel shows through the end as a thin dark line.
  p.setPen(QPen(QColor(0x4A, 0x4D, 0x55), 2));
  p.drawLine(at(0, H - 6, D + 2), at(0, 4, 2 * D - 4));
  QPolygonF front;
  front << at(0, H, D) << at(W, H, D) << at(W, 0, 0) << at(0, 0, 0);
  slab(p, tableFace(), front, QPointF(-4, -1.5), 16, QColor(0xD0, 0xD3, 0xD9));
  // Ridge highlight.
  p.setPen(QPen(QColor(255, 255, 255, 200), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(at(6, H, D) + QPointF(0, 1), at(W - 6, H, D) + QPointF(0, 1));
  return img;
}

void barcode(QPainter& p, QRectF r, std::uint64_t seed) {
  Rng rng(seed);
  p.setPen(Qt::NoPen);
  p.setBrush(ink::black);
  double x = r.left();
  bool bar = true;
  while (x < r.right()) {
    const double w = 1.6 * (1 + rng.pick(3));
    if (bar) p.drawRect(QRectF(x, r.top(), std::min(w, r.right() - x), r.height()));
    x += w;
    bar = !bar;
  }
}

// The 2.66-inch shelf label: grey housing with a deeper lower lip, price tag in black and red.
QImage tagFace() {
  QImage img = blankImage(360, 210);
  QPainter p;
  beginPainter(p, img);
  const QRectF s = housing(p, img.size(), 18, QColor(0xF7, 0xF8, 0xFA), QColor(0xD9, 0xDC, 0xE1), {16, 16, 16, 34});
  p.setPen(Qt::NoPen);
  // Red "special" corner badge.
  QPainterPath badge;
  badge.addRoundedRect(QRectF(s.right() - 78, s.top() + 10, 68, 30), 6, 6);
  p.setBrush(ink::red);
  p.drawPath(badge);
  text(p, QRectF(s.right() - 78, s.top() + 10, 68, 30), QStringLiteral("特价"), cjkFont(19, QFont::Bold), ink::paper);
  text(p, QRectF(s.left() + 14, s.top() + 8, 220, 36), QStringLiteral("有机红富士苹果"), cjkFont(23, QFont::Bold),
       ink::black, Qt::AlignLeft | Qt::AlignVCenter);
  text(p, QRectF(s.left() + 14, s.top() + 42, 200, 22), QStringLiteral("产地：山东  规格：500g"), cjkFont(13),
       ink::black, Qt::AlignLeft | Qt::AlignVCenter);
  // Price right-aligned, the currency sign sitting on its baseline.
  const QFont price = cjkFont(50, QFont::Black), sign = cjkFont(26, QFont::Bold);
  const double baseline = s.top() + 118, priceRight = s.right() - 14;
  const double priceWidth = QFontMetricsF(price).horizontalAdvance(QStringLiteral("12.80"));
  const double signWidth = QFontMetricsF(sign).horizontalAdvance(QStringLiteral("¥"));
  p.setPen(ink::red);
  p.setFont(price);
  p.drawText(QPointF(priceRight - priceWidth, baseline), QStringLiteral("12.80"));
  p.setFont(sign);
  p.drawText(QPointF(priceRight - priceWidth - signWidth - 4, baseline), QStringLiteral("¥"));
  barcode(p, QRectF(s.left() + 14, s.bottom() - 46, 110, 30), 26);
  text(p, QRectF(s.left() + 14, s.bottom() - 16, 110, 14), QStringLiteral("6 901234 567892"), cjkFont(10), ink::black);
  p.setBrush(ink::black);
  p.drawRect(QRectF(s.left() + 14, s.top() + 68, 90, 2));
  gloss(p, s);
  // Status light and maker's notch in the lip.
  p.setBrush(QColor(0x4C, 0xC0, 0x6A));
  p.drawEllipse(QPointF(s.right() - 8, img.height() - 17), 3.5, 3.5);
  p.setBrush(QColor(0xC2, 0xC6, 0xCD));
  p.drawRoundedRect(QRectF(img.width() / 2.0 - 22, img.height() - 19, 44, 4), 2, 2);
  return img;
}

QImage tag() {
  QImage img = blankImage(kW, kH);
  QPainter p;
  beginPainter(p, img);
  softShadow(p, QPointF(232, 240), 190, 26, 80);
  // Shelf-edge clip behind the label.
  QPolygonF rail;
  rail << QPointF(78, 212) << QPointF(388, 212) << QPointF(380, 232) << QPointF(70, 232);
  QLinearGradient rg(0, 212, 0, 232);
  rg.setColorAt(0, QColor(0x9A, 0x9F, 0xA8));
  rg.setColorAt(1, QColor(0x6F, 0x74, 0x7D));
  p.setPen(Qt::NoPen);
  p.setBrush(rg);
  p.drawPolygon(rail);
  QPolygonF face;
  face << QPointF(56, 46) << QPointF(392, 58) << QPointF(386, 244) << QPointF(48, 228);
  slab(p, tagFace(), face, QPointF(7, 6), 18, QColor(0xC6, 0xCA, 0xD1));
  return img;
}

// The 4.0-inch seven-colour label: slim charcoal frame, a small poster in the panel's colours.
QImage re040Face() {
  QImage img = blankImage(400, 262);
  QPainter p;
  beginPainter(p, img);
  const QRectF s = housing(p, img.size(), 14, QColor(0x3A, 0x3D, 0x44), QColor(0x24, 0x26, 0x2B), {12, 12, 12, 22});
  p.save();
  p.setClipRect(s);
  p.setPen(Qt::NoPen);
  // Left half: blue sky, yellow sun with an orange ring, green hills.
  const QRectF art(s.left(), s.top(), s.width() * 0.52, s.height() * 0.78);
  p.setBrush(ink::blue);
  p.drawRect(art);
  p.setBrush(ink::orange);
  p.drawEllipse(QPointF(art.left() + art.width() * 0.68, art.top() + art.height() * 0.34), 30, 30);
  p.setBrush(ink::yellow);
  p.drawEllipse(QPointF(art.left() + art.width() * 0.68, art.top() + art.height() * 0.34), 22, 22);
  QPainterPath hills;
  hills.moveTo(art.bottomLeft());
  hills.lineTo(art.left(), art.top() + art.height() * 0.7);
  hills.quadTo(art.left() + art.width() * 0.3, art.top() + art.height() * 0.45, art.left() + art.width() * 0.6,
               art.top() + art.height() * 0.72);
  hills.quadTo(art.left() + art.width() * 0.82, art.top() + art.height() * 0.58, art.right(),
               art.top() + art.height() * 0.66);
  hills.lineTo(art.bottomRight());
  hills.closeSubpath();
  p.setBrush(ink::green);
  p.drawPath(hills);
  p.setBrush(ink::paper);
  for (int i = 0; i < 2; ++i) {
    const QPointF c(art.left() + 34 + i * 46, art.top() + 30 + i * 16);
    p.drawEllipse(c, 15, 9);
    p.drawEllipse(c + QPointF(12, -5), 12, 9);
    p.drawEllipse(c + QPointF(22, 1), 11, 7);
  }
  // Right half: title and offer.
  const QRectF right(art.right() + 10, s.top() + 10, s.right() - art.right() - 20, art.height() - 10);
  text(p, QRectF(right.left(), right.top(), right.width(), 52), QStringLiteral("夏日新品"),
       cjkFont(36, QFont::Bold, true), ink::black);
  text(p, QRectF(right.left(), right.top() + 52, right.width(), 30), QStringLiteral("清爽果饮  限时尝鲜"), cjkFont(16),
       ink::black);
  QPainterPath pill;
  pill.addRoundedRect(QRectF(right.left() + 12, right.top() + 96, right.width() - 24, 46), 23, 23);
  p.setBrush(ink::red);
  p.drawPath(pill);
  text(p, QRectF(right.left() + 12, right.top() + 96, right.width() - 24, 46), QStringLiteral("第二杯半价"),
       cjkFont(21, QFont::Bold), ink::paper);
  // Bottom: the seven panel colours as a strip.
  const QColor strip[] = {ink::black, ink::paper, ink::green, ink::blue, ink::red, ink::yellow, ink::orange};
  const double top = art.bottom(), w = s.width() / 7.0;
  for (int i = 0; i < 7; ++i) {
    p.setBrush(strip[i]);
    p.drawRect(QRectF(s.left() + i * w, top, w + 0.5, s.bottom() - top));
  }
  p.restore();
  gloss(p, s);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5C, 0x60, 0x68));
  p.drawEllipse(QPointF(img.width() / 2.0, img.height() - 11), 3, 3);
  return img;
}

QImage re040() {
  QImage img = blankImage(kW, kH);
  QPainter p;
  beginPainter(p, img);
  softShadow(p, QPointF(236, 262), 180, 22, 95);
  // Stand: a small clear acrylic foot with a back rest.
  QPolygonF rest;
  rest << QPointF(236, 200) << QPointF(262, 200) << QPointF(286, 258) << QPointF(254, 260);
  p.setPen(QPen(QColor(0x9A, 0xA6, 0xB4, 150), 1.2));
  p.setBrush(QColor(0xDC, 0xE6, 0xF0, 120));
  p.drawPolygon(rest);
  QPainterPath foot;
  foot.addRoundedRect(QRectF(150, 246, 170, 14), 5, 5);
  QLinearGradient fg(0, 246, 0, 260);
  fg.setColorAt(0, QColor(0xF4, 0xF8, 0xFC, 190));
  fg.setColorAt(1, QColor(0xB8, 0xC4, 0xD2, 170));
  p.setBrush(fg);
  p.drawPath(foot);
  QPolygonF face;
  face << QPointF(76, 40) << QPointF(380, 30) << QPointF(386, 236) << QPointF(70, 240);
  slab(p, re040Face(), face, QPointF(-6, -4), 14, QColor(0x30, 0x33, 0x39));
  // Clear lip of the foot in front of the panel.
  QPainterPath lip;
  lip.addRoundedRect(QRectF(160, 232, 150, 16), 4, 4);
  p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 200), 1.2));
  p.setBrush(QColor(0xD8, 0xE4, 0xF0, 110));
  p.drawPath(lip);
  return img;
}

// Blank pictures for the detail page's label previews: the housing around an empty panel whose
// screen is centred and takes 2/3 (4.0-inch) or 1/2 (2.66-inch) of the picture's height, so a face
// drawn over the picture at that share of its height covers the screen exactly.
QImage re040Blank() {
  QImage img = blankImage(840, 600);
  QPainter p;
  beginPainter(p, img);
  const QRectF s = housing(p, img.size(), 44, QColor(0x3A, 0x3D, 0x44), QColor(0x24, 0x26, 0x2B), {100, 100, 100, 100});
  gloss(p, s);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5C, 0x60, 0x68));
  p.drawEllipse(QPointF(img.width() / 2.0, s.bottom() + 50), 7, 7);
  return img;
}

QImage rd026Blank() {
  QImage img = blankImage(760, 600);
  QPainter p;
  beginPainter(p, img);
  const QRectF s = housing(p, img.size(), 48, QColor(0xF7, 0xF8, 0xFA), QColor(0xD9, 0xDC, 0xE1), {88, 150, 88, 150});
  gloss(p, s);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4C, 0xC0, 0x6A));
  p.drawEllipse(QPointF(s.right() - 10, s.bottom() + 60), 8, 8);
  p.setBrush(QColor(0xC2, 0xC6, 0xCD));
  p.drawRoundedRect(QRectF(img.width() / 2.0 - 60, s.bottom() + 56, 120, 9), 4.5, 4.5);
  return img;
}

// Wood for the table-card stand: long grain on its faces, end grain with rings on its caps.
QImage woodGrain(QSize size, QColor base, std::uint64_t seed, bool endGrain) {
  QImage img(size, QImage::Format_ARGB32);
  Rng rng(seed);
  const double phase = rng.range(0, 6.28);
  QList<double> rowNoise;
  for (int y = 0; y < size.height() + 16; ++y) rowNoise << rng.range(-1, 1);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      double v;
      if (endGrain) {
        const double dx = x - size.width() / 2.0, dy = y - size.height() * 1.6;
        const double r = std::sqrt(dx * dx + dy * dy);
        v = 0.5 + 0.5 * std::sin(r * 0.32 + 0.8 * std::sin(x * 0.03 + phase));
      } else {
        const double wobble = 5 * std::sin(x * 0.009 + phase) + 1.5 * std::sin(x * 0.037 + 2 * phase);
        const int row = std::clamp(int(y + wobble * 0.5) + 8, 0, int(rowNoise.size()) - 1);
        v = 0.5 + 0.3 * std::sin((y + wobble) * 0.55 + 2 * std::sin(x * 0.006 + phase)) +
            0.25 * std::sin((y + wobble * 0.6) * 0.13) + 0.2 * rowNoise[row];
      }
      const double fine = 0.5 + 0.5 * std::sin(x * 1.7 + y * 0.9 + phase);
      const double shade = 0.86 + 0.12 * v + 0.03 * fine;
      line[x] = qRgb(std::clamp(int(base.red() * shade), 0, 255), std::clamp(int(base.green() * shade), 0, 255),
                     std::clamp(int(base.blue() * shade), 0, 255));
    }
  }
  return img;
}

// Brushed aluminium for the card's narrow edges.
QImage brushedMetal(QSize size, std::uint64_t seed) {
  QImage img(size, QImage::Format_ARGB32);
  Rng rng(seed);
  QList<int> streaks;
  for (int x = 0; x < size.width(); ++x) streaks << rng.pick(18);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const int v = 196 + streaks[x] - 9 + int(6 * std::sin(y * 0.05 + x));
      line[x] = qRgb(v, v + 2, v + 6);
    }
  }
  return img;
}

}  // namespace

void drawDevices(AssetWriter& out) {
  const QString dir = QStringLiteral("images/device_type/");
  out.save(tableCard(), dir + "table.png");
  out.save(tag(), dir + "tag.png");
  out.save(re040(), dir + "re_040.png");
  out.save(re040Blank(), dir + "re_040_blank.png");
  out.save(rd026Blank(), dir + "rd_026_blank.png");
  const QString table = QStringLiteral("images/table_3d/");
  out.save(woodGrain(QSize(850, 180), QColor(0xB5, 0x83, 0x52), 74, false), table + "table_x.png");
  out.save(woodGrain(QSize(325, 95), QColor(0x9A, 0x6B, 0x40), 75, true), table + "table_c.png");
  out.save(brushedMetal(QSize(60, 555), 76), table + "table_h.png");
}
