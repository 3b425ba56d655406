// The six sticker tabs of the material chooser. Every tab is a family of drawings varied by index
// and a seeded random source; file names are dated like the rest of the picture set.

#include <QDateTime>
#include <QFontMetricsF>
#include <cmath>

#include "draw_kit.h"

namespace {

// Fills the sticker folders from one table. drawStickers walks the rows, gives each row its own
// random source, calls the row's draw function for index 0 up to the count and saves the result,
// mostly under a name from datedName. The draw functions share one signature: the index picks kind
// and colour, and the random source adds tilt and wobble. That source is carried from one index to
// the next, so an extra or missing random call in one drawing changes later ones of the same tab,
// but not those of other tabs.
QString datedName(QDateTime base, int i) {
  // One second per index keeps the names apart and in order: 14:18:30 with i = 23 gives
  // image_20240927141853.png. As the format has no AM/PM mark, hh counts in 24 hours.
  return QStringLiteral("image_") + base.addSecs(i).toString(QStringLiteral("yyyyMMddhhmmss")) + ".png";
}

// The day is fixed, so table rows give just a time. Long rows roll over the minute: 52 names from
// 14:18:30 end at 14:19:21.
QDateTime at(int h, int m, int s) { return QDateTime(QDate(2024, 9, 27), QTime(h, m, s)); }

// 形状笔刷: painted shapes. Index 0 is kept for the named black ring.
QImage shapeBrush(int i, Rng& rng) {
  QImage img = blankImage(240, 240);
  QPainter p;
  beginPainter(p, img);
  const QPointF c(120, 120);
  const QColor col = i == 0 ? QColor(Qt::black) : (i % 3 == 0 ? QColor(Qt::black) : pal::at(i));
  QPainterPath shape;
  // Eleven shapes, so i and i + 11 share one. Case 6 also draws from rng, which moves the source
  // on for the indices after it.
  switch (i % 11) {
    case 0: shape.addEllipse(c, 96, 96); break;
    case 1: shape = starPath(c, 104, 46, 5); break;
    case 2: shape.addRoundedRect(QRectF(28, 28, 184, 184), 26, 26); break;
    case 3: shape = heartPath({120, 132}, 128); break;
    case 4: shape = polygonPath(c, 100, 6); break;
    case 5: shape = polygonPath({120, 132}, 104, 3); break;
    case 6: shape = blobPath(c, 92, rng, 8, 0.16); break;
    case 7: shape.addEllipse(QRectF(16, 60, 208, 120)); break;
    case 8: shape = starPath(c, 104, 72, 12); break;
    case 9: shape = polygonPath(c, 100, 4, M_PI / 4); break;
    default: shape = starPath(c, 100, 28, 4); break;
  }
  // With 22 indices, 0 to 10 come out as brushed outlines and 11 to 21 as filled shapes. For
  // example 14 / 11 = 1 is odd and 14 % 11 = 3, which gives a filled heart.
  const bool outline = i == 0 || (i / 11) % 2 == 0;
  if (outline) brushStroke(p, shape, col, i == 0 ? 20 : 14, rng, 9);
  else brushFill(p, shape, col, rng, 6);
  return img;
}

// 便签贴纸: notes, tags, pins and badges.
QImage stickyNote(int i, Rng& rng) {
  QImage img = blankImage(240, 240);
  QPainter p;
  beginPainter(p, img);
  const QColor paper[] = {QColor(0xFF, 0xE8, 0x7C), QColor(0xFF, 0xC2, 0xCF), QColor(0xB8, 0xE6, 0xC8),
                          QColor(0xB9, 0xDB, 0xFF), QColor(0xFF, 0xD1, 0xA1), QColor(0xDD, 0xCC, 0xFA)};
  const QColor base = paper[i % 6];
  // Colour changes fastest: six colours of one kind, then the next kind. i = 23 gives colour 5 and
  // kind 3, while 48 to 51 give clipboards in four colours.
  const int kind = (i / 6) % 9;
  p.setPen(Qt::NoPen);
  // Call this before filling the body, which has to cover it. save and restore undo the offset and
  // the brush, but a tilt that is already set still applies, so the shadow turns with the note.
  auto shadow = [&](const QPainterPath& path) {
    p.save();
    p.translate(4, 6);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawPath(path);
    p.restore();
  };
  // Spaces n lines evenly inside r and cuts the last by 35 percent, like the end of a paragraph: a
  // height of 110 with n = 4 gives steps of 22. It leaves the pen off, as the filled shapes drawn
  // after it expect.
  auto lines = [&](QRectF r, int n) {
    p.setPen(QPen(base.darker(130), 3, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < n; ++k) {
      const double y = r.top() + (k + 1) * r.height() / (n + 1);
      p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (k == n - 1 ? r.width() * 0.35 : 0), y));
    }
    p.setPen(Qt::NoPen);
  };
  switch (kind) {
    case 0: {  // square note with a folded corner
      QPainterPath note;
      note.moveTo(30, 30); note.lineTo(210, 30); note.lineTo(210, 170); note.lineTo(170, 210); note.lineTo(30, 210);
      note.closeSubpath();
      // Points go through these calls from last to first: the centre moves to the origin, turns
      // and moves back. The note therefore tilts about (120, 120) and not about the image corner.
      p.save(); p.translate(120, 120); p.rotate(rng.range(-6, 6)); p.translate(-120, -120);
      shadow(note);
      p.setBrush(base); p.drawPath(note);
      QPolygonF fold; fold << QPointF(210, 170) << QPointF(170, 170) << QPointF(170, 210);
      p.setBrush(base.darker(118)); p.drawPolygon(fold);
      lines(QRectF(54, 60, 130, 110), 4);
      p.restore();
      break;
    }
    case 1: {  // note held by tape
      QPainterPath note; note.addRect(QRectF(36, 46, 168, 164));
      shadow(note);
      p.setBrush(base); p.drawPath(note);
      lines(QRectF(58, 80, 124, 110), 4);
      p.save(); p.translate(120, 46); p.rotate(rng.range(-12, 12));
      p.setBrush(QColor(255, 255, 255, 170)); p.drawRect(QRectF(-44, -14, 88, 28));
      p.restore();
      break;
    }
    case 2: {  // pinned note
      QPainterPath note; note.addRoundedRect(QRectF(34, 40, 172, 172), 8, 8);
      shadow(note);
      p.setBrush(base); p.drawPath(note);
      lines(QRectF(56, 80, 128, 110), 3);
      p.setBrush(pal::red); p.drawEllipse(QPointF(120, 46), 14, 14);
      p.setBrush(QColor(255, 255, 255, 150)); p.drawEllipse(QPointF(115, 41), 4, 4);
      break;
    }
    case 3: {  // speech bubble
      QPainterPath b; b.addRoundedRect(QRectF(20, 36, 200, 140), 36, 36);
      QPainterPath tail; tail.moveTo(70, 170); tail.lineTo(52, 214); tail.lineTo(110, 172); tail.closeSubpath();
      // Merges the overlap near y 170 to 176. As two subpaths under the default odd-even fill,
      // that strip would be a hole in both the shadow and the bubble.
      b = b.united(tail);
      shadow(b);
      p.setBrush(base); p.drawPath(b);
      p.setBrush(base.darker(140));
      for (int k = 0; k < 3; ++k) p.drawEllipse(QPointF(80 + k * 40, 106), 10, 10);
      break;
    }
    case 4: {  // luggage tag
      QPainterPath t;
      t.moveTo(70, 40); t.lineTo(210, 40); t.lineTo(210, 200); t.lineTo(70, 200); t.lineTo(24, 120); t.closeSubpath();
      QPainterPath hole; hole.addEllipse(QPointF(66, 120), 11, 11);
      // The hole is cut from the path itself, so shadow and body both have it and the picture
      // stays clear where the two openings overlap.
      t = t.subtracted(hole);
      shadow(t);
      p.setBrush(base); p.drawPath(t);
      lines(QRectF(96, 70, 96, 100), 3);
      break;
    }
    case 5: {  // round badge with a star
      QPainterPath r = starPath({120, 120}, 104, 92, 20);
      shadow(r);
      p.setBrush(base); p.drawPath(r);
      p.setBrush(Qt::white); p.drawEllipse(QPointF(120, 120), 70, 70);
      p.setBrush(base.darker(150)); p.drawPath(starPath({120, 120}, 44, 18, 5));
      break;
    }
    case 6: {  // calendar leaf
      QPainterPath c; c.addRoundedRect(QRectF(36, 44, 168, 160), 16, 16);
      shadow(c);
      p.setBrush(Qt::white); p.drawPath(c);
      p.setBrush(i % 2 ? pal::red : pal::blue);
      // The plain rectangle squares off the header's lower corners. simplified() joins the two
      // parts, whose overlap an odd-even fill would otherwise leave empty.
      QPainterPath head; head.addRoundedRect(QRectF(36, 44, 168, 52), 16, 16); head.addRect(QRectF(36, 70, 168, 26));
      p.drawPath(head.simplified());
      p.setBrush(QColor(0x55, 0x55, 0x5A));
      p.drawRoundedRect(QRectF(72, 30, 12, 34), 6, 6);
      p.drawRoundedRect(QRectF(156, 30, 12, 34), 6, 6);
      p.setBrush(base.darker(125));
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) p.drawRoundedRect(QRectF(58 + k * 34, 112 + r * 28, 22, 18), 4, 4);
      break;
    }
    case 7: {  // ticket stub
      QPainterPath t; t.addRoundedRect(QRectF(16, 64, 208, 112), 12, 12);
      QPainterPath bite; bite.addEllipse(QPointF(16, 120), 18, 18); bite.addEllipse(QPointF(224, 120), 18, 18);
      t = t.subtracted(bite);
      shadow(t);
      p.setBrush(base); p.drawPath(t);
      p.setPen(QPen(base.darker(140), 3, Qt::DashLine));
      p.drawLine(QPointF(160, 74), QPointF(160, 166));
      p.setPen(Qt::NoPen);
      lines(QRectF(44, 86, 96, 70), 2);
      break;
    }
    default: {  // clipboard
      QPainterPath b; b.addRoundedRect(QRectF(40, 40, 160, 184), 14, 14);
      shadow(b);
      p.setBrush(QColor(0xB0, 0x83, 0x55)); p.drawPath(b);
      p.setBrush(Qt::white); p.drawRect(QRectF(54, 62, 132, 148));
      p.setBrush(QColor(0x7A, 0x7E, 0x86)); p.drawRoundedRect(QRectF(84, 30, 72, 30), 8, 8);
      lines(QRectF(70, 80, 100, 120), 5);
      break;
    }
  }
  return img;
}

// The note beside the business template's title: a meeting badge (a speech pair over a board).
QImage meetingBadge() {
  QImage img = blankImage(240, 240);
  QPainter p;
  beginPainter(p, img);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawEllipse(QPointF(124, 126), 104, 104);
  p.setBrush(pal::gold);
  p.drawEllipse(QPointF(120, 120), 104, 104);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(120, 120), 88, 88);
  p.setBrush(pal::navy);
  p.drawRoundedRect(QRectF(66, 64, 108, 70), 8, 8);
  p.setBrush(pal::gold);
  p.drawRect(QRectF(80, 82, 52, 6));
  p.drawRect(QRectF(80, 98, 80, 6));
  p.drawRect(QRectF(80, 114, 36, 6));
  p.setBrush(pal::navy);
  p.drawEllipse(QPointF(88, 156), 12, 12);
  p.drawEllipse(QPointF(152, 156), 12, 12);
  // In sixteenths of a degree, 0 to 180 * 16 is the upper half of the box. The box starts at y =
  // 168, just where the head above ends: 156 + 12.
  p.drawPie(QRectF(68, 168, 40, 40), 0, 180 * 16);
  p.drawPie(QRectF(132, 168, 40, 40), 0, 180 * 16);
  // The middle figure comes last because its shoulders, x 96 to 144, overlap those of the others,
  // which end at 108 and start at 132.
  p.setBrush(pal::red);
  p.drawEllipse(QPointF(120, 160), 14, 14);
  p.drawPie(QRectF(96, 174, 48, 44), 0, 180 * 16);
  return img;
}

// 装饰元素: sparkles, laurels, flourishes, corner ornaments, confetti, flowers, bows.
QImage decoration(int i, Rng& rng) {
  QImage img = blankImage(240, 240);
  QPainter p;
  beginPainter(p, img);
  const QColor col = pal::at(i * 5 + 2);
  p.setPen(Qt::NoPen);
  switch (i % 7) {
    case 0: {  // sparkle cluster
      p.setBrush(col);
      p.drawPath(starPath({110, 120}, 80, 14, 4));
      p.setBrush(col.lighter(120));
      p.drawPath(starPath({186, 56}, 30, 6, 4));
      p.drawPath(starPath({190, 186}, 22, 5, 4));
      break;
    }
    case 1: {  // laurel branch
      p.setPen(QPen(pal::gold.darker(110), 5, Qt::SolidLine, Qt::RoundCap));
      QPainterPath stem; stem.moveTo(60, 220); stem.quadTo(20, 120, 110, 24);
      p.drawPath(stem);
      p.setPen(Qt::NoPen);
      p.setBrush(i % 2 ? pal::gold : pal::green);
      for (int k = 0; k < 8; ++k) {
        const double t = 0.1 + k * 0.11;
        const QPointF pt = stem.pointAtPercent(t);
        const double a = stem.angleAtPercent(t);
        for (int s = -1; s <= 1; s += 2) {
          // angleAtPercent counts counter-clockwise while rotate turns clockwise, hence the minus.
          // The leaves lean 40 degrees to either side, and they begin on the stem because the
          // ellipse box starts at x = 0.
          p.save(); p.translate(pt); p.rotate(-a + s * 40);
          p.drawEllipse(QRectF(0, -7, 34, 14));
          p.restore();
        }
      }
      break;
    }
    case 2: {  // flourish swirl
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(col, 6, Qt::SolidLine, Qt::RoundCap));
      QPainterPath s; s.moveTo(20, 130);
      s.cubicTo(60, 40, 110, 200, 150, 110); s.cubicTo(170, 70, 220, 80, 210, 120); s.cubicTo(200, 150, 170, 140, 176, 120);
      p.drawPath(s);
      p.setPen(Qt::NoPen); p.setBrush(col);
      p.drawEllipse(QPointF(20, 130), 8, 8);
      break;
    }
    case 3: {  // corner ornament
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(col, 5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(20, 20), QPointF(220, 20));
      p.drawLine(QPointF(20, 20), QPointF(20, 220));
      p.setPen(QPen(col, 2));
      p.drawLine(QPointF(34, 34), QPointF(180, 34));
      p.drawLine(QPointF(34, 34), QPointF(34, 180));
      // Starts at 90 degrees and runs another 90, the upper left quarter of the box, so it touches
      // the two thin lines at (79, 34) and (34, 79).
      p.drawArc(QRectF(34, 34, 90, 90), 90 * 16, 90 * 16);
      p.setPen(Qt::NoPen); p.setBrush(col);
      p.drawPath(polygonPath({20, 20}, 14, 4));
      break;
    }
    case 4: {  // confetti burst
      for (int k = 0; k < 26; ++k) {
        const double a = rng.range(0, 2 * M_PI), r = rng.range(20, 100);
        p.save(); p.translate(120 + r * std::cos(a), 120 + r * std::sin(a)); p.rotate(rng.range(0, 180));
        p.setBrush(pal::at(rng.pick(12)));
        if (k % 2) p.drawRoundedRect(QRectF(-9, -4, 18, 8), 2, 2); else p.drawEllipse(QPointF(0, 0), 6, 6);
        p.restore();
      }
      break;
    }
    case 5: {  // flower
      p.setBrush(col.lighter(130));
      for (int k = 0; k < 6; ++k) {
        // The i * 7 term gives each flower its own tilt: index 5 starts at 35 degrees and index 12
        // at 84, which with petals 60 apart looks like 24.
        p.save(); p.translate(120, 120); p.rotate(k * 60 + i * 7);
        p.drawEllipse(QRectF(-24, -96, 48, 84));
        p.restore();
      }
      p.setBrush(pal::yellow); p.drawEllipse(QPointF(120, 120), 26, 26);
      break;
    }
    default: {  // bow
      p.setBrush(col);
      QPainterPath l; l.moveTo(120, 120); l.cubicTo(60, 40, 20, 110, 40, 150); l.cubicTo(60, 180, 100, 150, 120, 120);
      QPainterPath r; r.moveTo(120, 120); r.cubicTo(180, 40, 220, 110, 200, 150); r.cubicTo(180, 180, 140, 150, 120, 120);
      p.drawPath(l); p.drawPath(r);
      QPolygonF tails; tails << QPointF(112, 128) << QPointF(84, 220) << QPointF(104, 210) << QPointF(120, 130)
                             << QPointF(136, 210) << QPointF(156, 220) << QPointF(128, 128);
      p.setBrush(col.darker(120)); p.drawPolygon(tails);
      // Drawn last, the knot hides the point where the loops and tails meet.
      p.drawEllipse(QPointF(120, 122), 16, 16);
      break;
    }
  }
  return img;
}

// 箭头线条: arrows, dividers, waves and dashes.
QImage arrowLine(int i, Rng& rng) {
  QImage img = blankImage(400, 120);
  QPainter p;
  beginPainter(p, img);
  // The (i / 8) * 5 term moves the colour on when the kinds repeat: index 1 asks for entry 3,
  // index 9 for 27 + 5 = 32.
  const QColor col = i == 0 ? QColor(pal::ink) : pal::at(i * 3 + (i / 8) * 5);
  p.setPen(Qt::NoPen);
  switch (i % 8) {
    case 0: p.setBrush(col); p.drawPath(arrowPath({20, 60}, {380, 60}, 16, 44)); break;
    case 1: {
      p.setBrush(col);
      QPainterPath a = arrowPath({30, 60}, {370, 60}, 10, 34);
      a = a.united(arrowPath({370, 60}, {30, 60}, 10, 34));
      p.drawPath(a);
      break;
    }
    case 2: {
      QPainterPath s; s.moveTo(20, 90); s.cubicTo(120, 10, 260, 110, 350, 40);
      brushStroke(p, s, col, 10, rng, 5);
      p.setBrush(col); p.drawPath(arrowPath({330, 54}, {372, 28}, 4, 26));
      break;
    }
    case 3: {
      p.setPen(QPen(col, 8, Qt::DashLine, Qt::RoundCap));
      p.drawLine(QPointF(20, 60), QPointF(340, 60));
      p.setPen(Qt::NoPen); p.setBrush(col);
      p.drawPath(arrowPath({330, 60}, {384, 60}, 8, 40));
      break;
    }
    case 4: {
      QPainterPath w; w.moveTo(10, 60);
      for (int x = 10; x < 390; x += 40) w.quadTo(x + 20, i % 2 ? 20 : 100, x + 40, 60);
      p.setBrush(Qt::NoBrush); p.setPen(QPen(col, 6, Qt::SolidLine, Qt::RoundCap)); p.drawPath(w);
      break;
    }
    case 5: {
      p.setPen(QPen(col, 3)); p.drawLine(QPointF(20, 50), QPointF(380, 50));
      p.setPen(QPen(col, 1.5)); p.drawLine(QPointF(40, 64), QPointF(360, 64));
      p.setPen(Qt::NoPen); p.setBrush(col); p.drawPath(polygonPath({200, 50}, 12, 4));
      break;
    }
    case 6: {
      p.setBrush(col);
      for (int k = 0; k < 3; ++k) {
        QPolygonF chev; const double x = 80 + k * 90;
        // The arms are 40 wide and the spacing is 90, so a gap of 50 stays between one chevron and
        // the next.
        chev << QPointF(x, 20) << QPointF(x + 40, 20) << QPointF(x + 90, 60) << QPointF(x + 40, 100) << QPointF(x, 100) << QPointF(x + 50, 60);
        p.drawPolygon(chev);
      }
      break;
    }
    default: {
      p.setBrush(col);
      // x % 48 is 20 for every second dot (20, 68, 116), which makes those the large ones; the
      // dots between them give 44.
      for (int x = 20; x <= 380; x += 24) p.drawEllipse(QPointF(x, 60), x % 48 == 20 ? 7 : 4, x % 48 == 20 ? 7 : 4);
      break;
    }
  }
  return img;
}

// 图片容器: frames with a transparent window.
QImage container(int i, Rng& rng) {
  QImage img = blankImage(300, 300);
  QPainter p;
  beginPainter(p, img);
  const QColor col = pal::at(i * 7 + 1);
  QPainterPath outer, inner;
  switch (i % 6) {
    case 0: outer.addRoundedRect(QRectF(10, 10, 280, 280), 30, 30); inner.addRoundedRect(QRectF(30, 30, 240, 240), 18, 18); break;
    case 1: outer.addEllipse(QPointF(150, 150), 140, 140); inner.addEllipse(QPointF(150, 150), 118, 118); break;
    case 2: outer.addRect(QRectF(20, 10, 260, 280)); inner.addRect(QRectF(36, 26, 228, 200)); break;  // instant photo
    case 3: outer = polygonPath({150, 150}, 142, 6); inner = polygonPath({150, 150}, 118, 6); break;
    case 4: outer = heartPath({150, 166}, 290); inner = heartPath({150, 164}, 236); break;
    default: outer = starPath({150, 156}, 146, 118, 12); inner.addEllipse(QPointF(150, 156), 96, 96); break;
  }
  p.setPen(Qt::NoPen);
  // The shadow leaves out the inner path too. Filling the whole outer shape would put grey across
  // the window; this way just the offset shows a little inside it.
  p.save(); p.translate(4, 6); p.setBrush(QColor(0, 0, 0, 40)); p.drawPath(outer.subtracted(inner)); p.restore();
  p.setBrush(i % 6 == 2 ? QColor(Qt::white) : col);
  p.drawPath(outer.subtracted(inner));
  if (i % 6 == 2) {
    p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 2)); p.setBrush(Qt::NoBrush); p.drawPath(outer);
  } else {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2, Qt::DotLine));
    p.drawPath(inner);
  }
  if (i >= 6) {  // the second round gets small corner accents
    p.setPen(Qt::NoPen); p.setBrush(pal::gold);
    // Values in braces are evaluated left to right, so x takes the first random number and y the
    // second. Indices below 6 take none.
    p.drawPath(starPath({rng.range(40, 70), rng.range(40, 70)}, 18, 7, 5));
  }
  return img;
}

// 手写文字: short lettering for cards, slanted and outlined like marker writing.
QImage lettering(int i, Rng& rng) {
  static const char* words[] = {"欢迎", "谢谢", "会议", "签到", "嘉宾", "主持人", "Welcome", "Thank you", "VIP",
                                "加油", "新年快乐", "开幕式", "颁奖", "合影", "茶歇", "发言人", "Hello", "祝贺"};
  const QString word = QString::fromUtf8(words[i % 18]);
  QImage img = blankImage(400, 160);
  QPainter p;
  beginPainter(p, img);
  QFont f = cjkFont(96, i % 3 == 0 ? QFont::Black : QFont::Bold, i % 2 == 1, false);
  QFontMetricsF fm(f);
  // Shrinks words wider than 360 pixels and never enlarges: an advance of 480 gives 0.75 and so a
  // font of 72 pixels.
  double scale = std::min(1.0, 360.0 / fm.horizontalAdvance(word));
  f.setPixelSize(int(96 * scale));
  fm = QFontMetricsF(f);
  QPainterPath text;
  text.addText(0, 0, f, word);
  const QRectF b = text.boundingRect();
  // Each call is applied to the points before those already made. The text is first centred on the
  // origin by its bounding box, then rotated, slanted and moved to the image centre (200, 80), so
  // neither turn nor slant shifts it away.
  QTransform t;
  t.translate(200, 80);
  // y grows downwards, so the negative factor pushes the upper parts right: a point 50 above the
  // centre moves 9 pixels, a forward slant.
  t.shear(-0.18, 0);
  t.rotate(rng.range(-5, 5));
  t.translate(-b.center().x(), -b.center().y());
  text = t.map(text);
  const QColor col = i % 3 == 0 ? pal::red : (i % 3 == 1 ? pal::ink : pal::blue);
  // Half of the 14 pixel pen falls outside the letters. Painted first, it stays visible as a white
  // rim of about 5.5 pixels, since the coloured outline drawn over it reaches out 1.5.
  p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(text);
  p.setPen(QPen(col.darker(130), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(col);
  p.drawPath(text);
  p.setPen(QPen(col, 5, Qt::SolidLine, Qt::RoundCap));
  QPainterPath swoosh;
  swoosh.moveTo(60, 146);
  swoosh.quadTo(200, 128 + rng.range(-6, 6), 340, 144);
  p.setBrush(Qt::NoBrush);
  p.drawPath(swoosh);
  return img;
}

}  // namespace

void drawStickers(AssetWriter& out) {
  const QString root = QStringLiteral("images/template/");
  struct Tab {
    const char* name;
    int count;
    QDateTime base;
    QImage (*draw)(int, Rng&);
  };
  const Tab tabs[] = {
      {"形状笔刷", 22, at(14, 1, 1), shapeBrush},
      {"便签贴纸", 52, at(14, 18, 30), stickyNote},
      {"装饰元素", 42, at(14, 30, 2), decoration},
      {"箭头线条", 22, at(14, 41, 10), arrowLine},
      {"图片容器", 17, at(14, 50, 20), container},
      {"手写文字", 18, at(15, 2, 40), lettering},
  };
  int k = 0;
  for (const Tab& tab : tabs) {
    const QString dir = root + QString::fromUtf8(tab.name) + "/";
    // Seeds follow the row position, 100 to 105. Reordering the table changes the seeds and so the
    // random parts; a row added at the end leaves the others alone.
    Rng rng(100 + k++);
    for (int i = 0; i < tab.count; ++i) {
      QString file = datedName(tab.base, i);
      QImage img;
      if (tab.draw == shapeBrush && i == 0) {
        // Just the name changes here. img stays null, so shapeBrush still draws index 0 below.
        file = QStringLiteral("黑圆.png");  // named: the fashion template's number ring
      } else if (tab.draw == stickyNote && file == QLatin1String("image_20240927141853.png")) {
        // Reached at i = 23. The test compares the generated name, so it depends on this tab's
        // base time: if that moves, the badge goes to another index or to none.
        img = meetingBadge();
      }
      // A null image means nothing special was made above. For the badge the draw function is
      // skipped, so rng is not advanced for that index.
      if (img.isNull()) img = tab.draw(i, rng);
      out.save(img, dir + file);
    }
  }
}
