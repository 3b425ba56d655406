// The frame painter and the ratio previews, painted into a picture four times the size.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "pictavo/tools/crop_rotate/crop_painter.h"

using namespace pictavo;

namespace {

// 200 × 100 with the crop (50, 25)–(170, 85), painted at 4 pixels a unit over white.
QImage painted(const CropCornerPainter& c) {
  QImage img(800, 400, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(4, 4);
  c.paint(p, QSizeF(200, 100));
  return img;
}

CropCornerPainter frame(double fade, double grid, double painterScale = 1) {
  CropCornerPainter c = CropCornerPainter::themed(PictavoConfigs().imageEditorTheme);
  c.cropRect = QRectF(QPointF(50, 25), QPointF(170, 85));
  c.fadeInOpacity = fade;
  c.gridOpacity = grid;
  c.painterScale = painterScale;
  return c;
}

int grey(QRgb c) { return qRed(c); }

}  // namespace

TEST(CropPainter, TheOutsideFadesFromTheBackgroundToBlackAndLightensWhileTheGridShows) {
  // Opening: the opaque background colour, no grid, no corners.
  QImage img = painted(frame(0, 0));
  EXPECT_EQ(img.pixel(20, 20), 0xFF161616u);
  EXPECT_EQ(img.pixel(205, 105), 0xFFFFFFFFu);  // where a corner mark will be
  EXPECT_EQ(img.pixel(362, 200), 0xFFFFFFFFu);  // where a grid line will be

  // Faded in: black at 0.7 outside, the corner marks opaque.
  img = painted(frame(1, 0));
  EXPECT_NEAR(grey(img.pixel(20, 20)), 255 * 0.3, 1.5);
  EXPECT_EQ(img.pixel(205, 105), 0xFF004C9Eu);
  EXPECT_EQ(img.pixel(400, 220), 0xFFFFFFFFu);  // the crop stays clear

  // A gesture: black at 0.45 outside and the thirds grid in black.
  img = painted(frame(1, 1));
  EXPECT_NEAR(grey(img.pixel(20, 20)), 255 * 0.55, 1.5);
  const double x1 = (50 + 40) * 4, x2 = (50 + 80) * 4, y1 = (25 + 20) * 4;
  EXPECT_EQ(img.pixel(int(x1), 240), 0xFF000000u);
  EXPECT_EQ(img.pixel(int(x2), 240), 0xFF000000u);
  EXPECT_EQ(img.pixel(300, int(y1)), 0xFF000000u);
  EXPECT_EQ(img.pixel(int(x1) + 3, 240), 0xFFFFFFFFu);  // half a unit wide

  // At one pixel a unit each line lies between two pixel centres (x from 90.55 and 130.55, y from
  // 45.55 and 65.55, half a unit wide): it still shows.
  CropCornerPainter c = frame(1, 1);
  c.cropRect = QRectF(QPointF(50.55, 25.55), QPointF(170.55, 85.55));
  QImage small(200, 100, QImage::Format_ARGB32);
  small.fill(Qt::white);
  {
    QPainter q(&small);
    c.paint(q, QSizeF(200, 100));
  }
  const auto darkest = [&](int from, int to, bool vertical) {
    int d = 255;
    for (int i = from; i <= to; ++i) d = std::min(d, grey(vertical ? small.pixel(i, 55) : small.pixel(110, i)));
    return d;
  };
  EXPECT_LT(darkest(89, 91, true), 200);
  EXPECT_LT(darkest(129, 131, true), 200);
  EXPECT_LT(darkest(44, 46, false), 200);
  EXPECT_LT(darkest(64, 66, false), 200);
}

TEST(CropPainter, CornerMarksKeepTheirScreenSizeUnderTheFitZoom) {
  // At fit zoom 2 the marks are 18 × 3 in crop units (36 × 6 on screen).
  const QImage img = painted(frame(1, 0, 2));
  const QRgb mark = 0xFF004C9E;
  EXPECT_EQ(img.pixel(200 + 18 * 4 - 2, 101), mark);
  EXPECT_EQ(img.pixel(200 + 18 * 4 + 2, 101), 0xFFFFFFFFu);
  EXPECT_EQ(img.pixel(201, 100 + 3 * 4 + 2), mark);  // the vertical bar of the L
  EXPECT_EQ(img.pixel(203 + 3 * 4, 130), 0xFFFFFFFFu);
  EXPECT_EQ(img.pixel(201, 100 + 18 * 4 + 2), 0xFFFFFFFFu);
  // The bottom-right mark, drawn inside the crop.
  EXPECT_EQ(img.pixel(170 * 4 - 2, 85 * 4 - 2), mark);
}

TEST(CropPainter, RepaintsOnlyWhenWhatItShowsChanged) {
  const CropCornerPainter a = frame(1, 0);
  EXPECT_FALSE(a.copy().shouldRepaint(a));
  std::vector<CropCornerPainter> changed(6, a);
  changed[0].cropRect.adjust(1, 0, 0, 0);
  changed[1].translate = {1, 0};
  changed[2].gridOpacity = 0.5;
  changed[3].userScaleFactor = 2;
  changed[4].painterScale = 1.5;
  changed[5].screenSize = {10, 10};
  for (const CropCornerPainter& c : changed) EXPECT_TRUE(c.shouldRepaint(a));
}

TEST(AspectRatioPreview, ARectangleOfTheRatioOrASquareFittedInsideSevenPixels) {
  struct Case {
    double ratio;
    QRectF rect;
  };
  const std::vector<Case> cases = {
      {-1, {7, 7, 86, 86}},          // free: a square
      {2, {7, 28.5, 86, 43}},        // the picture's own 2:1
      {0.5625, {25.8125, 7, 48.375, 86}},  // 9*16
  };
  for (const Case& c : cases) {
    AspectRatioPainter p{c.ratio, false};
    const QRectF r = p.previewRect({100, 100});
    EXPECT_NEAR(r.left(), c.rect.left(), 1e-9) << c.ratio;
    EXPECT_NEAR(r.top(), c.rect.top(), 1e-9) << c.ratio;
    EXPECT_NEAR(r.width(), c.rect.width(), 1e-9) << c.ratio;
    EXPECT_NEAR(r.height(), c.rect.height(), 1e-9) << c.ratio;
  }
  QImage img(100, 100, QImage::Format_ARGB32);
  for (bool selected : {false, true}) {
    img.fill(Qt::white);
    QPainter q(&img);
    AspectRatioPainter{1, selected}.paint(q, {100, 100});
    q.end();
    EXPECT_EQ(img.pixel(50, 50), selected ? 0xFF2196F3u : 0xFF9E9E9Eu);
    EXPECT_EQ(img.pixel(3, 50), 0xFFFFFFFFu);
  }
}
