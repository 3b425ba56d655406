/*
 * Stores undo steps as full values and moves a position through them. Every new step goes through
 * addHistory, which drops the forward steps, fills in what the caller left out, appends, and then
 * trims the oldest steps. commitTempLayer and removeLayer also repair the step being left, so that
 * undo shows the layer as it was before the gesture.
 */
#include "pictavo/model/history.h"

#include "pictavo/model/unique_id.h"

namespace pictavo {

StateManager::StateManager(int historyLimit) : limit_(historyLimit) { stateHistory.emplace_back(); }

// Keeps historyPosition + 1 steps and at most historyPosition captures. At position 2 of five
// steps, three steps and two captures remain.
void StateManager::cleanForwardChanges() {
  if (stateHistory.size() > 1) {
    while (historyPosition < lastIndex()) stateHistory.pop_back();
    while (historyPosition < int(screenshots.size())) screenshots.pop_back();
  }
  historyPosition = lastIndex();
}

// Erases step and capture from the front together, which keeps entry i paired with step i + 1. The
// position drops by one each time and so stays on the same step.
void StateManager::setHistoryLimit() {
  while (historyPosition > limit_) {
    --historyPosition;
    stateHistory.erase(stateHistory.begin());
    if (!screenshots.empty()) screenshots.erase(screenshots.begin());
  }
}

StepCapture StateManager::addHistory(AddHistory args) {
  cleanForwardChanges();
  // This reference points into stateHistory, and push_back may reallocate it, so the new step is
  // completed before it is appended.
  const EditorStateHistory& cur = current();
  EditorStateHistory step;
  step.transformConfigs = args.transformConfigs ? *args.transformConfigs : cur.transformConfigs;
  step.blur = args.blur ? *args.blur : cur.blur;
  step.filters = args.filters ? *args.filters : cur.filters;
  if (args.layers) {
    step.layers = std::move(*args.layers);
  } else {
    // Copies keep later in-place edits of the new step out of the old one. A newLayer is ignored
    // when `layers` is given.
    step.layers = LayerCopyManager::copyLayerList(cur.layers);
    if (args.newLayer) step.layers.push_back(std::move(*args.newLayer));
  }
  stateHistory.push_back(std::move(step));

  StepCapture owed = StepCapture::now;
  if (args.blockCaptureScreenshot) {
    // The placeholder fills the step's slot, so captures of later steps keep their index.
    auto empty = std::make_shared<ThreadCaptureState>(generateUniqueId());
    empty->broken = true;
    screenshots.push_back(std::move(empty));
    owed = StepCapture::skipped;
  } else if (args.heroScreenshotRequired) {
    pendingHeroScreenshot = true;
    owed = StepCapture::whenToolClosed;
  }
  ++historyPosition;
  setHistoryLimit();
  return owed;
}

bool StateManager::undo() {
  if (!canUndo()) return false;
  --historyPosition;
  return true;
}

bool StateManager::redo() {
  if (!canRedo()) return false;
  ++historyPosition;
  return true;
}

CapturePtr StateManager::currentCapture() const {
  const int i = historyPosition - 1;
  if (i < 0 || i >= int(screenshots.size())) return nullptr;
  return screenshots[i];
}

StepCapture StateManager::commitTempLayer(const Layer& tempLayer) {
  const StepCapture owed = addHistory();
  // With a limit of 0 the earlier step has already been trimmed and there is nothing to restore.
  if (historyPosition > 0) {
    for (Layer& l : stateHistory[historyPosition - 1].layers)
      if (l.id == tempLayer.id) {
        l = LayerCopyManager::copyLayer(tempLayer);
        break;
      }
  }
  return owed;
}

StepCapture StateManager::removeLayer(int index, const Layer* layer, const std::optional<Layer>& tempLayer) {
  const QString id = layer ? layer->id : (tempLayer ? tempLayer->id : QString());
  for (Layer& l : current().layers) {
    if (l.id != id) continue;
    if (tempLayer && tempLayer->id == id)
      l = LayerCopyManager::copyLayer(*tempLayer);
    else if (layer)
      l = LayerCopyManager::copyLayer(*layer);
    break;
  }
  // Copied after the restore above, so both steps agree on the other layers. An index out of range
  // still records a step, with no layer removed.
  LayerList copies = LayerCopyManager::copyLayerList(current().layers);
  if (index >= 0 && index < int(copies.size())) copies.erase(copies.begin() + index);
  AddHistory args;
  args.layers = std::move(copies);
  return addHistory(std::move(args));
}

}  // namespace pictavo
