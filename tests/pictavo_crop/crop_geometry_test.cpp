// The crop tool's geometry and the gestures on its frame.

#include "crop_fixture.h"

#include <vector>

#include "pictavo/tools/crop_rotate/crop_animation.h"

using namespace pictavo;
using crop_test::near;

using CropGeometry = CropFixture;
using CropGestures = CropFixture;

// The working area is the body less 20 on each side, 800 × 600. A 2:1 picture fits it at 800 ×
// 400, limited by the width.
TEST_F(CropGeometry, PictureBoxFrameAndFitForTheFreeAndTheSquareRatioAndATurn) {
  auto s = open({1000, 500});
  EXPECT_EQ(s->imageBoxSize(), QSizeF(800, 400));
  EXPECT_TRUE(near(s->viewRect(), QRectF(0, 0, 800, 400)));
  EXPECT_TRUE(near(s->cropRect(), s->viewRect()));
  EXPECT_EQ(s->viewPaddingHorizontal(), 0);
  EXPECT_EQ(s->viewPaddingVertical(), 0);
  EXPECT_DOUBLE_EQ(s->fitScale(), 1);
  EXPECT_DOUBLE_EQ(s->cropEditorScreenRatio(), 800.0 / 600.0);

  s->updateAspectRatio(1);  // "1*1"
  // The largest square in an 800 × 400 box is 400 wide and sits in the middle, at x = 200. The
  // padding below is the total of both sides, 800 − 400.
  EXPECT_TRUE(near(s->viewRect(), QRectF(200, 0, 400, 400)));
  EXPECT_TRUE(near(s->cropRect(), s->viewRect()));
  EXPECT_DOUBLE_EQ(s->viewPaddingHorizontal(), 400);

  vs->advance(250);
  // The smaller of 800 / 400 and 600 / 400 wins, so the height sets the zoom.
  EXPECT_DOUBLE_EQ(s->displayedFitScale(), 1.5);  // the square is zoomed to fill the working area

  s->rotate();  // "旋转"
  // A square needs the same fit after a quarter turn, so only the angle moves. Halfway it must lie
  // strictly between 0 and −90°, with the tool locked until the end.
  EXPECT_DOUBLE_EQ(s->fitScale(), 1.5);
  EXPECT_TRUE(s->interactionLocked());
  vs->advance(100);
  EXPECT_LT(s->displayedAngle(), 0);
  EXPECT_GT(s->displayedAngle(), -kPiHalf());
  vs->advance(150);
  EXPECT_DOUBLE_EQ(s->displayedFitScale(), 1.5);
  EXPECT_DOUBLE_EQ(s->displayedAngle(), -kPiHalf());
  EXPECT_DOUBLE_EQ(s->painterScale(), 1.5);
  EXPECT_FALSE(s->interactionLocked());
}

TEST_F(CropGeometry, TallAndTinyPicturesGetTheLargestBoxOfTheirProportions) {
  struct Case {
    QSizeF image;
    QSizeF box;
  };
  // The box is the picture times the smaller of 800 / w and 600 / h: 1 for 300 × 600, 100 for 8 ×
  // 6, and 600 / 640 for the square.
  const std::vector<Case> cases = {
      {{300, 600}, {300, 600}},  // tall: the height fills the working area
      {{8, 6}, {800, 600}},      // tiny: scaled up like any other
      {{640, 640}, {600, 600}},
  };
  for (const Case& c : cases) {
    auto s = open(c.image);
    // Sizes are wrapped into rectangles at the origin because near() has no overload for them.
    EXPECT_TRUE(near(QRectF(QPointF(), s->imageBoxSize()), QRectF(QPointF(), c.box))) << c.image.width();
    EXPECT_TRUE(near(s->viewRect(), QRectF(QPointF(), c.box), 1e-9));
    EXPECT_DOUBLE_EQ(s->fitScale(), 1);
  }
}

TEST_F(CropGeometry, PanLimitsAtZoomOneAndTwoThroughTheDoubleTap) {
  auto s = open({1000, 500});
  // A tap on the box's top-left quarter at zoom 1: zoom 2, the point towards the centre as far as
  // the limits allow (±W/4, ±H/4 with the frame the whole box).
  s->doubleTapDown(s->boxToBody().map(QPointF(100, 50)));
  // Uses the point left by doubleTapDown(), which must come first. That point is (300, 150) from
  // the centre, but at zoom 2 the picture overhangs by 400 × 200 on screen, which is 200 × 100 in
  // the pan's unzoomed units, so the pan stops there.
  s->doubleTap();
  EXPECT_TRUE(s->interactionLocked());
  vs->advance(250);
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 2);
  EXPECT_TRUE(near(s->translate(), QPointF(200, 100)));
  EXPECT_FALSE(s->interactionLocked());
  EXPECT_EQ(s->history().size(), 2u);

  s->doubleTapDown(s->boxToBody().map(QPointF(400, 200)));
  // From zoom 2 the double tap goes back to 1, where the limits shrink to nothing and take the pan
  // back to zero.
  s->doubleTap();
  vs->advance(250);
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 1);
  EXPECT_TRUE(near(s->translate(), QPointF(0, 0)));

  // At zoom 1 with the frame the whole box nothing can pan.
  s->keyboardPan({20, 20});
  vs->advance(250);
  EXPECT_TRUE(near(s->translate(), QPointF(0, 0)));
}

TEST_F(CropGeometry, GrowingTheWindowRefitsTheCropAndScalesThePan) {
  auto s = open({1000, 500});
  s->updateAspectRatio(1);
  s->keyboardZoom(0.2);
  vs->advance(250);
  s->keyboardPan({-20, 0});
  vs->advance(250);
  const QPointF pan = s->translate();
  // A zero pan would pass the scaling check at the end whatever the factor, so the test insists on
  // a real one.
  ASSERT_FALSE(near(pan, QPointF()));

  // The box size changes at once, while crop and pan wait until the size has been quiet for 50 ms.
  // Then both grow by 1000 / 800 = 1.25, which makes the 400 square 500 wide, centred at x = 250.
  s->layoutBody({1040, 840});  // the box becomes 1000 × 500
  EXPECT_EQ(s->imageBoxSize(), QSizeF(1000, 500));
  EXPECT_TRUE(near(s->cropRect(), QRectF(200, 0, 400, 400)));  // not yet: 50 ms after the last change
  vs->advance(50);
  EXPECT_TRUE(near(s->cropRect(), QRectF(250, 0, 500, 500)));
  EXPECT_TRUE(near(s->translate(), pan * 1.25));
}

TEST(CropLoops, ALoopCallsAboutSixtyTimesASecondEndsOnTimeAndZeroCallsOnceWithOne) {
  auto vs = std::make_shared<VirtualScheduler>();
  TimedLoops loops(*vs);
  std::vector<double> values;
  bool done = false;
  // With no duration the callbacks run inside run() itself: one value of 1, then done, with no
  // need to advance time.
  loops.run(0, Curve::linear, [&](double v) { values.push_back(v); }, [&] { done = true; });
  EXPECT_EQ(values, std::vector<double>{1.0});
  EXPECT_TRUE(done);

  values.clear();
  done = false;
  loops.run(100, Curve::decelerate, [&](double v) { values.push_back(v); }, [&] { done = true; });
  EXPECT_EQ(values.size(), 1u);  // the first value at once
  vs->advance(99);
  EXPECT_FALSE(done);
  vs->advance(1);
  EXPECT_TRUE(done);
  // Seven calls from 0 to 96 ms and a last one at 100, which isn't a multiple of 16. The final
  // call gives exactly 1, so an animation always lands on its target.
  EXPECT_EQ(values.size(), 8u);  // 0, 16, …, 96, then 1.0
  // The second call comes at 16 of 100 ms: 1 − 0.84² = 0.2944, ahead of the linear 0.16.
  EXPECT_DOUBLE_EQ(values[1], 1 - (1 - 0.16) * (1 - 0.16));
  EXPECT_DOUBLE_EQ(values.back(), 1.0);
  // Nothing may stay scheduled after the end, or a finished loop would keep waking up.
  EXPECT_TRUE(vs->idle());
}

// ---- gestures -------------------------------------------------------------------------------------

TEST_F(CropGestures, FramePartsAndTheirCursorsBeforeAndAfterATurn) {
  auto s = open({1000, 500});
  const QRectF c = s->cropRect();  // the whole box
  struct Case {
    QPointF at;  // on the painter plane
    CropAreaPart part;
    CropCursor unturned;
    CropCursor turned;  // after one quarter turn
  };
  // Parts belong to the frame's own plane and keep their names through a turn, while cursors
  // follow the screen. After the turn the top-left corner stands at the bottom left and takes that
  // corner's cursor, resizeUpRight. The points also mark the reach of an edge: 3 outside still
  // hits, 4 outside misses.
  const std::vector<Case> cases = {
      {c.topLeft() + QPointF(2, 2), CropAreaPart::topLeft, CropCursor::resizeDownRight, CropCursor::resizeUpRight},
      {c.topRight() + QPointF(-2, 2), CropAreaPart::topRight, CropCursor::resizeDownLeft,
       CropCursor::resizeDownRight},
      {c.bottomRight() + QPointF(-2, -2), CropAreaPart::bottomRight, CropCursor::resizeUpLeft,
       CropCursor::resizeDownLeft},
      {c.bottomLeft() + QPointF(2, -2), CropAreaPart::bottomLeft, CropCursor::resizeUpRight,
       CropCursor::resizeUpLeft},
      {QPointF(c.left() + 3, 200), CropAreaPart::left, CropCursor::resizeRight, CropCursor::resizeUp},
      {QPointF(400, c.top() - 3), CropAreaPart::top, CropCursor::resizeDown, CropCursor::resizeRight},
      {QPointF(c.right() + 3, 200), CropAreaPart::right, CropCursor::resizeLeft, CropCursor::resizeDown},
      {QPointF(400, c.bottom() - 3), CropAreaPart::bottom, CropCursor::resizeUp, CropCursor::resizeLeft},
      {c.topLeft() + QPointF(5, 5), CropAreaPart::inside, CropCursor::basic, CropCursor::basic},
      {c.topLeft() + QPointF(-4, 100), CropAreaPart::none, CropCursor::basic, CropCursor::basic},
  };
  for (int turned = 0; turned < 2; ++turned) {
    if (turned) {
      s->rotate();
      vs->advance(250);
    }
    for (const Case& k : cases) {
      // Moving far away first clears the active part, so each result comes from its own point and
      // not from the one before.
      s->hover({-1000, -1000});
      s->hover(onBody(*s, k.at));
      EXPECT_EQ(s->activeAreaPart(), k.part) << toString(k.part).toStdString() << " turned " << turned;
      EXPECT_EQ(s->cursor(), turned ? k.turned : k.unturned) << toString(k.part).toStdString() << " turned " << turned;
    }
  }
}

TEST_F(CropGestures, MirrorsSwapTheCornerCursorsAndZoomShowsTheMoveCursor) {
  auto s = open({1000, 500});
  const QPointF topLeft = s->cropRect().topLeft() + QPointF(2, 2);
  s->flip();  // flipX: top-left shows as top-right
  s->hover(onBody(*s, topLeft));
  EXPECT_EQ(s->activeAreaPart(), CropAreaPart::topLeft);
  EXPECT_EQ(s->cursor(), CropCursor::resizeDownLeft);

  s->hover(onBody(*s, QPointF(400, 200)));
  EXPECT_EQ(s->cursor(), CropCursor::basic);
  // A negative scroll zooms in. The picture then overhangs the frame and can be moved, which the
  // cursor shows without another hover.
  s->mouseScroll(onBody(*s, QPointF(400, 200)), -100);  // the wheel sets the cursor too
  EXPECT_EQ(s->cursor(), CropCursor::move);
}

TEST_F(CropGestures, DraggingAnEdgeInStopsAtTheSmallestCrop) {
  auto s = open({1000, 500});
  const QPointF right = onBody(*s, QPointF(800, 200));
  // Aims at x = −200, well past the opposite edge. The width stops at 81 and the left edge stays
  // put. The button remains down because a release would start the zoom to the new crop.
  drag(*s, right, right - QPointF(1000, 0), 4, false);
  EXPECT_DOUBLE_EQ(s->cropRect().width(), 81);
  EXPECT_DOUBLE_EQ(s->cropRect().left(), 0);
}

TEST_F(CropGestures, WithTheSquareRatioAnEdgeDragGrowsBothSidesAboutTheCentre) {
  auto s = open({1000, 500});
  s->updateAspectRatio(1);
  vs->advance(300);
  ASSERT_DOUBLE_EQ(s->displayedFitScale(), 1.5);  // lengths on the frame's plane, not screen pixels
  const QPointF right = onBody(*s, QPointF(600, 200));
  const QPointF in = onBody(*s, QPointF(500, 200));
  drag(*s, right, in, 1, false);
  const QRectF before = s->cropRect();
  // The right edge moves from 600 to 500, so the width drops to 300 and the height follows. The
  // left edge stays at 200 and the height shrinks about y = 200, from 50 to 350.
  EXPECT_TRUE(near(before, QRectF(200, 50, 300, 300)));
  moveTo(*s, in, onBody(*s, QPointF(520, 200)));
  const QRectF after = s->cropRect();
  EXPECT_DOUBLE_EQ(after.width(), before.width() + 20);
  EXPECT_DOUBLE_EQ(after.height(), before.height() + 20);
  EXPECT_DOUBLE_EQ(after.top(), before.top() - 10);
  EXPECT_DOUBLE_EQ(after.bottom(), before.bottom() + 10);
}

TEST_F(CropGestures, ReleasingAHalfCropAnimatesToTheWholeFrameAtDoubleZoomShowingTheSamePart) {
  auto s = open({1000, 500});
  s->updateAspectRatio(1);
  vs->advance(300);
  // The top-left corner dragged to the centre: the bottom-right quarter of the square is left.
  const QPointF corner = onBody(*s, QPointF(201, 1));
  drag(*s, corner, onBody(*s, QPointF(400, 200)));
  // The corner goes to the pointer itself and isn't moved by the pointer's distance, which would
  // give (399, 199) after the start at (201, 1).
  ASSERT_TRUE(near(s->cropRect(), QRectF(400, 200, 200, 200)));
  // The picture point under the crop's top-left corner, in box coordinates.
  const auto boxAt = [&](QPointF painter) {
    // Undoes the zoom about the box's centre, then the pan. Before the release (400, 200) maps to
    // itself; at zoom 2 the frame's corner (200, 0) gives (300, 100) less the pan, so a pan of
    // (−100, −100) shows the same point.
    return (painter - QPointF(400, 200)) / s->userScaleFactor() - s->translate() + QPointF(400, 200);
  };
  const QPointF shownTopLeft = boxAt(s->cropRect().topLeft());
  const QPointF shownBottomRight = boxAt(s->cropRect().bottomRight());
  EXPECT_TRUE(s->interactionLocked());

  vs->advance(200);
  EXPECT_GT(s->userScaleFactor(), 1);
  EXPECT_LT(s->userScaleFactor(), 2);
  // Counted while the zoom still runs: the entry is added once, when the animation ends, and not
  // on release.
  const size_t entries = s->history().size();
  vs->advance(200);
  EXPECT_FALSE(s->interactionLocked());
  EXPECT_EQ(s->history().size(), entries + 1);
  EXPECT_TRUE(near(s->cropRect(), s->viewRect()));
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 2);
  EXPECT_TRUE(near(boxAt(s->cropRect().topLeft()), shownTopLeft));
  EXPECT_TRUE(near(boxAt(s->cropRect().bottomRight()), shownBottomRight));
}

TEST_F(CropGestures, AFreeCropTakesItsShapeAndTheFitZoomOnRelease) {
  auto s = open({1000, 500});
  // The right edge in to the middle: the left half, 400 × 400.
  const QPointF right = onBody(*s, QPointF(800, 200));
  drag(*s, right, onBody(*s, QPointF(400, 200)));
  vs->advance(400);
  // The free frame becomes the shape of the crop, centred in the box: 400 × 400 at x = 200,
  // enlarged by 600 / 400. The left half's centre at x = 200 has to reach 400, hence the pan of
  // 200.
  EXPECT_TRUE(near(s->viewRect(), QRectF(200, 0, 400, 400)));
  EXPECT_TRUE(near(s->cropRect(), s->viewRect()));
  EXPECT_DOUBLE_EQ(s->fitScale(), 1.5);
  EXPECT_TRUE(near(s->translate(), QPointF(200, 0)));  // the left half under the frame
  // The ratio stays free (−1) even though the frame happens to be square now.
  EXPECT_DOUBLE_EQ(s->aspectRatio(), -1);
  EXPECT_DOUBLE_EQ(s->history().back().scaleRotation, 1.5);
}

TEST_F(CropGestures, DraggingAFixedCropOutZoomsOutUntilOneAFreeOneOnlyClamps) {
  auto s = open({1000, 500});
  s->updateAspectRatio(1);
  s->doubleTapDown(onBody(*s, QPointF(400, 200)));
  s->doubleTap();
  vs->advance(300);
  ASSERT_DOUBLE_EQ(s->userScaleFactor(), 2);
  const QPointF corner = onBody(*s, s->cropRect().bottomRight() - QPointF(2, 2));
  drag(*s, corner, QPointF(835, 635), 2, false);  // within 10 px of the body's corner
  EXPECT_TRUE(s->zoomingOutside());
  // Each step takes 0.025 off the zoom: the first at once, the next after 16 ms, with the pointer
  // held still. From 2 to 1 takes 40 steps, about 640 ms, so the 1000 ms below are enough.
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 1.975);
  vs->advance(16);
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 1.95);
  EXPECT_TRUE(near(s->cropRect(), s->viewRect()));
  vs->advance(1000);
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 1);
  EXPECT_FALSE(s->zoomingOutside());
  // The press must be ended and its animations finished before the second half starts from a reset
  // tool.
  s->pointerUp();
  s->scaleEnd(0);
  vs->advance(500);

  // Free: the crop stops at the zoomed picture's edge, the zoom stays.
  s->reset();
  vs->advance(300);
  s->keyboardZoom(0.2);
  vs->advance(300);
  const QPointF br = onBody(*s, s->cropRect().bottomRight() - QPointF(2, 2));
  drag(*s, br, QPointF(1000, 700), 2, false);  // the pointer held beyond the body
  EXPECT_FALSE(s->zoomingOutside());
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 1.2);
  // At zoom 1.2 the picture is 960 × 480 about the same centre and overhangs the box by 80 and 40.
  // The pointer, at (980, 580) on this plane, lies beyond both edges.
  EXPECT_DOUBLE_EQ(s->cropRect().right(), 800 + 0.2 * 400);  // the zoomed picture's edges
  EXPECT_DOUBLE_EQ(s->cropRect().bottom(), 400 + 0.2 * 200);
}

TEST_F(CropGestures, PanningFollowsThePointerAndThreePointersChangeNothing) {
  auto s = open({1000, 500});
  s->keyboardZoom(0.2);
  vs->advance(300);
  s->rotate();
  vs->advance(300);
  // A picture point under the pointer stays under it while the press pans (turned and zoomed).
  const QPointF from = onBody(*s, QPointF(400, 200));
  // The picture point is remembered in box coordinates, free of turn, zoom and pan, so mapping it
  // back afterwards shows where the pan has carried it.
  const QPointF picture = s->bodyToBox(from);
  drag(*s, from, from + QPointF(15, -10), 3, false);
  EXPECT_TRUE(near(s->boxToBody().map(picture), from + QPointF(15, -10), 1e-6));
  s->pointerUp();
  s->scaleEnd(0);

  const auto before = s->history().size();
  const QPointF pan = s->translate();
  const QRectF crop = s->cropRect();
  s->scaleStart(from, 3);
  vs->advance(2);
  // With one or two pointers such an update would pan or zoom. With three, pan, crop and history
  // must stay exactly as they were, so the checks use no tolerance.
  s->scaleUpdate({from + QPointF(50, 50), {50, 50}, 2, 3});
  s->scaleEnd(3);
  vs->advance(500);
  EXPECT_EQ(s->translate(), pan);
  EXPECT_EQ(s->cropRect(), crop);
  EXPECT_EQ(s->history().size(), before);
  EXPECT_FALSE(s->gestureActive());
}

TEST_F(CropGestures, TwoPointersZoomAboutTheStartAndTheGridFadesInAndOut) {
  auto s = open({1000, 500});
  const QPointF c = onBody(*s, QPointF(400, 200));
  s->pointerDown();
  s->pointerDown();
  s->scaleStart(c, 2);
  EXPECT_TRUE(s->gridShown());
  vs->advance(100);
  EXPECT_DOUBLE_EQ(s->gridOpacity(), 1);
  s->scaleUpdate({c, {}, 3, 2});
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 3);
  s->scaleUpdate({c, {}, 9, 2});
  // The zoom is capped at 7, whatever the pinch asks for.
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 7);
  s->pointerUp();
  s->pointerUp();
  s->scaleEnd(0);
  // The grid is switched off shortly after the last pointer leaves, and only then fades over 100
  // ms.
  vs->advance(10);
  EXPECT_FALSE(s->gridShown());
  vs->advance(100);
  EXPECT_DOUBLE_EQ(s->gridOpacity(), 0);
}

TEST_F(CropGestures, AGestureEndDuringATurnRunsWhenTheTurnEnds) {
  auto s = open({1000, 500});
  const QPointF from = onBody(*s, QPointF(400, 200));
  drag(*s, from, from + QPointF(10, 0), 2, false);
  ASSERT_TRUE(s->gestureActive());
  s->rotate();  // R while the button is held
  s->pointerUp();
  s->scaleEnd(0);
  // The end of the drag arrives while the turn holds the lock, so it is kept and run when the turn
  // finishes. Were it dropped, the gesture would stay active and done could not go ahead.
  EXPECT_TRUE(s->gestureActive());  // held back by the turn's lock
  vs->advance(250);
  EXPECT_FALSE(s->gestureActive());
  EXPECT_FALSE(s->interactionLocked());
  EXPECT_DOUBLE_EQ(s->history().back().angle, -kPiHalf());
  EXPECT_TRUE(s->beginDone().has_value());
}

TEST_F(CropGestures, CrossedBoundsInATinyFrameNeverLeaveTheLock) {
  // The working area is 120 × 60 and the smallest crop is 81, so an edge's lower limit lies above
  // its upper one. The drag must then leave the height at 60 and still release the lock.
  auto s = open({1000, 500}, {}, {160, 100});  // the box is 120 × 60, lower than the smallest crop
  ASSERT_EQ(s->imageBoxSize(), QSizeF(120, 60));
  const QPointF bottom = onBody(*s, s->cropRect().bottomLeft() + QPointF(60, 0));
  drag(*s, bottom, bottom - QPointF(0, 20), 2);
  vs->advance(500);
  EXPECT_FALSE(s->interactionLocked());
  EXPECT_FALSE(s->gestureActive());
  EXPECT_DOUBLE_EQ(s->cropRect().height(), 60);
}
