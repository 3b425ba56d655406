#pragma once

// Where a picture with a TransformConfigs applied is drawn inside the space it is given (crop,
// flips, rotation and zoom, fitted to the space), and where the layers of a step are placed.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include "pictavo/model/layer.h"
#include "pictavo/model/transform_configs.h"

namespace pictavo {

// The fit factor K of the transformed content in a space of `space`; 1 when the transform has no
// crop-editor ratio (the neutral transform).
double transformedContentFitFactor(QSizeF space, const TransformConfigs& t);

struct TransformedContentGeometry {
  QSizeF box;              // the child's box: originalSize, or the space itself when it has no fixed size
  QTransform boxToSpace;   // child coordinates → space coordinates
  bool clipped = false;    // a crop clip applies (not for the neutral transform)
  QTransform clipToSpace;  // coordinates of the clip rectangle → space coordinates
  QRectF clip;             // the crop rectangle, centred (CutOutsideArea)
};

TransformedContentGeometry transformedContentGeometry(QSizeF space, const TransformConfigs& t);

// `inner` fitted inside `outer` keeping proportions, centred.
QRectF fitContain(QSizeF inner, QRectF outer);

// The picture's unit square → `space`, as the editor and its export place a picture shown at
// `renderedSize` (its size fitted into the editor, used without a transform) under `t`.
QTransform pictureToSpace(QSizeF space, QSizeF renderedSize, const TransformConfigs& t);

// Layers placed about `fromCentre` carried through the similarity `map` to be placed about
// `toCentre`, each covering the same points it covered before.
LayerList carryLayers(const LayerList& layers, const QTransform& map, QPointF fromCentre, QPointF toCentre);

// A layer element's placement: element coordinates (0,0)–size → editor-body coordinates, with the
// layer's centre at `editorCentre` + offset, turned by its rotation and then mirrored by its flips.
QTransform layerElementTransform(const Layer& layer, QPointF editorCentre, QSizeF elementSize);

}  // namespace pictavo
