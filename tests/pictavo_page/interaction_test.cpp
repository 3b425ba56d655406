// Layer handling without the page: centre and 45° snapping, the keys' and the wheel's steps, the
// re-mapping on resize, and the hit tests through transforms.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

#include "pictavo/page/deferred_pointer.h"
#include "pictavo/page/layer_interaction.h"
#include "pictavo/page/layer_view.h"
#include "pictavo/page/scale_gesture.h"
#include "time/virtual_scheduler.h"

using namespace pictavo;

namespace {

constexpr double kDeg = std::numbers::pi / 180;

Layer emoji(QPointF offset = {}, double rotation = 0) {
  LayerInit init;
  init.offset = offset;
  init.rotation = rotation;
  return Layer::emoji(QStringLiteral("😀"), init);
}

// One pointer moving by `dx` from `pointer`, as the body's gesture reports it.
ScaleUpdateDetails moved(QPointF& pointer, double dx, double dy = 0) {
  ScaleUpdateDetails d;
  d.focalPointDelta = QPointF(dx, dy);
  pointer += d.focalPointDelta;
  d.focalPoint = pointer;
  return d;
}

}  // namespace

TEST(CentreSnap, CrossingSnapsHoldsWithinTenAndFollowsFromTheCentre) {
  LayerInteractionManager m;
  Layer layer = emoji({-40, 200});
  QPointF pointer(300, 400);
  m.startGesture(layer, pointer);

  struct Step {
    double dx;
    double x;
    bool line;
  };
  // −40 by +80 crosses the centre: held at 0 with the line; 10 further stays there; one more (11
  // past the snap point) lets go and the layer follows from the centre: 1, not 11.
  const Step steps[] = {{80, 0, true}, {10, 0, true}, {1, 1, false}, {5, 6, false}};
  for (const Step& s : steps) {
    m.calculateMovement(layer, moved(pointer, s.dx), std::nullopt, {}, 1);
    EXPECT_DOUBLE_EQ(layer.offset.x(), s.x) << "after +" << s.dx;
    EXPECT_EQ(m.showVerticalHelperLine, s.line) << "after +" << s.dx;
  }
  EXPECT_FALSE(m.showHorizontalHelperLine);  // y stayed well below the centre
  EXPECT_DOUBLE_EQ(layer.offset.y(), 200);
}

TEST(CentreSnap, ALayerStartingNearTheCentreSnapsOnlyAfterCrossing) {
  LayerInteractionManager m;
  Layer layer = emoji({-5, 300});
  QPointF pointer(0, 0);
  m.startGesture(layer, pointer);
  m.calculateMovement(layer, moved(pointer, 8), std::nullopt, {}, 1);
  EXPECT_DOUBLE_EQ(layer.offset.x(), 3);  // no snap on the first update
  EXPECT_FALSE(m.showVerticalHelperLine);
  m.calculateMovement(layer, moved(pointer, 20), std::nullopt, {}, 1);
  EXPECT_DOUBLE_EQ(layer.offset.x(), 23);  // on the right now
  m.calculateMovement(layer, moved(pointer, -30), std::nullopt, {}, 1);
  EXPECT_DOUBLE_EQ(layer.offset.x(), 0);  // crossed back: snapped
  EXPECT_TRUE(m.showVerticalHelperLine);
}

TEST(CentreSnap, RemoveAreaHoverIsReportedOnChangeOnly) {
  LayerInteractionManager m;
  Layer layer = emoji({100, 100});
  QPointF pointer(200, 200);
  m.startGesture(layer, pointer);
  QList<bool> reports;
  const QRectF area(0, 0, 56, 56);
  for (const QPointF d : {QPointF(-170, -170), QPointF(1, 1), QPointF(100, 100)})
    m.calculateMovement(layer, moved(pointer, d.x(), d.y()), area, [&](bool over) { reports << over; }, 1);
  EXPECT_EQ(reports, (QList<bool>{true, false}));
}

TEST(RotationSnap, ForwardFromThirtyAndBack) {
  const PictavoConfigs configs;
  LayerInteractionManager m;
  Layer layer = emoji({0, 0}, 30 * kDeg);
  m.startGesture(layer, {0, 0});
  struct Step {
    double gestureAngle;  // degrees the layer would have without snapping
    double shown;         // degrees it has
    bool line;
  };
  const Step steps[] = {
      {44, 44, false}, {46, 45, true}, {50, 45, true}, {51, 51, false},  // forwards
      {50, 50, false}, {44, 45, true}, {40, 45, true}, {39, 39, false},  // and back
  };
  for (const Step& s : steps) {
    ScaleUpdateDetails d;
    d.pointerCount = 2;
    d.rotation = (s.gestureAngle - 30) * kDeg;
    m.calculateScaleRotate(layer, configs, d, {540, 360}, 1);
    EXPECT_NEAR(layer.rotation / kDeg, s.shown, 1e-9) << "at " << s.gestureAngle;
    EXPECT_EQ(m.showRotationHelperLine, s.line) << "at " << s.gestureAngle;
  }
  EXPECT_NEAR(m.rotationLineAngle / kDeg, 45, 1e-9);
  EXPECT_DOUBLE_EQ(m.rotationLineX, 540);  // centred on the layer
}

TEST(RotationSnap, AGestureStartingOnAMultipleIsNotCaughtAtOnce) {
  const PictavoConfigs configs;
  LayerInteractionManager m;
  Layer layer = emoji({0, 0}, 45 * kDeg);
  m.startGesture(layer, {0, 0});
  ScaleUpdateDetails d;
  d.pointerCount = 2;
  d.rotation = 3 * kDeg;
  m.calculateScaleRotate(layer, configs, d, {}, 1);
  EXPECT_NEAR(layer.rotation / kDeg, 48, 1e-9);
  EXPECT_FALSE(m.showRotationHelperLine);
}

TEST(RotationSnap, TheHandleScalesByDistanceAndTurnsByDirection) {
  const PictavoConfigs configs;
  LayerInteractionManager m;
  Layer layer = emoji({100, 0});
  // A 100 × 50 layer at scale 1; its frame reports 124.8 × 74.8.
  m.handleLayerSize = QSizeF(100 + 2 * 12.4, 50 + 2 * 12.4);
  m.handleLayerScale = 1;
  m.startGesture(layer, {0, 0});
  const QPointF centre(500, 300), corner(50, 25);
  // The pointer on the corner: unchanged. Twice as far along the same line: twice the scale.
  m.calculateInteractiveButtonScaleRotate(layer, configs, centre + layer.offset + corner, {}, centre, 1);
  EXPECT_NEAR(layer.scale, 1, 1e-9);
  EXPECT_NEAR(layer.rotation, 0, 1e-9);
  m.calculateInteractiveButtonScaleRotate(layer, configs, centre + layer.offset + 2 * corner, {}, centre, 1);
  EXPECT_NEAR(layer.scale, 2, 1e-9);
  // A mirrored layer reads the pointer mirrored: the same corner on the other side.
  layer.flipX = true;
  m.calculateInteractiveButtonScaleRotate(layer, configs, centre + layer.offset + QPointF(-50, 25), {}, centre, 1);
  EXPECT_NEAR(layer.scale, 1, 1e-9);
  EXPECT_NEAR(layer.rotation, 0, 1e-9);
}

TEST(KeysAndWheel, StepsByLayerKindWithAFloorOfOneTenth) {
  Layer text = Layer::text(TextLayerData{QStringLiteral("Hi")});
  Layer paint = Layer::painting(PaintingLayerData{});
  Layer e = emoji();
  struct Case {
    Layer* layer;
    double from;
    bool out;
    double to;
  };
  const Case cases[] = {
      {&text, 0.2, true, 0.1},   // not 0.05
      {&text, 0.1, false, 0.25},
      {&paint, 1.0, true, 0.9},
      {&e, 1.0, false, 1.48},
      {&e, 0.3, true, 0.1},
  };
  for (const Case& c : cases) {
    c.layer->scale = c.from;
    DesktopInteractionManager::keyboardZoom(*c.layer, c.out);
    EXPECT_NEAR(c.layer->scale, c.to, 1e-12);
  }
}

TEST(KeysAndWheel, KeysMapToActionsWithTheModifiersOfTheirOwnEvent) {
  using A = DesktopInteractionManager::KeyAction;
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    A action;
  };
  const Case cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, A::escape},
      {Qt::Key_Down, Qt::NoModifier, A::zoomOut},      {Qt::Key_PageDown, Qt::NoModifier, A::zoomOut},
      {Qt::Key_Minus, Qt::KeypadModifier, A::zoomOut}, {Qt::Key_Up, Qt::NoModifier, A::zoomIn},
      {Qt::Key_Plus, Qt::NoModifier, A::zoomIn},       {Qt::Key_Left, Qt::NoModifier, A::rotateLeft},
      {Qt::Key_Right, Qt::NoModifier, A::rotateRight}, {Qt::Key_Z, Qt::ControlModifier, A::undo},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, A::redo},
      // A Ctrl whose key-up went to another window must not turn a plain Z into undo.
      {Qt::Key_Z, Qt::NoModifier, A::none},
      {Qt::Key_Z, Qt::ShiftModifier, A::none},
  };
  for (const Case& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
    EXPECT_EQ(DesktopInteractionManager::keyAction(e), c.action) << c.key;
  }
  const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
  EXPECT_EQ(DesktopInteractionManager::keyAction(repeat), A::none);
  const QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(DesktopInteractionManager::keyAction(up), A::none);
}

TEST(KeysAndWheel, WheelZoomsOrWithShiftTurnsOneStepPerNotch) {
  DesktopInteractionManager d;
  Layer e = emoji();
  const auto wheel = [&](int angle, Qt::KeyboardModifiers mods) {
    const QWheelEvent w(QPointF(), QPointF(), QPoint(), QPoint(0, angle), Qt::LeftButton, mods, Qt::NoScrollPhase, false);
    return d.mouseScroll(w, &e);
  };
  EXPECT_TRUE(wheel(120, Qt::NoModifier));  // up: in
  EXPECT_NEAR(e.scale, 1.48, 1e-12);
  EXPECT_TRUE(wheel(-120, Qt::ShiftModifier));  // Shift, down: −5°
  EXPECT_NEAR(e.rotation, -0.087266, 1e-12);
  EXPECT_NEAR(e.scale, 1.48, 1e-12);
  // A fine wheel reporting halves of a notch moves once the two halves make one.
  EXPECT_FALSE(wheel(60, Qt::ShiftModifier));
  EXPECT_TRUE(wheel(60, Qt::ShiftModifier));
  EXPECT_NEAR(e.rotation, 0, 1e-12);
  EXPECT_FALSE(wheel(0, Qt::NoModifier));
  EXPECT_FALSE(d.mouseScroll(QWheelEvent(QPointF(), QPointF(), QPoint(), QPoint(0, 120), Qt::LeftButton, {},
                                         Qt::NoScrollPhase, false),
                             nullptr));
}

TEST(Resize, HalvingTheWidthHalvesScaleAndOffsetWhileTheWidthLimits) {
  SizesManager sizes;
  sizes.decodedImageSize = {800, 400};  // 2 : 1, limited by the width in 1000 × 608
  std::vector<EditorStateHistory> history(2);
  LayerInit init;
  init.offset = {100, -40};
  init.scale = 2;
  history[1].layers.push_back(Layer::emoji(QStringLiteral("😀"), init));
  sizes.recalculateLayerPosition(history, {1000, 608}, {500, 608});
  const Layer& l = history[1].layers[0];
  EXPECT_DOUBLE_EQ(l.scale, 1);
  EXPECT_DOUBLE_EQ(l.offset.x(), 50);
  EXPECT_DOUBLE_EQ(l.offset.y(), -20);
  // To or from an empty area: unchanged.
  sizes.recalculateLayerPosition(history, {0, 0}, {500, 608});
  sizes.recalculateLayerPosition(history, {500, 608}, {500, 0});
  EXPECT_DOUBLE_EQ(history[1].layers[0].scale, 1);
}

TEST(Resize, ATurnedCropFitsByItsTurnedRatio) {
  SizesManager sizes;
  std::vector<EditorStateHistory> history(1);
  TransformConfigs& t = history[0].transformConfigs;
  t.originalSize = {400, 200};
  t.cropRect = {0, 0, 400, 100};  // 4 : 1, turned 1 : 4: limited by the height, which halves
  t.angle = -std::numbers::pi / 2;
  LayerInit init;
  init.scale = 3;
  history[0].layers.push_back(Layer::emoji(QStringLiteral("😀"), init));
  sizes.recalculateLayerPosition(history, {1000, 600}, {1000, 300});
  EXPECT_DOUBLE_EQ(history[0].layers[0].scale, 1.5);
}

TEST(DeferredPointer, NewestTargetWinsInvertedTransformsAndMissesFallThrough) {
  DeferredPointerHandlerLink link;
  int notified = 0;
  Subscription s = link.changed.subscribe([&] { ++notified; });
  const auto box = [](QRectF r) { return [r](QPointF p) { return r.contains(p); }; };
  // A 40 × 40 button drawn 20 px outside its parent, turned a quarter; another over it; a collapsed one.
  DeferredTarget turned{[] { return QTransform().translate(120, 0).rotate(90); }, box({0, 0, 40, 40})};
  DeferredTarget above{[] { return QTransform::fromTranslate(90, 10); }, box({0, 0, 40, 40})};
  DeferredTarget flat{[] { return QTransform::fromScale(0, 1); }, [](QPointF) { return true; }};
  link.add(&turned);
  link.add(&above);
  link.add(&flat);
  link.add(&above);  // already listed: no notification
  EXPECT_EQ(notified, 3);

  // (100, 20) lies on both: the later one wins; (85, 20) only on the turned one, at local (20, 35).
  EXPECT_EQ(hitTestDeferred(link, {100, 20}).target, &above);
  const DeferredHit h = hitTestDeferred(link, {85, 20});
  EXPECT_EQ(h.target, &turned);
  EXPECT_NEAR(h.local.x(), 20, 1e-9);
  EXPECT_NEAR(h.local.y(), 35, 1e-9);
  // A miss on every target gives the ordinary content its test; the collapsed one is skipped.
  bool ordinaryAsked = false;
  const DeferredHit miss = hitTestDeferred(link, {10, 300}, [&](QPointF) { return ordinaryAsked = true; });
  EXPECT_EQ(miss.target, nullptr);
  EXPECT_TRUE(miss.hit && ordinaryAsked);
  link.remove(&above);
  link.remove(&above);
  EXPECT_EQ(notified, 4);
  EXPECT_EQ(hitTestDeferred(link, {100, 20}).target, &turned);
}

TEST(DeferredPointer, OutsideBehaviours) {
  using B = OutsideHitTestBehavior;
  struct Case {
    B b;
    bool inside, child;
    bool receives, hit;
  };
  const Case cases[] = {
      {B::all, false, false, true, false},          {B::all, true, false, true, false},
      {B::all, true, true, true, true},             {B::translucent, true, false, true, false},
      {B::translucent, false, false, false, false}, {B::deferToChild, true, false, false, false},
      {B::deferToChild, true, true, true, true},    {B::opaque, true, false, true, true},
      {B::opaque, false, false, false, false},
  };
  for (const Case& c : cases) {
    const OutsideHitResult r = outsideHitTest(c.b, c.inside, c.child);
    EXPECT_EQ(r.receives, c.receives) << int(c.b) << c.inside << c.child;
    EXPECT_EQ(r.hit, c.hit) << int(c.b) << c.inside << c.child;
  }
}

TEST(LayerView, FrameButtonsFollowTheTurnAndPaintingsAreHitOnlyOnTheirStroke) {
  LayerInit init;
  init.rotation = std::numbers::pi / 2;
  init.offset = {10, 0};
  PaintingLayerData d;
  d.item = PaintedModel(0xFFFF0000, false, PaintModeE::line, {QPointF(0, 50), QPointF(100, 50)}, 1, 10);
  d.rawSize = {100, 100};
  Layer stroke = Layer::painting(d, init);
  const LayerElement e = layerElement(stroke, {500, 300}, true);
  EXPECT_EQ(e.size, QSizeF(114, 114));  // 7 of padding around the selected layer
  // A quarter turn about the centre: the top-left corner goes to the top-right on screen.
  const FrameButtonCentres c = frameButtonCentres(e);
  EXPECT_NEAR(c.remove.x(), 510 + 57, 1e-9);
  EXPECT_NEAR(c.remove.y(), 300 - 57, 1e-9);
  EXPECT_NEAR(c.rotateScale.x(), 510 - 57, 1e-9);
  EXPECT_NEAR(c.rotateScale.y(), 300 + 57, 1e-9);

  const LayerElement plain = layerElement(stroke, {500, 300}, false);
  // The stroke runs across the middle of its box; turned, it runs down the screen through x = 510.
  EXPECT_TRUE(layerHit(stroke, plain, {510, 260}, true, false));
  EXPECT_TRUE(stroke.paintingData()->item.hit);
  EXPECT_FALSE(layerHit(stroke, plain, {540, 260}, true, false));  // inside the box, off the stroke
  EXPECT_FALSE(stroke.paintingData()->item.hit);
  EXPECT_TRUE(layerHit(stroke, plain, {540, 260}, false, false));  // hit detection off: the whole box
  EXPECT_FALSE(layerHit(stroke, plain, {700, 260}, false, false));
}

TEST(LayerView, BorderStyles) {
  const QSizeF s(40, 20);
  EXPECT_EQ(borderSegments(s, LayerInteractionBorderStyle::solid).size(), 4);
  // Dashed: from 3 every 12 while before the edge's end, 7 long, cut at the end: top 3, 15, 27, 39.
  const QList<QLineF> dashes = borderSegments(s, LayerInteractionBorderStyle::dashed);
  ASSERT_GE(dashes.size(), 4);
  EXPECT_EQ(dashes[0], QLineF(3, 0, 10, 0));
  EXPECT_EQ(dashes[3], QLineF(39, 0, 40, 0));
  // Dotted: from 14 every 12: top 14, 26, 38; right (20 long) 14.
  const QList<QLineF> dots = borderSegments(s, LayerInteractionBorderStyle::dotted);
  EXPECT_EQ(dots.size(), 3 + 1 + 3 + 1);
  EXPECT_EQ(dots[3].p1(), QPointF(40, 14));
}

TEST(ScaleGesture, SlopStartsTheGestureOtherwiseATapAndADoubleTap) {
  ScaleGestureTracker g;
  QList<QString> calls;
  g.onStart = [&](QPointF p) { calls << QStringLiteral("start %1").arg(p.x()); };
  g.onUpdate = [&](const ScaleUpdateDetails& d) { calls << QStringLiteral("update %1").arg(d.focalPointDelta.x()); };
  g.onEnd = [&] { calls << QStringLiteral("end"); };
  g.onDoubleTap = [&] { calls << QStringLiteral("double"); };
  g.pointerDown({0, 0}, 0);
  g.pointerMove({2, 0});  // within the slop
  g.pointerMove({10, 0});
  g.pointerMove({15, 0});
  EXPECT_FALSE(g.pointerUp({15, 0}, 50));
  EXPECT_EQ(calls, (QList<QString>{"start 10", "update 5", "end"}));
  calls.clear();
  g.pointerDown({0, 0}, 1000);
  EXPECT_TRUE(g.pointerUp({1, 0}, 1050));
  g.pointerDown({3, 0}, 1200);
  EXPECT_TRUE(g.pointerUp({3, 0}, 1250));
  EXPECT_EQ(calls, (QList<QString>{"double"}));
}
