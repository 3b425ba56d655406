// The crop tool's commands (wheel, keys, turns, mirrors, reset, ratio) and its history.

#include "crop_fixture.h"

#include <QKeyEvent>
#include <vector>

#include "pictavo/tools/crop_rotate/crop_keys.h"

using namespace pictavo;
using crop_test::near;

using CropCommands = CropFixture;
using CropHistory = CropFixture;

namespace {

// The state at user zoom `zoom` through double tap (2) and keyboard steps.
void zoomTo(CropRotateState& s, VirtualScheduler& vs, double zoom) {
  // Steps upwards only, at most 0.2 at a time, and waits for each animation to end before reading
  // the scale again. The tolerance stops a rounding remainder from causing one more tiny step.
  // Each step adds a history entry, so callers must count entries afterwards.
  while (s.userScaleFactor() < zoom - 1e-9) {
    s.keyboardZoom(std::min(0.2, zoom - s.userScaleFactor()));
    vs.advance(250);
  }
}

}  // namespace

TEST_F(CropCommands, WheelStepsFollowTheDeltaStayWithinOneAndSevenAndRecordOnceAtRest) {
  struct Case {
    double from;
    double deltaY;
    double to;
  };
  // At the limits the step is cut short: 1.05 less 0.2 would be 0.85, but the zoom stops at 1.
  const std::vector<Case> cases = {
      {2, 100, 1.8},  {2, 10, 1.95}, {2, -100, 2.2}, {2, 400, 1.8},  // the step is clamped to 0.05..0.2
      {1, 100, 1},    {7, -100, 7},  {1.05, 100, 1}, {2, 0, 2},
  };
  for (const Case& c : cases) {
    auto s = open({1000, 500});
    zoomTo(*s, *vs, c.from);
    const size_t entries = s->history().size();
    s->mouseScroll(onBody(*s, QPointF(400, 200)), c.deltaY);
    EXPECT_NEAR(s->userScaleFactor(), c.to, 1e-9) << c.from << " " << c.deltaY;
    // One entry is due 350 ms after the notch and not a millisecond sooner. It is expected even
    // where the zoom did not change, as at 1, at 7 or with a delta of 0.
    vs->advance(349);
    EXPECT_EQ(s->history().size(), entries);
    vs->advance(1);
    EXPECT_EQ(s->history().size(), entries + 1);
  }

  // Notches in a row make one entry, 350 ms after the last.
  auto s = open({1000, 500});
  const QPointF at = onBody(*s, QPointF(600, 300));
  // Taken before zooming, so that mapping it back afterwards shows whether the picture slid under
  // the pointer.
  const QPointF picturePoint = s->bodyToBox(at);
  // The 200 ms gaps are shorter than the 350 ms rest, so each notch restarts the wait. After the
  // loop the last notch is 200 ms old, and another 150 ms completes the rest. Three steps of 0.2
  // give 1.6.
  for (int i = 0; i < 3; ++i) {
    s->mouseScroll(at, -100);
    vs->advance(200);
  }
  EXPECT_EQ(s->history().size(), 1u);
  vs->advance(150);
  ASSERT_EQ(s->history().size(), 2u);
  EXPECT_NEAR(s->history().back().scaleUser, 1.6, 1e-9);
  EXPECT_TRUE(near(s->boxToBody().map(picturePoint), at, 1e-6));  // zoomed about the pointer
}

TEST_F(CropCommands, TheWheelIsIgnoredWhileAnAnimationHoldsTheLock) {
  auto s = open({1000, 500});
  s->doubleTapDown(onBody(*s, QPointF(400, 200)));
  s->doubleTap();
  vs->advance(100);
  // The virtual clock stands still between the two readings, so any difference could only come
  // from the wheel.
  const double mid = s->userScaleFactor();
  s->mouseScroll(onBody(*s, QPointF(400, 200)), -100);
  EXPECT_EQ(s->userScaleFactor(), mid);
}

TEST_F(CropCommands, KeyboardZoomAndPanAnimateAndRecordOnce) {
  auto s = open({1000, 500});
  s->keyboardZoom(0.2);
  vs->advance(100);
  EXPECT_GT(s->userScaleFactor(), 1);
  EXPECT_LT(s->userScaleFactor(), 1.2);
  vs->advance(150);
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 1.2);
  // The opening state is the first entry and the zoom the second; the frames in between add none.
  EXPECT_EQ(s->history().size(), 2u);
  s->keyboardPan({0, 20});  // the up arrow: the picture moves down
  vs->advance(250);
  EXPECT_TRUE(near(s->translate(), QPointF(0, 20)));
  EXPECT_EQ(s->history().size(), 3u);

  // Turned a quarter, the same key still moves the picture down on screen.
  s->rotate();
  vs->advance(250);
  // Movement is measured in body coordinates, since the stored offset alone does not tell the
  // direction on screen once the picture is turned.
  const QPointF centre = s->boxToBody().map(QPointF(400, 200));
  s->keyboardPan({0, 20});
  vs->advance(250);
  const QPointF moved = s->boxToBody().map(QPointF(400, 200)) - centre;
  EXPECT_NEAR(moved.x(), 0, 1e-9);
  EXPECT_GT(moved.y(), 0);
}

TEST_F(CropCommands, QuarterTurnsMirrorsAndTheWayBackOfReset) {
  auto s = open({1000, 500});
  s->flip();
  EXPECT_TRUE(s->flipX());
  s->flip();
  s->rotate();
  vs->advance(250);
  s->flip();  // turned a quarter: left to right on screen is the picture's top to bottom
  EXPECT_TRUE(s->flipY());
  EXPECT_FALSE(s->flipX());
  s->flip();

  // With the turn made above this makes four, so the angle has run on to a full circle instead of
  // wrapping to 0.
  for (int i = 0; i < 3; ++i) {
    s->rotate();
    vs->advance(250);
  }
  EXPECT_EQ(s->quarterTurns(), 4);
  EXPECT_NEAR(s->displayedAngle(), -2 * crop_test::kPi, 1e-12);
  s->reset();
  EXPECT_DOUBLE_EQ(s->displayedAngle(), 0);  // a whole turn goes back without spinning
  vs->advance(250);

  // After one or two turns back clockwise (the angle rises to 0); after three on round.
  struct Case {
    int turns;
    double start;
  };
  // Three turns stand at -3/2 pi, which looks the same as +1/2 pi. Starting from the latter, the
  // way to 0 is one quarter in the direction already taken instead of three back.
  const std::vector<Case> cases = {{1, -kPiHalf()}, {2, -2 * kPiHalf()}, {3, kPiHalf()}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.turns; ++i) {
      s->rotate();
      vs->advance(250);
    }
    s->reset();
    EXPECT_NEAR(s->displayedAngle(), c.start, 1e-12) << c.turns;
    vs->advance(128);
    // One turn after 128 ms: 1 - 128 / 250 = 0.488 of the quarter is left, about -0.767 radians.
    EXPECT_NEAR(s->displayedAngle(), c.start * (1 - 128.0 / 250), 1e-12) << c.turns;  // linear
    vs->advance(122);
    EXPECT_DOUBLE_EQ(s->displayedAngle(), 0);
    EXPECT_EQ(s->quarterTurns(), 0);
  }
}

TEST_F(CropCommands, ChoosingASquareAfterATurnAndAZoomShowsTheUnturnedPictureWithACentredSquare) {
  auto s = open({1000, 500});
  s->rotate();
  vs->advance(250);
  zoomTo(*s, *vs, 1.4);
  s->flip();
  // Choosing a ratio drops the turn, zoom, pan and mirror made before it. The square then takes
  // the full height of the 800 × 400 box: side 400, left edge (800 - 400) / 2 = 200.
  s->updateAspectRatio(1);
  vs->advance(300);
  EXPECT_EQ(s->quarterTurns(), 0);
  EXPECT_DOUBLE_EQ(s->displayedAngle(), 0);
  EXPECT_FALSE(s->flipX() || s->flipY());
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), 1);
  EXPECT_TRUE(near(s->translate(), QPointF()));
  EXPECT_TRUE(near(s->cropRect(), QRectF(200, 0, 400, 400)));
  EXPECT_DOUBLE_EQ(s->aspectRatio(), 1);
  const TransformConfigs& e = s->history().back();
  EXPECT_EQ(e.angle, 0);
  EXPECT_DOUBLE_EQ(e.scaleRotation, s->fitScale());
  EXPECT_DOUBLE_EQ(e.aspectRatio, 1);
}

TEST_F(CropCommands, TheOwnRatioUsesThePicturesProportions) {
  auto s = open({1000, 500});
  s->updateAspectRatio(0);  // "原始"
  // ratio() is height over width, 500 / 1000, whereas the argument of updateAspectRatio is width
  // over height; 0 asks for the picture's own shape.
  EXPECT_DOUBLE_EQ(s->ratio(), 0.5);
  EXPECT_TRUE(near(s->viewRect(), QRectF(0, 0, 800, 400)));
  s->updateAspectRatio(0.75);  // "3*4"
  // Full height 400 gives a width of 400 × 0.75 = 300, centred at (800 - 300) / 2 = 250.
  EXPECT_TRUE(near(s->viewRect(), QRectF(250, 0, 300, 400)));
}

// ---- history ----------------------------------------------------------------------------------------

TEST_F(CropHistory, CropThenTurnUndoTwiceRedoAndANewEntryDropsTheRedo) {
  auto s = open({1000, 500});
  EXPECT_TRUE(s->history().front().isEmpty());
  EXPECT_FALSE(s->canUndo());
  EXPECT_FALSE(s->canRedo());
  s->updateAspectRatio(1);
  s->rotate();
  vs->advance(250);
  ASSERT_EQ(s->history().size(), 3u);
  EXPECT_EQ(s->historyPosition(), 2);

  s->undoAction();
  // The position moves at once, while the picture needs the following 250 ms to get there.
  EXPECT_EQ(s->historyPosition(), 1);
  vs->advance(250);
  EXPECT_EQ(s->quarterTurns(), 0);
  EXPECT_TRUE(near(s->cropRect(), QRectF(200, 0, 400, 400)));
  s->undoAction();
  vs->advance(250);
  EXPECT_EQ(s->historyPosition(), 0);
  EXPECT_TRUE(near(s->cropRect(), QRectF(0, 0, 800, 400)));  // the untouched picture
  // -1 is the value of a free crop, with no ratio held.
  EXPECT_DOUBLE_EQ(s->aspectRatio(), -1);
  s->undoAction();  // at the first entry: nothing
  EXPECT_EQ(s->historyPosition(), 0);

  s->redoAction();
  vs->advance(250);
  EXPECT_TRUE(near(s->cropRect(), QRectF(200, 0, 400, 400)));
  EXPECT_DOUBLE_EQ(s->aspectRatio(), 1);
  EXPECT_TRUE(s->canRedo());

  // Made at position 1, the mirror replaces entry 2, so the size stays 3 although an entry was
  // added. The redo after it has nothing to go to.
  s->flip();
  EXPECT_EQ(s->history().size(), 3u);  // the turn that could have been redone is gone
  EXPECT_FALSE(s->canRedo());
  EXPECT_TRUE(s->history().back().flipX);
  s->redoAction();
  EXPECT_EQ(s->historyPosition(), 2);
}

TEST_F(CropHistory, AFreeCropComesBackWithItsShapeAndStaysFree) {
  auto s = open({1000, 500});
  const QPointF right = onBody(*s, QPointF(800, 200));
  drag(*s, right, onBody(*s, QPointF(500, 200)));  // a free crop 500 × 400
  vs->advance(400);
  const QRectF crop = s->cropRect();
  // Gives the undo something to take back, so that it lands on the entry of the crop itself.
  s->flip();
  s->undoAction();
  vs->advance(250);
  EXPECT_TRUE(near(s->cropRect(), crop, 1e-9));
  EXPECT_DOUBLE_EQ(s->aspectRatio(), -1);
}

TEST_F(CropHistory, EntriesMadeDuringATurnHoldItsEndNotAFrameOfIt) {
  auto s = open({1000, 500});
  s->rotate();
  vs->advance(100);
  s->flip();
  // The entry is written 100 ms into the turn but must hold the angle and fit of its end. Stored
  // as displayed, an undo to it would leave the picture slanted.
  EXPECT_DOUBLE_EQ(s->history().back().angle, -kPiHalf());
  EXPECT_DOUBLE_EQ(s->history().back().scaleRotation, s->fitScale());
  vs->advance(150);
  s->undoAction();  // back to the flip's entry: a quarter turn, not a slant
  vs->advance(250);
  EXPECT_DOUBLE_EQ(s->displayedAngle(), -kPiHalf());
}

TEST_F(CropHistory, KeysActOnPressOnlyAndZNeedsCtrl) {
  auto s = open({1000, 500});
  // Sends a key through both halves, the mapping to an action and its application; the last
  // argument marks an auto-repeat as sent while a key is held.
  const auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    QKeyEvent e(QEvent::KeyPress, key, mods, QString(), repeat);
    applyCropKeyAction(*s, cropKeyAction(e));
  };
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    CropKeyAction action;
  };
  const std::vector<Case> table = {
      {Qt::Key_R, {}, CropKeyAction::rotate},
      {Qt::Key_F, {}, CropKeyAction::flip},
      {Qt::Key_Minus, {}, CropKeyAction::zoomOut},
      {Qt::Key_Minus, Qt::KeypadModifier, CropKeyAction::zoomOut},
      {Qt::Key_PageDown, {}, CropKeyAction::zoomOut},
      {Qt::Key_Plus, Qt::KeypadModifier, CropKeyAction::zoomIn},
      {Qt::Key_PageUp, {}, CropKeyAction::zoomIn},
      {Qt::Key_Up, {}, CropKeyAction::panUp},
      {Qt::Key_Left, {}, CropKeyAction::panLeft},
      {Qt::Key_Z, {}, CropKeyAction::none},
      {Qt::Key_Z, Qt::ShiftModifier, CropKeyAction::none},
      {Qt::Key_Z, Qt::ControlModifier, CropKeyAction::undo},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, CropKeyAction::redo},
      {Qt::Key_X, {}, CropKeyAction::none},
  };
  for (const Case& c : table) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
    EXPECT_EQ(cropKeyAction(e), c.action) << c.key;
  }
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier);
  EXPECT_EQ(cropKeyAction(up), CropKeyAction::none);

  press(Qt::Key_F);
  // Without Ctrl this is no undo, so the position stays at the mirror's entry.
  press(Qt::Key_Z);
  EXPECT_EQ(s->historyPosition(), 1);
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(s->historyPosition(), 0);
  press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(s->historyPosition(), 1);
  press(Qt::Key_Z, Qt::ControlModifier);  // Shift let go: an undo again
  EXPECT_EQ(s->historyPosition(), 0);

  // Holding an arrow pans once: the repeats do nothing.
  zoomTo(*s, *vs, 2);
  const QPointF pan = s->translate();
  press(Qt::Key_Right);
  for (int i = 0; i < 5; ++i) press(Qt::Key_Right, Qt::NoModifier, true);
  vs->advance(300);
  // The right arrow moves the picture 20 to the left. Had the five repeats counted, the offset
  // would have changed by -120.
  EXPECT_TRUE(near(s->translate(), pan + QPointF(-20, 0)));
}
