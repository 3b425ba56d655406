// The canvas: its fit, its layers, and every gesture read in the template's own pixels.
#include <QDateTime>
#include <QFile>
#include <cmath>

#include "block_geometry.h"
#include "editor_fixture.h"
#include "services/system_templates.h"
#include "widgets/template_painter.h"

namespace {

using Part = BlockItem::Part;

// Grabs are converted to Format_ARGB32 so that a pixel reads as 0xAARRGGBB and compares directly
// with the colour literals below, whatever format the platform's grab has.
class Canvas : public EditorFixture {
 protected:
  QImage grabCanvas() { return viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

// The largest difference over red, green and blue, with alpha left out. The two checkerboard
// colours 0xFFFDFDFD and 0xFFDFDEDE are 31 apart (253 - 222 in green and blue), so a swapped cell
// exceeds the tolerance of 24 used further down.
int channelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST_F(Canvas, FitsUniformlyWithNoMarginAndReadsTemplatePixels) {
  struct Case {
    int w, h;
    QSize widget;
    double scale;
  };
  // The smaller of the two side ratios wins. For 296x152 in 600x400 that is 600/296 = 2.03 against
  // 400/152 = 2.63, so the width decides. For 800x480 in 400x400 it is 0.5 against 0.83.
  for (const Case& c : {Case{296, 152, {600, 400}, 600.0 / 296}, Case{800, 480, {400, 400}, 0.5},
                        Case{640, 400, {640, 400}, 1.0}}) {
    TemplateCanvas& cv = showCanvas(blank(c.w, c.h), c.widget);
    EXPECT_DOUBLE_EQ(cv.displayScale(), c.scale) << c.w;
    // A widget's geometry is in whole pixels while the scaled height may not be (152 * 600/296 =
    // 308.1), hence the tolerance of one pixel on size and centre.
    const QRect box = cv.view()->geometry();
    EXPECT_NEAR(box.width(), c.w * c.scale, 1) << c.w;
    EXPECT_NEAR(box.height(), c.h * c.scale, 1) << c.w;
    EXPECT_NEAR(box.center().x(), c.widget.width() / 2.0, 1) << c.w;
    EXPECT_NEAR(box.center().y(), c.widget.height() / 2.0, 1) << c.w;
    // The top-left pixel of the view is the template's origin, its far corner the template's size.
    EXPECT_EQ(cv.view()->mapToScene(QPoint(0, 0)), QPointF(0, 0));
    // This point is one past the last pixel, so it maps to the full template size. The tolerance
    // is one view pixel converted to template pixels, which is 2 at scale 0.5.
    const QPointF far = cv.view()->mapToScene(QPoint(box.width(), box.height()));
    EXPECT_NEAR(far.x(), c.w, 1.0 / c.scale + 1e-9) << c.w;
    EXPECT_NEAR(far.y(), c.h, 1.0 / c.scale + 1e-9) << c.w;
  }
}

TEST_F(Canvas, CheckerboardShowsWhileThereIsNoColour) {
  TemplatePtr t = blank(296, 152);
  t->backgroundColor.set(std::nullopt);
  showCanvas(t, {296, 152});
  QImage img = grabCanvas();
  ASSERT_EQ(img.size(), QSize(296, 152));
  const QRgb light = 0xFFFDFDFD, grey = 0xFFDFDEDE;
  struct Cell {
    int x, y;
    QRgb colour;
  };
  // Cells are 8 pixels wide and start light at the origin; a cell is light when its column plus
  // its row is even. Pixel (295, 151) is in column 36, row 18, sum 54, so light; (287, 151) is in
  // column 35, sum 53, so grey.
  for (const Cell& c : {Cell{0, 0, light}, Cell{7, 7, light}, Cell{8, 0, grey}, Cell{0, 8, grey}, Cell{8, 8, light},
                        Cell{16, 0, light}, Cell{295, 151, light}, Cell{287, 151, grey}})
    EXPECT_EQ(img.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;

  // A colour covers it; going back to none shows it again.
  t->backgroundColor.set(0xFFFF0000);
  QApplication::processEvents();
  EXPECT_EQ(grabCanvas().pixel(0, 0), 0xFFFF0000);
  t->backgroundColor.set(std::nullopt);
  QApplication::processEvents();
  // Pixel (8, 0) is in a grey cell, so a plain light fill could not pass for the checkerboard.
  EXPECT_EQ(grabCanvas().pixel(8, 0), grey);

  // The preview form leaves it out.
  TemplateCanvas preview(t, true);
  preview.resize(296, 152);
  // The template has no background colour at this point, so the preview must leave the pixel fully
  // transparent. The preview's own viewport is grabbed, since grabCanvas() reads the fixture's
  // canvas.
  EXPECT_EQ(qAlpha(preview.view()->viewport()->grab().toImage().pixel(8, 0)), 0);
}

// The canvas, the previews and the device layers paint through one painter and so agree.
TEST_F(Canvas, DrawsWhatTheTemplatePainterDraws) {
  for (int index : {0, 6, 9}) {
    TemplatePtr t = Template::fromJson(systemTemplateMaps().at(index).toMap());
    // A hidden block goes through both ways of drawing, so a difference in how they skip it would
    // show in the count. Each chosen template must have at least two blocks.
    t->blocks[1]->hidden.set(true);
    // The widget has the template's own size, so the scale is 1 and the two images can be compared
    // pixel by pixel.
    showCanvas(t, {t->width, t->height});
    const QImage shown = grabCanvas();
    // The checkerboard is asked for because the canvas shows it wherever a template has no
    // background colour.
    const QImage painted = TemplatePainter::renderTemplate(*t, {.checkerboard = true}).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), painted.size());
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (channelDistance(shown.pixel(x, y), painted.pixel(x, y)) > 24) ++differ;
    // Single pixels may differ, as at smoothed edges, but fewer than one in a thousand. The
    // division is in integers: a 296x152 template has 44992 pixels, so the count must stay below
    // 44.
    EXPECT_LT(differ, shown.width() * shown.height() / 1000) << "template " << index;
  }
}

TEST_F(Canvas, HandlesTakeTheirColourFromTheBackground) {
  TemplatePtr t = blank(296, 152);
  auto b = qr(100, 40, 60, 60);
  t->blocks.append(b);
  showCanvas(t, {592, 304});
  // Looks for the colour anywhere in a 37x37 square around the rotate handle, with a fresh grab on
  // each call. The valid() test keeps the search inside the image when the square reaches past an
  // edge.
  auto handleShows = [&](QRgb colour) {
    const QImage img = grabCanvas();
    const QPoint centre = handle(b, Part::rotate);
    for (int y = centre.y() - 18; y <= centre.y() + 18; ++y)
      for (int x = centre.x() - 18; x <= centre.x() + 18; ++x)
        if (img.valid(x, y) && channelDistance(img.pixel(x, y), colour) <= 1) return true;
    return false;
  };
  // Taken before the selection, this shows that the square holds no black of its own, such as a
  // module of the QR code, which would let the first case pass without a handle.
  EXPECT_FALSE(handleShows(0xFF000000));
  b->selected.set(true);
  // A white background calls for black handles, yellow for blue ones, and red or no colour at all
  // for white ones.
  struct Case {
    std::optional<QRgb> background;
    QRgb handle;
  };
  // The handles follow a background changed while the block is selected.
  for (const Case& c : {Case{0xFFFFFFFF, 0xFF000000}, Case{0xFFFFFF00, 0xFF2196F3}, Case{0xFFFF0000, 0xFFFFFFFF},
                        Case{std::nullopt, 0xFFFFFFFF}}) {
    t->backgroundColor.set(c.background);
    QApplication::processEvents();
    EXPECT_TRUE(handleShows(c.handle)) << std::hex << c.handle;
  }
}

TEST_F(Canvas, ATapSelectsOnReleaseAndADragOnAnUnselectedBlockDoesNothing) {
  TemplatePtr t = blank();
  auto a = text(100, 100, 100, 40), b = text(400, 100, 100, 40);
  t->blocks.assign({a, b});
  showCanvas(t, {800, 480});

  press(at({150, 120}));
  EXPECT_FALSE(a->selected()) << "selected on press";
  release(at({150, 120}));
  EXPECT_TRUE(a->selected());

  // The drag starts on b, which is not selected: it must neither move nor select b, and it must
  // not take the selection from a.
  drag(at({450, 120}), at({520, 160}));
  EXPECT_FALSE(b->selected());
  EXPECT_EQ(b->x(), 400);
  EXPECT_EQ(b->y(), 100);
  EXPECT_TRUE(a->selected()) << "a drag is no tap";

  tap({450, 120});
  EXPECT_TRUE(b->selected());
  EXPECT_FALSE(a->selected());
  tap({450, 120});  // on the selected block: nothing
  EXPECT_TRUE(b->selected());

  // After the tap the same drag moves it.
  drag(at({450, 120}), at({520, 160}));
  // At scale 1 the pointer's motion of (70, 40) is added unchanged: 400 + 70 and 100 + 40.
  EXPECT_EQ(b->x(), 470);
  EXPECT_EQ(b->y(), 140);

  // No block lies here, so the tap clears the selection.
  tap({700, 400});
  EXPECT_FALSE(a->selected());
  EXPECT_FALSE(b->selected());
}

TEST_F(Canvas, AMoveFollowsThePointerWhateverTheRotationAndTheScale) {
  for (double rotation : {0.0, M_PI / 2, 1.0, -2.5}) {
    TemplatePtr t = blank(296, 152);
    auto b = image(100, 50, 60, 30);
    b->rotation.set(rotation);
    b->selected.set(true);
    t->blocks.append(b);
    showCanvas(t, {592, 304});  // twice the template's size
    ASSERT_DOUBLE_EQ(canvas->displayScale(), 2.0);
    // The block's centre, 100 + 60/2 and 50 + 30/2, is inside it at every rotation, so the press
    // always hits.
    const QPoint centre = at({130, 65});
    // At scale 2 a motion of (40, 20) on screen is (20, 10) in the template. It must not be turned
    // into the block's rotated axes, or the results would differ with the rotation.
    drag(centre, centre + QPoint(40, 20), 5);
    EXPECT_NEAR(b->x(), 120, 1e-9) << rotation;
    EXPECT_NEAR(b->y(), 60, 1e-9) << rotation;
    EXPECT_EQ(b->size(), QSizeF(60, 30));
    EXPECT_EQ(b->rotation(), rotation);
  }
}

TEST_F(Canvas, ResizeKeepsTheCentreWithTheRatioRuleOfEachKind) {
  struct Case {
    const char* what;
    BlockPtr block;
    double rotation;
    QPoint pointer;  // the handle's motion, in template pixels
    QSizeF size;
    QPointF topLeft;
  };
  // Sets the flag on the block it is given and returns the same shared block, so it can wrap a
  // constructor call in the table.
  auto locked = [](BlockPtr b) {
    b->lockRatio.set(true);
    return b;
  };
  auto unlocked = [](BlockPtr b) {
    b->lockRatio.set(false);
    return b;
  };
  // The centre stays put, so a side grows by twice the handle's motion: 10 to the right makes 200
  // wide into 220, the locked ratio gives 110 high, and the corner moves from (300, 100) to (290,
  // 95). The motion is read in the block's own axes, so for text turned a quarter a pull of 10
  // down widens it. In the last two rows a side would become 16 or 20, and the whole step is
  // refused rather than clamped.
  const Case cases[] = {
      {"image, ratio locked", locked(image(300, 100, 200, 100)), 0, {10, 0}, {220, 110}, {290, 95}},
      {"image, vertical motion ignored", locked(image(300, 100, 200, 100)), 0, {10, 30}, {220, 110}, {290, 95}},
      {"image, ratio free", unlocked(image(300, 100, 200, 100)), 0, {10, 5}, {220, 110}, {290, 95}},
      {"qr code, ratio locked", locked(qr(300, 100, 100, 100)), 0, {-10, 20}, {80, 80}, {310, 110}},
      {"text ignores the lock", locked(text(300, 100, 100, 40)), 0, {10, 0}, {120, 40}, {290, 100}},
      {"text, both sides", locked(text(300, 100, 100, 40)), 0, {10, 5}, {120, 50}, {290, 95}},
      {"text, turned a quarter", locked(text(300, 100, 100, 40)), M_PI / 2, {0, 10}, {120, 40}, {290, 100}},
      {"text, side would be 16", locked(text(300, 100, 100, 40)), 0, {0, -12}, {100, 40}, {300, 100}},
      {"image, height would be 20", locked(image(300, 100, 200, 40)), 0, {-50, 0}, {200, 40}, {300, 100}},
  };
  for (const Case& c : cases) {
    TemplatePtr t = blank();
    c.block->rotation.set(c.rotation);
    c.block->selected.set(true);
    t->blocks.append(c.block);
    showCanvas(t, {800, 480});
    const QPoint from = handle(c.block, Part::resize);
    // The motion is made in one step, so a refused resize leaves the block at its starting size.
    // Smaller steps would shrink it part of the way first.
    drag(from, from + c.pointer, 1);
    EXPECT_NEAR(c.block->size().width(), c.size.width(), 1e-9) << c.what;
    EXPECT_NEAR(c.block->size().height(), c.size.height(), 1e-9) << c.what;
    EXPECT_NEAR(c.block->x(), c.topLeft.x(), 1e-9) << c.what;
    EXPECT_NEAR(c.block->y(), c.topLeft.y(), 1e-9) << c.what;
  }
}

TEST_F(Canvas, ShrinkingStopsJustAboveTheFloor) {
  TemplatePtr t = blank();
  auto b = text(300, 100, 100, 40);
  b->selected.set(true);
  t->blocks.append(b);
  showCanvas(t, {800, 480});
  const QPoint from = handle(b, Part::resize);
  // Fifteen steps of one pixel take 2 off the height each. Nine bring 40 down to 22; the tenth
  // would give 20, which is refused, as is everything after it. The top edge has then moved down
  // by half of 18, to 109.
  drag(from, from + QPoint(0, -15), 15);
  EXPECT_EQ(b->size(), QSizeF(100, 22));
  EXPECT_EQ(b->y(), 109);
}

TEST_F(Canvas, AResizeThatIsNotAFiniteNumberIsIgnored) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    QSizeF size;
    std::optional<double> ratio;
  };
  // A ratio of zero or NaN is refused even with a good size, and a size with one side NaN or
  // infinite is refused with or without a ratio.
  for (const Case& c : {Case{{100, 50}, 0.0}, Case{{100, 50}, nan}, Case{{nan, 50}, std::nullopt},
                        Case{{100, inf}, std::nullopt}, Case{{inf, 50}, 2.0}})
    EXPECT_FALSE(BlockGeometry::resizeStep(c.size, {0, 0}, {5, 5}, c.ratio)) << c.size.width() << "x" << c.size.height();
  // The same size and motion with a usable ratio is accepted, so the refusals above come from the
  // bad numbers and not from the motion.
  EXPECT_TRUE(BlockGeometry::resizeStep({100, 50}, {0, 0}, {5, 5}, 2.0));
}

// The rotate handle turns the block about its true centre at every display scale.
TEST_F(Canvas, AQuarterTurnOfTheRotateHandleIsAQuarterTurnAtAnyScale) {
  for (QSize widget : {QSize(568, 341), QSize(800, 480), QSize(1400, 840)}) {
    TemplatePtr t = blank();
    auto b = image(350, 190, 100, 100);
    b->selected.set(true);
    t->blocks.append(b);
    showCanvas(t, widget);
    const QPointF centre = QPointF(at({400, 240}));
    const QPointF start = QPointF(handle(b, Part::rotate));
    // Radius and start angle are measured from the handle's actual position, so the path is a true
    // circle about the block's centre wherever the handle sits at this scale.
    const double radius = std::hypot(start.x() - centre.x(), start.y() - centre.y());
    const double a0 = std::atan2(start.y() - centre.y(), start.x() - centre.x());
    press(start.toPoint());
    for (int i = 1; i <= 9; ++i) {
      const double a = a0 + M_PI / 2 * i / 9;
      moveTo((centre + QPointF(std::cos(a), std::sin(a)) * radius).toPoint());
    }
    release((centre + QPointF(std::cos(a0 + M_PI / 2), std::sin(a0 + M_PI / 2)) * radius).toPoint());
    // Pointer positions are rounded to whole pixels, which shifts the angle slightly; 0.03 radians
    // allows for that.
    EXPECT_NEAR(b->rotation(), M_PI / 2, 0.03) << "scale " << canvas->displayScale();
    EXPECT_EQ(b->size(), QSizeF(100, 100));
    EXPECT_EQ(b->x(), 350);
  }
}

// Turns past a whole turn either way stay within one turn, their sign kept.
TEST_F(Canvas, RotationStaysWithinOneTurn) {
  struct Case {
    double start, turn;
  };
  // The first case reaches -6 - 1.571 = -7.571, which wraps to -1.288. The second reaches -8.2 and
  // wraps to -1.917, the third mirrors the first, and the last ends at 2.071 without wrapping.
  for (const Case& c : {Case{-6.0, -M_PI / 2}, Case{-6.2, -2.0}, Case{6.0, M_PI / 2}, Case{0.5, M_PI / 2}}) {
    TemplatePtr t = blank();
    auto b = qr(350, 190, 100, 100);
    b->rotation.set(c.start);
    b->selected.set(true);
    t->blocks.append(b);
    showCanvas(t, {800, 480});
    const QPointF centre(at({400, 240}));
    const QPointF start(handle(b, Part::rotate));
    const double radius = std::hypot(start.x() - centre.x(), start.y() - centre.y());
    const double a0 = std::atan2(start.y() - centre.y(), start.x() - centre.x());
    press(start.toPoint());
    for (int i = 1; i <= 6; ++i) {
      const double a = a0 + c.turn * i / 6;
      moveTo((centre + QPointF(std::cos(a), std::sin(a)) * radius).toPoint());
    }
    // The button is released back at the starting point, yet the rotation expected is that of the
    // last move: the release itself must not turn the block.
    release(start.toPoint());
    // std::fmod keeps the sign of its first argument, which is the rule wanted here: a negative
    // turn stays negative instead of being shifted into 0 to 2 pi.
    const double expected = std::fmod(c.start + c.turn, 2 * M_PI);
    EXPECT_NEAR(b->rotation(), expected, 0.03) << c.start;
    EXPECT_LT(std::abs(b->rotation()), 2 * M_PI);
    EXPECT_EQ(std::signbit(b->rotation()), std::signbit(expected));
  }
}

TEST_F(Canvas, ALockedBlockLetsEveryPointerEventThrough) {
  TemplatePtr t = blank();
  auto below = text(100, 100, 200, 100), locked = text(150, 120, 200, 100), other = text(500, 300, 100, 40);
  locked->locked.set(true);
  t->blocks.assign({below, locked, other});
  showCanvas(t, {800, 480});

  tap({200, 150});  // where the locked block covers the one below
  EXPECT_TRUE(below->selected());
  EXPECT_FALSE(locked->selected());
  // The block below ends at x = 300 and the locked one at x = 350, so at 330 only the locked one
  // is under the pointer. The tap acts as one on empty canvas and clears the selection.
  tap({330, 200});  // only the locked block: the canvas takes the tap
  EXPECT_FALSE(below->selected());
  EXPECT_FALSE(locked->selected());

  // Selected from the layer list, it still moves nothing and its handles do nothing.
  locked->selected.set(true);
  QApplication::processEvents();
  drag(at({330, 200}), at({380, 230}));
  EXPECT_EQ(locked->x(), 150);
  // handle() gives a position in the view while tap() takes template pixels, so the point is
  // mapped back first.
  tap(QPointF(canvas->view()->mapToScene(handle(locked, Part::remove))));
  EXPECT_EQ(t->blocks.size(), 3);
  const QPoint resize = handle(locked, Part::resize);
  drag(resize, resize + QPoint(20, 20));
  EXPECT_EQ(locked->size(), QSizeF(200, 100));
}

TEST_F(Canvas, AHiddenBlockIsNeitherDrawnNorHit) {
  TemplatePtr t = blank();
  auto b = qr(100, 100, 120, 120);
  t->blocks.append(b);
  showCanvas(t, {800, 480});
  // Counts dark pixels in the block's 120x120 square; at scale 1 template pixels and image pixels
  // coincide.
  auto darkPixels = [&] {
    const QImage img = grabCanvas();
    int n = 0;
    for (int y = 100; y < 220; ++y)
      for (int x = 100; x < 220; ++x) n += qGray(img.pixel(x, y)) < 64;
    return n;
  };
  // Proves that the QR code is drawn at first, so the zero after hiding means something.
  EXPECT_GT(darkPixels(), 1000);
  b->hidden.set(true);
  QApplication::processEvents();
  EXPECT_EQ(darkPixels(), 0);
  tap({160, 160});
  EXPECT_FALSE(b->selected());
  EXPECT_EQ(t->blocks.size(), 1);
}

TEST_F(Canvas, TheDeleteHandleRemovesTheBlockAndLeavesNoneSelected) {
  TemplatePtr t = blank();
  BlockPtr keep = text(500, 300, 100, 40), gone = image(100, 100, 100, 100);
  t->blocks.assign({keep, gone});
  showCanvas(t, {800, 480});
  tap({150, 150});
  ASSERT_TRUE(gone->selected());
  const QPoint x = handle(gone, Part::remove);
  press(x);
  release(x);
  // Objects passed to deleteLater() normally wait for the event loop. Delivering those deletions
  // now lets the check on itemOf() see the final state.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(t->blocks.size(), 1);
  EXPECT_EQ(t->blocks[0], keep);
  EXPECT_FALSE(gone->selected());
  EXPECT_FALSE(keep->selected());
  EXPECT_EQ(itemOf(gone), nullptr);
}

// Pictures are kept decoded for the canvas's repaints, but one rewritten on disk shows anew.
TEST_F(Canvas, APictureRewrittenOnDiskShowsAnew) {
  const QString path = dir.filePath("picture.png");
  // The modification time is set by hand. With 60 seconds between the two versions they differ
  // even where file times are coarse, and the picture's size stays the same, so it gives no hint
  // of the change.
  auto write = [&](QColor colour, QSize size, qint64 secondsAgo) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
  };
  write(Qt::red, {20, 10}, 60);
  TemplatePtr t = blank(296, 152);
  auto b = std::make_shared<ImageBlock>(path, QSizeF(100, 50));
  t->blocks.append(b);
  showCanvas(t, {296, 152});
  EXPECT_EQ(grabCanvas().pixel(150, 125), 0xFFFF0000);
  write(Qt::blue, {20, 10}, 0);
  // The path is unchanged, so nothing would announce the new content; notify() tells the listeners
  // without setting a value.
  b->src.notify();
  QApplication::processEvents();
  EXPECT_EQ(grabCanvas().pixel(150, 125), 0xFF0000FF);
  QFile::remove(path);
  b->src.notify();
  QApplication::processEvents();
  EXPECT_NE(grabCanvas().pixel(150, 125), 0xFF0000FF) << "a picture gone shows the placeholder";
}

}  // namespace
