// Full-card backgrounds (800 x 480, kept clear where the built-in templates put their text),
// the 640 x 400 label frame, the avatars and the picture-error placeholder.

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "draw_kit.h"

namespace {

// Paints fixed-size pictures with QPainter and hands them to an AssetWriter. Control starts in
// drawScenes at the end, which calls the picture functions in turn and saves what they return.
// Each of these works alone: it creates an image, opens a painter on it, and paints from the
// ground up, so later calls cover earlier ones. No state passes between pictures, and random
// placement uses a local generator with a constant seed. Within a picture, pen and brush carry
// over from step to step, so the order of the set calls matters.
const QString kBg = QStringLiteral("images/template/背景/");

// The gradient line runs between two corners of r, so colour a lies on the top (or left) edge and
// b on the opposite one whatever the size. fillRect takes its own brush and leaves the painter's
// pen and brush alone.
void fillGradient(QPainter& p, QRectF r, QColor a, QColor b, bool vertical = true) {
  QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  p.fillRect(r, g);
}

// Both loop bounds are inclusive: in background8 an area of 140 x 40 with step 14 gives 11 columns
// (470 to 610) and 3 rows (40, 54, 68). step must be above zero or the loops do not end. On return
// the pen is off and the brush is c.
void dotsGrid(QPainter& p, QRectF area, double step, double radius, QColor c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  for (double y = area.top(); y <= area.bottom(); y += step)
    for (double x = area.left(); x <= area.right(); x += step) p.drawEllipse(QPointF(x, y), radius, radius);
}

// Elegant: warm white, a double gold rule inset, corner quarter-rings.
QImage background1() {
  // The image is declared before the painter, so the painter is destroyed first and does not
  // outlive its device. The other functions keep this order.
  QImage img = blankImage(800, 480);
  QPainter p;
  beginPainter(p, img);
  fillGradient(p, img.rect(), QColor(0xFF, 0xFD, 0xF8), QColor(0xF6, 0xEF, 0xE2));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(pal::gold, 3));
  p.drawRect(QRectF(22, 22, 756, 436));
  p.setPen(QPen(pal::gold, 1));
  p.drawRect(QRectF(30, 30, 740, 420));
  for (int k = 0; k < 4; ++k) {
    const QPointF c(k % 2 ? 778 : 22, k < 2 ? 22 : 458);
    for (int r = 30; r <= 60; r += 15) {
      // Wider rings are fainter: radii 30, 45 and 60 get alpha 140, 110 and 80. A radius above 100
      // would make the alpha negative and the colour invalid.
      p.setPen(QPen(QColor(pal::gold.red(), pal::gold.green(), pal::gold.blue(), 200 - r * 2), 2));
      p.drawEllipse(c, r, r);
    }
  }
  p.setPen(Qt::NoPen);
  p.setBrush(pal::gold);
  p.drawPath(starPath({400, 30}, 9, 4, 4));
  p.drawPath(starPath({400, 450}, 9, 4, 4));
  return img;
}

// Business: light title band, deep navy lower panel with a gold seam and faint facets.
QImage background2() {
  QImage img = blankImage(800, 480);
  QPainter p;
  beginPainter(p, img);
  fillGradient(p, QRectF(0, 0, 800, 120), QColor(0xFA, 0xFB, 0xFD), QColor(0xE9, 0xED, 0xF3));
  fillGradient(p, QRectF(0, 120, 800, 360), QColor(0x22, 0x36, 0x5E), QColor(0x10, 0x1B, 0x33));
  p.setPen(Qt::NoPen);
  Rng rng(2);
  for (int i = 0; i < 9; ++i) {
    QPolygonF tri;
    // Facets start at x = 520 and step right by 34 up to 792, which leaves the left of the panel
    // plain. What passes the border is clipped by the image.
    const double x = 520 + i * 34, y = 120 + rng.range(0, 300);
    tri << QPointF(x, y) << QPointF(x + rng.range(60, 140), y + rng.range(20, 90)) << QPointF(x + rng.range(-30, 40), y + rng.range(90, 180));
    p.setBrush(QColor(255, 255, 255, 10 + rng.pick(14)));
    p.drawPolygon(tri);
  }
  QPolygonF seam;
  // Painted after the facets, the seam covers y 114 to 124 and so hides the join of the two fills
  // at y = 120.
  seam << QPointF(0, 114) << QPointF(800, 114) << QPointF(800, 124) << QPointF(0, 124);
  p.setBrush(pal::gold);
  p.drawPolygon(seam);
  p.setBrush(pal::red);
  p.drawRect(QRectF(0, 108, 180, 6));
  p.setPen(QPen(QColor(255, 255, 255, 70), 2));
  p.drawLine(QPointF(390, 200), QPointF(390, 340));
  p.setPen(QPen(QColor(pal::gold.red(), pal::gold.green(), pal::gold.blue(), 160), 2));
  p.drawLine(QPointF(60, 444), QPointF(740, 444));
  return img;
}

// Ceremonial: cream with red waved bands top and bottom and faint gold rays.
QImage background3() {
  QImage img = blankImage(800, 480);
  QPainter p;
  beginPainter(p, img);
  fillGradient(p, img.rect(), pal::cream, QColor(0xFB, 0xEB, 0xD0));
  QRadialGradient glow(QPointF(400, 200), 420);
  glow.setColorAt(0, QColor(255, 255, 255, 150));
  glow.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(img.rect(), glow);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 24; ++i) {
    // 24 steps of 15 degrees make a full turn. The length of 700 exceeds the distance from (400,
    // 200) to the farthest corner, about 488, so the outer ends of the rays stay out of sight.
    const double a = i * M_PI / 12;
    QPainterPath ray;
    ray.moveTo(400, 200);
    ray.lineTo(400 + 700 * std::cos(a - 0.03), 200 + 700 * std::sin(a - 0.03));
    ray.lineTo(400 + 700 * std::cos(a + 0.03), 200 + 700 * std::sin(a + 0.03));
    ray.closeSubpath();
    p.setBrush(QColor(pal::gold.red(), pal::gold.green(), pal::gold.blue(), 22));
    p.drawPath(ray);
  }
  // Expects the pen to be off on entry, or the fill would get an outline, and turns it off again
  // before returning, so the second call and the stars start the same way.
  auto band = [&](bool top) {
    QPainterPath wave;
    const double edge = top ? 0 : 480, depth = top ? 70 : 410;
    wave.moveTo(0, edge);
    wave.lineTo(0, depth);
    // A quadratic curve reaches half way to its control point, so the offset of 22 gives a bulge
    // of 11: the top band is 70 deep at the joints and 81 between them.
    for (int x = 0; x <= 800; x += 200)
      wave.quadTo(x + 100, depth + (top ? 22 : -22), x + 200, depth);
    wave.lineTo(800, edge);
    wave.closeSubpath();
    p.setBrush(pal::crimson);
    p.drawPath(wave);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal::gold, 3));
    p.translate(0, top ? 10 : -10);
    QPainterPath line;
    line.moveTo(0, depth);
    for (int x = 0; x <= 800; x += 200) line.quadTo(x + 100, depth + (top ? 22 : -22), x + 200, depth);
    p.drawPath(line);
    // Clears the whole transform and not just the shift above, so a transform set by a caller
    // would be lost as well.
    p.resetTransform();
    p.setPen(Qt::NoPen);
  };
  band(true);
  band(false);
  p.setBrush(pal::gold);
  // The centres run from 280 to 520, balanced about x = 400. The 280.0 avoids an int to double
  // narrowing, which braces do not allow for a value that is not constant.
  for (int i = 0; i < 5; ++i) p.drawPath(starPath({280.0 + i * 60, 34}, 11, 4.6, 5));
  return img;
}

// Festive: pale sky gradient, confetti and a ribbon banner across the top.
QImage background4() {
  QImage img = blankImage(800, 480);
  QPainter p;
  beginPainter(p, img);
  fillGradient(p, img.rect(), QColor(0xEE, 0xF6, 0xFF), QColor(0xFF, 0xFF, 0xFF));
  Rng rng(4);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 90; ++i) {
    const double x = rng.range(0, 800), y = rng.range(0, 480);
    // Pieces landing in the middle are dropped, not moved, so fewer than 90 may appear. A dropped
    // piece has already taken its x and y from the generator.
    if (x > 120 && x < 680 && y > 110 && y < 400) continue;
    QColor c = pal::at(rng.pick(12));
    c.setAlpha(200);
    p.setBrush(c);
    p.save();
    // Moving the origin first makes the piece turn about its own centre; save and restore keep the
    // turns from adding up.
    p.translate(x, y);
    p.rotate(rng.range(0, 180));
    if (i % 3 == 0) p.drawEllipse(QPointF(0, 0), 5, 5);
    else p.drawRoundedRect(QRectF(-7, -3, 14, 6), 2, 2);
    p.restore();
  }
  QPainterPath ribbon;
  ribbon.moveTo(140, 30);
  ribbon.quadTo(400, 70, 660, 30);
  ribbon.lineTo(660, 78);
  // Traced back from right to left so the outline does not cross itself. At x = 400 the edges sag
  // to y = 50 and y = 98, which keeps the height of 48 found at the ends.
  ribbon.quadTo(400, 118, 140, 78);
  ribbon.closeSubpath();
  p.setBrush(pal::red);
  p.drawPath(ribbon);
  for (int side = 0; side < 2; ++side) {
    QPolygonF tail;
    const double x = side ? 660 : 140, d = side ? 1 : -1;
    tail << QPointF(x, 44) << QPointF(x + d * 60, 40) << QPointF(x + d * 40, 66) << QPointF(x + d * 60, 92) << QPointF(x, 88);
    p.setBrush(pal::crimson);
    p.drawPolygon(tail);
  }
  return img;
}

// Job title: white to grey, a navy pennant on the left for the department, thin rules.
QImage background5() {
  QImage img = blankImage(800, 480);
  QPainter p;
  beginPainter(p, img);
  fillGradient(p, img.rect(), QColor(0xFF, 0xFF, 0xFF), QColor(0xEE, 0xF0, 0xF4));
  p.setPen(Qt::NoPen);
  QPolygonF pennant;
  pennant << QPointF(0, 262) << QPointF(340, 262) << QPointF(376, 320) << QPointF(340, 378) << QPointF(0, 378);
  QLinearGradient g(0, 262, 376, 378);
  g.setColorAt(0, pal::navy);
  g.setColorAt(1, QColor(0x2C, 0x4A, 0x80));
  p.setBrush(g);
  p.drawPolygon(pennant);
  p.setBrush(pal::red);
  QPolygonF tip;
  // Follows the slope of the pennant's point, shifted right by a gap of 12 and 14 wide: its inner
  // corner is at 376 + 12 = 388.
  tip << QPointF(352, 262) << QPointF(366, 262) << QPointF(402, 320) << QPointF(366, 378) << QPointF(352, 378) << QPointF(388, 320);
  p.drawPolygon(tip);
  p.setPen(QPen(pal::navy, 2));
  p.drawLine(QPointF(420, 300), QPointF(770, 300));
  p.setPen(QPen(pal::gold, 3));
  p.drawLine(QPointF(60, 470), QPointF(740, 470));
  p.setPen(QPen(QColor(0x1B, 0x2A, 0x4A, 60), 1));
  // Both ends move 18 pixels towards the corner (800, 0) per step, so the lines stay parallel at
  // 45 degrees and shrink from a span of 200 to 110.
  for (int i = 0; i < 6; ++i) p.drawLine(QPointF(600 + i * 18, 0), QPointF(800, 200 - i * 18));
  return img;
}

// Retro: kraft-paper tone with fine grain and a rounded double frame.
QImage background6() {
  QImage img = blankImage(800, 480);
  QPainter p;
  beginPainter(p, img);
  p.fillRect(img.rect(), QColor(0xE9, 0xD8, 0xB8));
  Rng rng(6);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 5000; ++i) {
    p.setBrush(QColor(0x6B, 0x4E, 0x2E, 8 + rng.pick(18)));
    p.drawEllipse(QPointF(rng.range(0, 800), rng.range(0, 480)), 0.9, 0.9);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x6B, 0x3E, 0x1E), 4));
  p.drawRoundedRect(QRectF(20, 20, 760, 440), 26, 26);
  p.setPen(QPen(QColor(0x6B, 0x3E, 0x1E), 1.5));
  p.drawRoundedRect(QRectF(32, 32, 736, 416), 18, 18);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x9C, 0x2A, 0x1E));
  // The marks sit 16 pixels inside the corners of the inner frame, for instance 48 - 32 at the top
  // left.
  for (int k = 0; k < 4; ++k) p.drawPath(polygonPath({k % 2 ? 752.0 : 48.0, k < 2 ? 48.0 : 432.0}, 8, 4));
  return img;
}

// Minimal: off-white with a charcoal hairline frame and small red corner marks.
QImage background7() {
  QImage img = blankImage(800, 480);
  QPainter p;
  beginPainter(p, img);
  fillGradient(p, img.rect(), QColor(0xFB, 0xFB, 0xF9), QColor(0xF2, 0xF2, 0xEF), false);
  p.setPen(QPen(QColor(0x33, 0x33, 0x36), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(26, 26, 748, 428));
  p.setPen(Qt::NoPen);
  p.setBrush(pal::red);
  const double s = 14;
  p.drawRect(QRectF(19, 19, s, s));
  // Centres the square on the frame's lower right corner: 800 - 19 - 14 = 767, and 767 + 7 = 774 =
  // 26 + 748. Changing s alone would move both squares off their corners.
  p.drawRect(QRectF(800 - 19 - s, 480 - 19 - s, s, s));
  p.setPen(QPen(QColor(0x33, 0x33, 0x36), 3));
  p.drawLine(QPointF(360, 360), QPointF(440, 360));
  return img;
}

// Fashion: diagonal ink band at the lower left, a red badge on the right for the second number.
QImage background8() {
  QImage img = blankImage(800, 480);
  QPainter p;
  beginPainter(p, img);
  fillGradient(p, img.rect(), QColor(0xFF, 0xFF, 0xFF), QColor(0xF3, 0xF1, 0xEE));
  p.setPen(Qt::NoPen);
  QPolygonF band;
  band << QPointF(0, 300) << QPointF(420, 480) << QPointF(0, 480);
  p.setBrush(pal::ink);
  p.drawPolygon(band);
  QPolygonF stripe;
  stripe << QPointF(0, 262) << QPointF(500, 480) << QPointF(470, 480) << QPointF(0, 282);
  p.setBrush(pal::red);
  p.drawPolygon(stripe);
  dotsGrid(p, QRectF(470, 40, 140, 40), 14, 2.2, QColor(0x22, 0x22, 0x26, 90));
  p.setBrush(pal::red);
  p.drawEllipse(QPointF(691, 168), 58, 58);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(pal::ink, 2));
  // The brush is off so the disc is not painted over; radius 68 against 58 leaves a ring of ground
  // between them.
  p.drawEllipse(QPointF(691, 168), 68, 68);
  p.drawLine(QPointF(211, 170), QPointF(597, 170));
  p.setPen(QPen(pal::red, 4));
  p.drawLine(QPointF(530, 320), QPointF(530, 456));
  return img;
}

// The 640 x 400 label: a frame of the seven panel colours around a white centre.
QImage labelFrame() {
  QImage img = blankImage(640, 400, Qt::white);
  QPainter p;
  beginPainter(p, img);
  const QColor bands[] = {QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0xA5, 0x00), QColor(0xFF, 0xFF, 0x00),
                          QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x00, 0xFF)};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 5; ++i) {
    p.setBrush(bands[i]);
    p.drawRect(QRectF(i * 128, 0, 128, 18));
    // The lower strip runs the colours backwards, so red is at the top left and the bottom right.
    // Five bands of 128 fill the width of 640.
    p.setBrush(bands[4 - i]);
    p.drawRect(QRectF(i * 128, 382, 128, 18));
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 3));
  p.drawRoundedRect(QRectF(24, 34, 592, 332), 18, 18);
  p.setPen(Qt::NoPen);
  for (int k = 0; k < 4; ++k) {
    p.setBrush(bands[k]);
    p.drawPath(starPath({k % 2 ? 580.0 : 60.0, k < 2 ? 70.0 : 330.0}, 18, 8, 5));
  }
  p.setBrush(QColor(0x00, 0x00, 0xFF));
  p.drawRoundedRect(QRectF(236, 100, 168, 4), 2, 2);
  return img;
}

// A person on a coloured ground; the avatar block clips it to a circle.
QImage avatar(int i) {
  // i indexes grounds and suits without a check, so it must be 0 to 6. Both arrays have to grow
  // together with the loop in drawScenes.
  const QColor grounds[] = {QColor(0xCF, 0xE3, 0xFA), QColor(0xFC, 0xDD, 0xD6), QColor(0xD9, 0xF0, 0xE3),
                            QColor(0xFF, 0xEC, 0xC2), QColor(0xE6, 0xDD, 0xF7), QColor(0xD4, 0xEE, 0xF2),
                            QColor(0xF1, 0xE4, 0xD8)};
  const QColor suits[] = {pal::navy, pal::crimson, pal::teal, pal::orange, pal::purple, pal::blue, QColor(0x5D, 0x40, 0x37)};
  const QColor skin(0xF6, 0xD2, 0xB6), hair(0x3A, 0x2A, 0x22);
  QImage img = blankImage(256, 256, grounds[i]);
  QPainter p;
  beginPainter(p, img);
  p.setPen(Qt::NoPen);
  QRadialGradient shine(QPointF(90, 60), 200);
  shine.setColorAt(0, QColor(255, 255, 255, 90));
  shine.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(img.rect(), shine);
  // Shoulders
  QPainterPath body;
  body.moveTo(36, 256);
  body.cubicTo(36, 186, 80, 170, 128, 170);
  body.cubicTo(176, 170, 220, 186, 220, 256);
  body.closeSubpath();
  p.setBrush(suits[i]);
  p.drawPath(body);
  // Collar and tie or scarf
  QPolygonF collar;
  collar << QPointF(104, 172) << QPointF(128, 206) << QPointF(152, 172);
  p.setBrush(Qt::white);
  p.drawPolygon(collar);
  if (i % 2 == 0) {
    QPolygonF tie;
    tie << QPointF(122, 190) << QPointF(134, 190) << QPointF(140, 236) << QPointF(128, 250) << QPointF(116, 236);
    p.setBrush(i == 0 ? pal::red : pal::gold);
    p.drawPolygon(tie);
  }
  // Neck and head
  p.setBrush(skin.darker(108));
  p.drawRect(QRectF(114, 140, 28, 36));
  p.setBrush(skin);
  p.drawEllipse(QPointF(128, 110), 44, 50);
  // Hair styles
  p.setBrush(hair);
  QPainterPath h;
  // Four hair shapes serve seven people, so 4, 5 and 6 share those of 0, 1 and 2 and are told
  // apart by their colours.
  switch (i % 4) {
    case 0:
      h.moveTo(84, 104); h.cubicTo(84, 52, 172, 52, 172, 104); h.cubicTo(160, 80, 110, 78, 84, 104);
      break;
    case 1:
      h.moveTo(80, 150); h.cubicTo(60, 40, 196, 40, 176, 150); h.cubicTo(176, 100, 160, 76, 128, 76);
      h.cubicTo(96, 76, 80, 100, 80, 150);
      break;
    case 2:
      h.moveTo(84, 100); h.cubicTo(90, 56, 166, 56, 172, 100); h.lineTo(150, 84); h.lineTo(120, 90); h.closeSubpath();
      break;
    default:
      h.addEllipse(QPointF(128, 56), 24, 20);
      h.moveTo(84, 108); h.cubicTo(80, 62, 176, 62, 172, 108); h.cubicTo(150, 84, 106, 84, 84, 108);
      break;
  }
  p.drawPath(h);
  // Face
  p.setBrush(QColor(0x33, 0x26, 0x20));
  p.drawEllipse(QPointF(112, 114), 4, 5);
  p.drawEllipse(QPointF(144, 114), 4, 5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xB5, 0x5A, 0x4A), 3, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so this
  // runs from 200 to 340 degrees along the bottom of the box: a smile.
  p.drawArc(QRectF(114, 118, 28, 20), 200 * 16, 140 * 16);
  if (i == 3 || i == 6) {
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 3));
    p.drawEllipse(QPointF(112, 114), 13, 11);
    p.drawEllipse(QPointF(144, 114), 13, 11);
    // The bridge joins the lens edges at 112 + 13 = 125 and 144 - 13 = 131.
    p.drawLine(QPointF(125, 114), QPointF(131, 114));
  }
  return img;
}

// Shown where a picture cannot be loaded: a muted picture sign with a torn corner.
QImage errorImage() {
  QImage img = blankImage(320, 240, QColor(0xF2, 0xF3, 0xF5));
  QPainter p;
  beginPainter(p, img);
  const QColor grey(0xB4, 0xB9, 0xC2);
  p.setPen(QPen(grey, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath frame;
  // The path stays open from (180, 64) round to (220, 104), which leaves the upper right corner
  // missing. The brush must be off here, since a fill would treat the path as closed.
  frame.moveTo(180, 64);
  frame.lineTo(100, 64);
  frame.lineTo(100, 176);
  frame.lineTo(220, 176);
  frame.lineTo(220, 104);
  p.drawPath(frame);
  p.drawLine(QPointF(192, 66), QPointF(218, 92));
  p.setBrush(grey);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(136, 98), 12, 12);
  QPolygonF hills;
  hills << QPointF(106, 170) << QPointF(146, 126) << QPointF(168, 148) << QPointF(186, 132) << QPointF(214, 170);
  p.drawPolygon(hills);
  return img;
}

}  // namespace

void drawScenes(AssetWriter& out) {
  out.save(background1(), kBg + "1.jpg");
  out.save(background2(), kBg + "2.bmp");
  out.save(background3(), kBg + "3.jpg");
  out.save(background4(), kBg + "4.png");
  out.save(background5(), kBg + "5.png");
  out.save(background6(), kBg + "6.jpg");
  out.save(background7(), kBg + "7.jpg");
  out.save(background8(), kBg + "8.jpg");
  out.save(labelFrame(), QStringLiteral("images/template/640x400.png"));
  // avatar counts from 0 but the files from 1, so avatar(0) becomes 1.png and avatar(6) becomes
  // 7.png.
  for (int i = 0; i < 7; ++i) out.save(avatar(i), QStringLiteral("images/avatar/%1.png").arg(i + 1));
  out.save(errorImage(), QStringLiteral("images/error_image.png"));
}
