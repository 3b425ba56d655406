/*
 * Checks the undo history: how steps are recorded, trimmed, walked and paired with screen
 * captures. The tests drive a StateManager through addHistory, commitTempLayer and removeLayer,
 * then compare the steps in stateHistory with historyPosition and screenshots. The first state is
 * the starting point and has no capture, so a full history holds one capture fewer than states.
 * Gestures write straight into the current step, so a copy of the layer taken beforehand is what
 * lets the earlier step be put right afterwards.
 */
#include <gtest/gtest.h>

#include "pictavo/model/history.h"

using namespace pictavo;

namespace {

Layer emoji(const char* text, QPointF at = {0, 0}) { return Layer::emoji(text, {.offset = at}); }

// A step recorded the way the main editor does for an action captured at once.
void record(StateManager& h, AddHistory args) {
  // The position is read after addHistory has moved it, so a capture's id is the number of the
  // step it shows.
  if (h.addHistory(std::move(args)) == StepCapture::now)
    h.screenshots.push_back(std::make_shared<ThreadCaptureState>(QString::number(h.historyPosition)));
}

QPointF offsetOf(const EditorStateHistory& step, const QString& id) {
  for (const Layer& l : step.layers)
    if (l.id == id) return l.offset;
  // Marks a layer that is absent from the step; no test here places a layer at this point.
  return {-1, -1};
}

}  // namespace

TEST(History, HoldsTheOldestStateAndAThousandChanges) {
  StateManager h;
  // The starting state plus 1005 changes makes 1006 states; trimming to 1001 drops blur 0 to 4 and
  // leaves blur 5 as the oldest.
  for (int i = 0; i < 1005; ++i) record(h, {.blur = double(i + 1)});
  EXPECT_EQ(h.stateHistory.size(), 1001u);
  EXPECT_EQ(h.historyPosition, 1000);
  EXPECT_EQ(h.screenshots.size(), 1000u);
  EXPECT_EQ(h.stateHistory.front().blur, 5);  // the first five changes are gone
  int undos = 0;
  while (h.undo()) ++undos;
  EXPECT_EQ(undos, 1000);
  EXPECT_EQ(h.current().blur, 5);
  EXPECT_EQ(h.currentCapture(), nullptr);
}

TEST(History, RecordingAfterUndoDropsTheForwardStepsAndTheirCaptures) {
  StateManager h;
  for (int i = 1; i <= 5; ++i) record(h, {.newLayer = emoji("x")});
  ASSERT_TRUE(h.undo());
  ASSERT_TRUE(h.undo());
  // Two undos lead from position 5 to 3, so this step becomes 4 and replaces the old steps 4 and 5
  // together with their captures.
  record(h, {.blur = 2.0});
  EXPECT_EQ(h.historyPosition, 4);
  EXPECT_EQ(h.stateHistory.size(), 5u);
  EXPECT_EQ(h.screenshots.size(), 4u);
  EXPECT_EQ(h.current().layers.size(), 3u);
  EXPECT_EQ(h.current().blur, 2);
  EXPECT_FALSE(h.redo());
  EXPECT_EQ(h.screenshots.back()->id, "4");
}

TEST(History, UndoAndRedoAtTheEndsDoNothing) {
  StateManager h;
  EXPECT_FALSE(h.undo());
  record(h, {.blur = 1.0});
  EXPECT_FALSE(h.redo());
  EXPECT_EQ(h.historyPosition, 1);
}

TEST(History, StepsOwnTheirLayersAndTheCaptureOwed) {
  StateManager h;
  Layer a = emoji("a", {1, 1});
  EXPECT_EQ(h.addHistory({.newLayer = a}), StepCapture::now);
  h.current().layers[0].offset = {50, 50};  // a gesture changes the current step only
  // A step that brings no layer carries the current ones forward: the id stays, so the layer can
  // be followed through the history, but the key is new.
  EXPECT_EQ(h.addHistory({.filters = ColorFilters{kIdentityMatrix}, .heroScreenshotRequired = true}),
            StepCapture::whenToolClosed);
  EXPECT_TRUE(h.pendingHeroScreenshot);
  EXPECT_EQ(h.current().layers[0].id, a.id);
  EXPECT_NE(h.current().layers[0].key, h.stateHistory[1].layers[0].key);
  EXPECT_EQ(h.stateHistory.front().layers.size(), 0u);
  EXPECT_EQ(h.current().filters.size(), 1u);
}

TEST(History, DragThenUndoShowsTheLayerWhereItWas) {
  StateManager h;
  const Layer l = emoji("a", {10, 10});
  record(h, {.newLayer = l});
  const Layer temp = LayerCopyManager::copyLayer(h.current().layers[0]);  // pointer down
  h.current().layers[0].offset = {80, 90};                                // the drag
  // The drag has already altered the step it started in. Committing records the moved layer as a
  // new step and puts temp back into the step left behind; without that, undo would still show
  // (80, 90).
  h.commitTempLayer(temp);
  EXPECT_EQ(offsetOf(h.current(), l.id), QPointF(80, 90));
  EXPECT_EQ(offsetOf(h.stateHistory[1], l.id), QPointF(10, 10));
  h.undo();
  EXPECT_EQ(offsetOf(h.current(), l.id), QPointF(10, 10));
  h.redo();
  EXPECT_EQ(offsetOf(h.current(), l.id), QPointF(80, 90));
}

TEST(History, DropOnTheRemoveAreaKeepsThePlaceBeforeTheDrag) {
  StateManager h;
  const Layer l = emoji("a", {10, 10});
  record(h, {.newLayer = l});
  const Layer temp = LayerCopyManager::copyLayer(h.current().layers[0]);
  h.current().layers[0].offset = {300, 400};
  const Layer dragged = h.current().layers[0];
  h.removeLayer(0, &dragged, temp);
  EXPECT_TRUE(h.current().layers.empty());
  EXPECT_EQ(offsetOf(h.stateHistory[1], l.id), QPointF(10, 10));
}

TEST(History, RemovingAnotherLayerLeavesTheTappedOneAlone) {
  StateManager h;
  const Layer p = emoji("p", {1, 2});
  const Layer q = emoji("q", {3, 4});
  record(h, {.newLayer = p});
  record(h, {.newLayer = q});
  // The copy belongs to p while q is the layer removed. Writing temp into q's slot would lose q
  // from the earlier step, so the checks below follow both ids through the history.
  const std::optional<Layer> temp = LayerCopyManager::copyLayer(h.current().layers[0]);  // tap on P
  const Layer qNow = h.current().layers[1];
  h.removeLayer(1, &qNow, temp);
  ASSERT_EQ(h.current().layers.size(), 1u);
  EXPECT_EQ(h.current().layers[0].id, p.id);
  for (const auto& step : h.stateHistory)
    if (!step.layers.empty()) EXPECT_EQ(offsetOf(step, p.id), QPointF(1, 2));
  EXPECT_EQ(offsetOf(h.stateHistory[2], q.id), QPointF(3, 4));
}

TEST(History, StrokesOfOnePaintSessionAreStepsWithBrokenCapturesButTheLast) {
  StateManager h;
  // Blocked steps still get an entry in screenshots, marked broken, which keeps captures and steps
  // in line.
  for (int i = 0; i < 3; ++i) record(h, {.newLayer = emoji("s"), .blockCaptureScreenshot = i < 2});
  ASSERT_EQ(h.screenshots.size(), 3u);
  EXPECT_TRUE(h.screenshots[0]->broken);
  EXPECT_TRUE(h.screenshots[1]->broken);
  EXPECT_FALSE(h.screenshots[2]->broken);
  h.undo();
  EXPECT_EQ(h.current().layers.size(), 2u);
  EXPECT_TRUE(h.currentCapture()->broken);  // done on this step captures afresh
}

TEST(History, ADragEndingWhereItBeganStillRecordsAStep) {
  StateManager h;
  record(h, {.newLayer = emoji("a")});
  // Positions are not compared: the starting state, the added layer and this commit make three
  // states.
  h.commitTempLayer(LayerCopyManager::copyLayer(h.current().layers[0]));
  EXPECT_EQ(h.stateHistory.size(), 3u);
  EXPECT_EQ(h.current().layers[0].offset, h.stateHistory[1].layers[0].offset);
}
