#pragma once

// The main editor's undo history: every state of the picture is a step (layers, filters, blur,
// transform), undo and redo move a position through the steps, and beside each step after the first
// the history keeps the background capture of that step (its encoded final picture, usually ready
// before "done" is pressed).

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "pictavo/model/color_matrix.h"
#include "pictavo/model/layer.h"
#include "pictavo/model/transform_configs.h"
#include "time/completer.h"

namespace pictavo {

// One undo step. A plain value: copying it copies the layers (their points stay shared).
struct EditorStateHistory {
  double blur = 0;           // blur factor of the picture; 0 = none
  LayerList layers;          // bottom first
  ColorFilters filters;      // colour matrices applied to the picture, in order
  TransformConfigs transformConfigs;
};

// One background capture (entry i of `StateManager::screenshots` belongs to step i + 1).
// Shared between the history and the capture that fills it; touched on the UI thread only.
struct ThreadCaptureState {
  explicit ThreadCaptureState(QString id) : id(std::move(id)) {}
  bool broken = false;         // its result must not be used
  bool imageCaptured = false;  // its picture has been taken (handed to the encoder)
  QString id;                  // also the id of its worker request
  Completer<QByteArray> completer;  // the encoded bytes; empty when the capture produced nothing
};
using CapturePtr = std::shared_ptr<ThreadCaptureState>;

// What `addHistory` records; every member left out is taken from the current step.
struct AddHistory {
  std::optional<Layer> newLayer;            // appended to copies of the current layers (itself, not a copy)
  std::optional<LayerList> layers;          // the new step's layers as given
  std::optional<TransformConfigs> transformConfigs;
  std::optional<ColorFilters> filters;
  std::optional<double> blur;
  bool heroScreenshotRequired = false;      // the capture is owed until the tool page has closed
  bool blockCaptureScreenshot = false;      // skip this step's capture (a broken entry is added)
};

// What the caller owes the step `addHistory` just recorded.
enum class StepCapture {
  now,             // capture the new step now (ContentRecorderController::captureImage)
  whenToolClosed,  // `pendingHeroScreenshot` is set: capture when the tool page has closed
  skipped,         // a broken entry was appended; done captures this step afresh
};

class StateManager {
 public:
  // The history starts with one step: blur 0, no layers, no filters, the neutral transform.
  explicit StateManager(int historyLimit = 1000);

  int historyPosition = 0;
  std::vector<EditorStateHistory> stateHistory;
  bool pendingHeroScreenshot = false;
  std::vector<CapturePtr> screenshots;

  const EditorStateHistory& current() const { return stateHistory[historyPosition]; }
  // The current step, for changes made in place during a gesture.
  EditorStateHistory& current() { return stateHistory[historyPosition]; }
  int lastIndex() const { return int(stateHistory.size()) - 1; }
  bool canUndo() const { return historyPosition > 0; }
  bool canRedo() const { return historyPosition < lastIndex(); }
  int historyLimit() const { return limit_; }

  // Records a step after the current one (forward steps are dropped) and keeps at most
  // historyLimit + 1 steps. Says what the caller owes for the new step's capture.
  StepCapture addHistory(AddHistory args = {});

  // Move the position; false (and nothing changed) at either end. Captures are untouched.
  bool undo();
  bool redo();

  // The capture of the current step, when there is one (the first step never has one).
  CapturePtr currentCapture() const;

  // The layer changed in place during a gesture is committed: a new step holds the changed layers
  // and the step before it shows `tempLayer` (the copy taken before the change) instead.
  StepCapture commitTempLayer(const Layer& tempLayer);

  // Records a step without the layer at `index`. The current step first gets back the layer as it
  // was before a running gesture (`tempLayer`, when it is a copy of that same layer).
  StepCapture removeLayer(int index, const Layer* layer, const std::optional<Layer>& tempLayer);

  void cleanForwardChanges();
  void setHistoryLimit();

 private:
  int limit_;
};

}  // namespace pictavo
