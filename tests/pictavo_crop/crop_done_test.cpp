// Done: what the tool hands back, also while something still moves; re-opening on an earlier
// result; the tool going away while its animations run; and the result shown by the main editor.

#include "crop_fixture.h"

#include <functional>
#include <vector>

#include "pictavo/model/transformed_content.h"

using namespace pictavo;
using crop_test::near;

using CropDone = CropFixture;
using CropReopen = CropFixture;
using CropLifetime = CropFixture;
using CropResult = CropFixture;

TEST_F(CropDone, WithoutAChangeItReturnsTheStartTransformAndOnlyOnce) {
  auto s = open({1000, 500});
  // An empty optional means that done was refused. An empty transform inside a filled one means
  // that nothing was changed, so the two must be told apart.
  const std::optional<TransformConfigs> r = s->beginDone();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->isEmpty());
  EXPECT_TRUE(s->showFakeHero());
  EXPECT_FALSE(s->beginDone());  // a second press does nothing

  s->rotate();  // nothing acts once done ran
  EXPECT_EQ(s->quarterTurns(), 0);
}

TEST_F(CropDone, WhatStillMovesIsRecordedFirst) {
  // Each wait is shorter than the movement it interrupts, for instance 200 ms against the 350 ms
  // rest of the wheel. The results expected are the end values, not those of the frame on which
  // done was pressed.
  struct Case {
    const char* name;
    std::function<void(CropRotateState&)> act;
    qint64 waitMs;
    std::function<void(const TransformConfigs&, const CropRotateState&)> check;
  };
  const std::vector<Case> cases = {
      {"a turn, done 100 ms later", [](CropRotateState& s) { s.rotate(); }, 100,
       [](const TransformConfigs& r, const CropRotateState& s) {
         EXPECT_DOUBLE_EQ(r.angle, -kPiHalf());
         EXPECT_DOUBLE_EQ(r.scaleRotation, s.fitScale());
       }},
      {"a wheel notch, done before it rests", [this](CropRotateState& s) { s.mouseScroll(onBody(s, {400, 200}), -100); },
       200, [](const TransformConfigs& r, const CropRotateState&) { EXPECT_DOUBLE_EQ(r.scaleUser, 1.2); }},
      {"a double tap", [this](CropRotateState& s) {
         s.doubleTapDown(onBody(s, {400, 200}));
         s.doubleTap();
       },
       50, [](const TransformConfigs& r, const CropRotateState&) { EXPECT_DOUBLE_EQ(r.scaleUser, 2); }},
      {"a keyboard zoom", [](CropRotateState& s) { s.keyboardZoom(0.2); }, 100,
       [](const TransformConfigs& r, const CropRotateState&) { EXPECT_DOUBLE_EQ(r.scaleUser, 1.2); }},
      {"a keyboard pan", [](CropRotateState& s) {
         // The pan begins while the zoom is still running, and the result must hold the pan's full
         // distance.
         s.keyboardZoom(0.2);
         s.keyboardPan({0, 20});
       },
       100, [](const TransformConfigs& r, const CropRotateState&) { EXPECT_TRUE(near(r.offset, QPointF(0, 20))); }},
      {"a release", [this](CropRotateState& s) {
         const QPointF right = onBody(s, {800, 200});
         drag(s, right, onBody(s, {400, 200}));
       },
       150, [](const TransformConfigs& r, const CropRotateState&) {
         // Dragging the right edge to the middle keeps the left half, 400 × 400. It is centred at
         // x = 200, so the picture shifts 200 to the right to bring it to the middle. The 800 ×
         // 600 working area then allows a scale of 600 / 400 = 1.5.
         EXPECT_TRUE(near(r.cropRect, QRectF(200, 0, 400, 400)));
         EXPECT_TRUE(near(r.offset, QPointF(200, 0)));
         EXPECT_DOUBLE_EQ(r.scaleRotation, 1.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = open({1000, 500});
    c.act(*s);
    vs->advance(c.waitMs);
    // Guards the case itself: if everything had come to rest, done would have nothing left to
    // finish and the checks would prove little.
    ASSERT_FALSE(s->settled());
    const std::optional<TransformConfigs> r = s->beginDone();
    ASSERT_TRUE(r);
    EXPECT_TRUE(s->settled());
    EXPECT_TRUE(r->sameAs(s->currentTransform()));  // exactly what the screen shows
    c.check(*r, *s);
    // The still preview that takes over on screen must use the same transform, or the picture
    // would jump as the tool closes.
    EXPECT_TRUE(r->sameAs(s->fakeHeroTransformConfigs()));
  }
}

TEST_F(CropDone, RefusedDuringAGestureAndNotLeftDeadByAGestureEndDuringATurn) {
  auto s = open({1000, 500});
  const QPointF from = onBody(*s, {400, 200});
  // The final false leaves the drag unreleased.
  drag(*s, from, from + QPointF(5, 0), 1, false);
  EXPECT_FALSE(s->beginDone());  // the button is still held
  s->rotate();
  // The end of the gesture must clear the gesture flag even though the turn holds the lock. If the
  // lock swallowed it, gestureActive() would stay true and done would be refused from then on.
  s->pointerUp();
  s->scaleEnd(0);  // arrives while the turn holds the lock
  const std::optional<TransformConfigs> r = s->beginDone();
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->angle, -kPiHalf());
  EXPECT_FALSE(s->gestureActive());
}

TEST_F(CropDone, TheStillPreviewsLayersFollowTheResult) {
  // Built by hand because the setup has to carry a layer. The steps that follow bring the tool to
  // where it accepts commands: a layout, a short wait, then the still preview hidden.
  pictavo::CropRotateSetup setup;
  setup.mainImageSize = {800, 400};
  setup.mainBodySize = {840, 640};
  LayerInit init;
  init.offset = {100, 0};
  setup.layers = {Layer::emoji(QStringLiteral("x"), init)};
  CropRotateState s(setup, *vs);
  s.layoutBody({840, 640});
  vs->advance(60);
  s.hideFakeHero();
  s.rotate();
  const std::optional<TransformConfigs> r = s.beginDone();
  ASSERT_TRUE(r);
  ASSERT_EQ(s.stillLayers().size(), 1u);
  const Layer& l = s.stillLayers().front();
  // Turned a quarter counter-clockwise: right of the centre becomes above it.
  EXPECT_NEAR(l.offset.x(), 0, 1e-9);
  EXPECT_LT(l.offset.y(), 0);
  EXPECT_DOUBLE_EQ(l.rotation, -kPiHalf());
  // The layer is moved, not replaced, so it keeps its identity.
  EXPECT_EQ(l.id, setup.layers.front().id);
}

// ---- re-opening ------------------------------------------------------------------------------------------

TEST_F(CropReopen, ASquareCropComesBackAndUndoingToItShowsItNotTheUntouchedPicture) {
  auto first = open({1000, 500});
  first->updateAspectRatio(1);
  vs->advance(300);
  first->keyboardZoom(0.4);
  vs->advance(300);
  first->keyboardPan({-40, 20});
  vs->advance(300);
  const TransformConfigs earlier = *first->beginDone();
  // Destroys the first tool; with an arrow instead of the dot it would be the crop's own reset.
  first.reset();

  auto s = open({1000, 500}, earlier);
  EXPECT_TRUE(near(s->cropRect(), earlier.cropRect));
  EXPECT_DOUBLE_EQ(s->aspectRatio(), 1);
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), earlier.scaleUser);
  EXPECT_TRUE(near(s->translate(), earlier.offset));
  // The fit follows from the restored square: 600 / 400 in the working area.
  EXPECT_DOUBLE_EQ(s->fitScale(), 1.5);
  // The earlier result is the baseline of the new history, with no untouched picture before it.
  // Otherwise the two undos below would go past the crop the user came in with.
  ASSERT_EQ(s->history().size(), 1u);
  EXPECT_TRUE(s->history().front().sameAs(earlier));

  s->flip();
  s->keyboardZoom(0.6);
  vs->advance(300);
  // The second undo comes while the first is still animating and must still count.
  s->undoAction();
  s->undoAction();
  vs->advance(300);
  EXPECT_EQ(s->historyPosition(), 0);
  EXPECT_TRUE(near(s->cropRect(), earlier.cropRect));  // the earlier crop, as done would return it
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), earlier.scaleUser);
  EXPECT_FALSE(s->flipX());
  const TransformConfigs r = *s->beginDone();
  EXPECT_TRUE(r.sameAs(earlier));
}

TEST_F(CropReopen, AFreeCropComesBackWithTurnMirrorZoomAndPanAndStaysFree) {
  // The order matters: the mirror comes after the turn, so at one quarter turn it is stored as
  // flipY, and the re-opened tool has to restore both together.
  const TransformConfigs earlier = resultOf(
      [this](CropRotateState& s) {
        const QPointF right = onBody(s, {800, 200});
        drag(s, right, onBody(s, {520, 200}));
        vs->advance(400);
        s.rotate();
        vs->advance(250);
        s.flip();
        s.keyboardZoom(0.2);
        vs->advance(250);
      });
  auto s = open({1000, 500}, earlier);
  EXPECT_TRUE(near(s->cropRect(), earlier.cropRect, 1e-9));
  EXPECT_EQ(s->quarterTurns(), 1);
  EXPECT_TRUE(s->flipY());
  EXPECT_DOUBLE_EQ(s->userScaleFactor(), earlier.scaleUser);
  EXPECT_TRUE(near(s->translate(), earlier.offset));
  EXPECT_DOUBLE_EQ(s->aspectRatio(), -1);
  EXPECT_NEAR(s->fitScale(), earlier.scaleRotation, 1e-9);
}

TEST_F(CropReopen, ElevenQuarterTurnsCountAsElevenSoMirrorsAndTheNextTurnStayRight) {
  const TransformConfigs earlier = resultOf(
      [this](CropRotateState& s) {
        // The turns are requested without waiting in between, and each one counts; a single wait
        // then lets the last animation end.
        for (int i = 0; i < 11; ++i) s.rotate();
        vs->advance(250);
      });
  ASSERT_DOUBLE_EQ(earlier.angle, 11 * CropRotateState::kQuarterTurn);
  ASSERT_LT(std::abs(earlier.angle * 2 / crop_test::kPi), 11);  // just below: truncating would give 10

  auto s = open({1000, 500}, earlier);
  EXPECT_EQ(s->quarterTurns(), 11);
  s->flip();
  EXPECT_TRUE(s->flipY());  // left to right on screen for an odd count
  EXPECT_FALSE(s->flipX());
  s->rotate();
  vs->advance(250);
  // The angle goes on from eleven quarters to twelve rather than starting again from its remainder
  // within a circle.
  EXPECT_NEAR(s->displayedAngle(), 12 * CropRotateState::kQuarterTurn, 1e-12);
}

// ---- the tool going away ----------------------------------------------------------------------------------

TEST_F(CropLifetime, NothingRunsOnAfterTheToolIsGone) {
  // Each action leaves something pending, be it an animation, a timer or a step owed after a
  // frame. Destroying the tool has to cancel it, since a callback firing later would reach into a
  // destroyed object.
  struct Case {
    const char* name;
    std::function<void(CropRotateState&)> act;
  };
  const std::vector<Case> cases = {
      {"opening", [](CropRotateState&) {}},
      {"fade-in", [](CropRotateState& s) { s.hideFakeHero(); }},
      {"turn", [](CropRotateState& s) { s.rotate(); }},
      {"wheel rest", [this](CropRotateState& s) { s.mouseScroll(onBody(s, {400, 200}), -100); }},
      {"double tap",
       [this](CropRotateState& s) {
         s.doubleTapDown(onBody(s, {400, 200}));
         s.doubleTap();
       }},
      {"keyboard pan", [](CropRotateState& s) { s.keyboardPan({20, 0}); }},
      {"release and grid fade",
       [this](CropRotateState& s) {
         const QPointF right = onBody(s, {800, 200});
         drag(s, right, onBody(s, {400, 200}));
       }},
      {"drag-out zoom",
       [this](CropRotateState& s) {
         // Zoomed to 2 with the corner handle then held at (835, 635), beyond the working area
         // that ends 20 short of the body's edges. The drag is not released, so the zoom it causes
         // is still going on.
         s.updateAspectRatio(1);
         s.doubleTapDown(onBody(s, {400, 200}));
         s.doubleTap();
         vs->advance(300);
         drag(s, onBody(s, s.cropRect().bottomRight() - QPointF(2, 2)), {835, 635}, 2, false);
       }},
      {"window resize", [](CropRotateState& s) { s.layoutBody({1000, 800}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pictavo::CropRotateSetup setup;
    setup.mainImageSize = {1000, 500};
    setup.mainBodySize = {840, 640};
    setup.transformConfigs.angle = CropRotateState::kQuarterTurn;  // re-opened: a fit is owed after a frame
    setup.transformConfigs.originalSize = {800, 400};
    setup.transformConfigs.cropRect = QRectF(0, 0, 800, 400);
    auto s = std::make_unique<CropRotateState>(setup, *vs);
    int calls = 0;
    // Both callbacks share one counter, as any call after the end is equally wrong.
    s->repaint = [&calls] { ++calls; };
    s->rebuild = [&calls] { ++calls; };
    s->layoutBody({840, 640});
    // The opening case skips the wait so that the tool is destroyed while the opening itself is
    // under way.
    if (std::string(c.name) != "opening") vs->advance(60);
    c.act(*s);
    // If nothing were pending, the checks after the destruction would pass without testing
    // anything.
    ASSERT_FALSE(vs->idle());
    s.reset();
    // Read after the destruction, so calls made during it are not held against the tool.
    const int before = calls;
    EXPECT_TRUE(vs->idle());  // every pending step was cancelled with the tool
    vs->advance(2000);
    EXPECT_EQ(calls, before);
  }
}

// ---- the result in the main editor --------------------------------------------------------------------------

TEST_F(CropResult, TheMainEditorShowsWhatTheCropShowedInTheSameTurnAndMirror) {
  struct Case {
    const char* name;
    std::function<void(CropRotateState&)> act;
  };
  const std::vector<Case> cases = {
      {"free crop",
       [this](CropRotateState& s) {
         drag(s, onBody(s, {800, 400}), onBody(s, {560, 300}));
         vs->advance(400);
       }},
      {"square, turned, mirrored, zoomed and panned",
       [this](CropRotateState& s) {
         // The ratio has to come before the turn, because choosing one takes turns, mirrors and
         // zoom back.
         s.updateAspectRatio(1);
         s.rotate();
         vs->advance(250);
         s.flip();
         s.keyboardZoom(0.6);
         vs->advance(250);
         s.keyboardPan({20, -20});
         vs->advance(250);
       }},
      {"16*9 after three turns",
       [this](CropRotateState& s) {
         s.updateAspectRatio(16.0 / 9.0);
         for (int i = 0; i < 3; ++i) s.rotate();
         vs->advance(250);
         // Tapped away from the centre, so that the result also carries an offset.
         s.doubleTapDown(onBody(s, {300, 150}));
         s.doubleTap();
         vs->advance(250);
       }},
  };
  const QSizeF body(840, 640);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = open({1000, 500}, {}, body);
    c.act(*s);
    const TransformConfigs r = *s->beginDone();
    const TransformedContentGeometry g = transformedContentGeometry(body, r);
    ASSERT_TRUE(g.clipped);

    // The crop's corners as picture-box points, where the tool shows them and where the main editor
    // clips: the same points, and the two screens differ only by one positive scale.
    const QRectF crop = r.cropRect;
    const QPointF c0(crop.width() / 2, crop.height() / 2);
    const QPointF toolCentre(body.width() / 2, body.height() / 2);
    const QPointF mainCentre = g.boxToSpace.map(s->bodyToBox(toolCentre));
    // Set by the first corner and then required of the other three.
    double k = 0;
    const QPointF corners[] = {crop.topLeft(), crop.topRight(), crop.bottomRight(), crop.bottomLeft()};
    for (const QPointF& corner : corners) {
      const QPointF boxPoint = s->bodyToBox(onBody(*s, corner));
      // Clip coordinates have their origin at the crop's centre, whereas the crop rectangle is
      // given in the picture's box.
      const QPointF clipCorner = corner - crop.center();
      EXPECT_TRUE(near(g.clipToSpace.map(clipCorner), g.boxToSpace.map(boxPoint), 1e-6));
      const QPointF onTool = onBody(*s, corner) - toolCentre;
      const QPointF onMain = g.boxToSpace.map(boxPoint) - mainCentre;
      const double f = QLineF(QPointF(), onTool).length() / QLineF(QPointF(), onMain).length();
      if (k == 0) k = f;
      EXPECT_NEAR(f, k, 1e-9);
      // Equal lengths alone would also hold for a turned or mirrored crop. Comparing the vectors,
      // with k positive as a ratio of lengths, rules out both.
      EXPECT_TRUE(near(onTool, onMain * k, 1e-6));
    }
    EXPECT_NEAR(mainCentre.x(), body.width() / 2, 1e-6);
    EXPECT_NEAR(mainCentre.y(), body.height() / 2, 1e-6);

    // Each fills its space on one side: the tool its working area, the main editor its body.
    const QRectF shownByTool = s->painterToBody().mapRect(crop);
    // The tool leaves a margin of 20 on each side. The larger of the two shares must be 1: a 560 ×
    // 300 crop in 800 × 600 grows by 800 / 560, filling the width and about 0.71 of the height.
    EXPECT_NEAR(std::max(shownByTool.width() / (body.width() - 40), shownByTool.height() / (body.height() - 40)), 1,
                1e-9);
    // The corners are -c0 and +c0, the crop's size laid around the origin as clipToSpace expects.
    const QRectF shownByMain = g.clipToSpace.mapRect(QRectF(-c0, -c0 + 2 * c0));
    EXPECT_NEAR(std::max(shownByMain.width() / body.width(), shownByMain.height() / body.height()), 1, 1e-9);
  }
}
