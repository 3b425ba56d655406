#pragma once

#include "pictavo/model/layer.h"
#include "pictavo/model/transform_configs.h"

namespace pictavo {

// Re-expresses layers placed under `oldConfigs` in `newConfigs` (after a crop, turn, flip or zoom),
// so that each keeps its place on the picture. The input list is left unchanged; the result holds
// copies (same ids). Read `updatedLayers` after construction.
struct LayerTransformGenerator {
  LayerTransformGenerator(const TransformConfigs& oldConfigs, const LayerList& layers,
                          const TransformConfigs& newConfigs, bool toRawLayers, double editorHelperScale,
                          double transformHelperScale = 1);

  TransformConfigs oldConfigs;
  TransformConfigs newConfigs;
  bool toRawLayers;
  double editorHelperScale;
  double transformHelperScale;
  LayerList updatedLayers;
};

}  // namespace pictavo
