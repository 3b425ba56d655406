/*
 * Builds strokes and layers and makes the copies that history steps hold. A layer's id survives
 * copying, which lets the history find the same layer in another step, while its key is fresh each
 * time.
 */
#include "pictavo/model/layer.h"

#include <atomic>

#include "pictavo/model/unique_id.h"

namespace pictavo {

PaintedModel::PaintedModel(QRgb color, bool fill, PaintModeE mode, QList<QPointF> offsets, double opacity,
                           double strokeWidth, bool hit)
    : id(generateUniqueId()),
      mode(mode),
      color(color),
      strokeWidth(strokeWidth),
      opacity(opacity),
      offsets(std::move(offsets)),
      fill(fill),
      hit(hit) {}

// `fill` counts for rectangles and circles only; a line or free-hand stroke with it set is still
// drawn as an outline.
StrokePaint PaintedModel::paint() const {
  const bool filled = fill && (mode == PaintModeE::rect || mode == PaintModeE::circle);
  return {color, strokeWidth, filled};
}

PaintedModel PaintedModel::copy() const {
  PaintedModel c = *this;
  c.id = generateUniqueId();
  return c;
}

// Pre-increment makes the first key 1, so no key handed out here equals the 0 of a
// default-constructed Layer.
quint64 newLayerKey() {
  static std::atomic<quint64> next{0};
  return ++next;
}

Layer::Layer(LayerContent c, const LayerInit& init)
    : key(newLayerKey()),
      offset(init.offset),
      rotation(init.rotation),
      scale(init.scale),
      flipX(init.flipX),
      flipY(init.flipY),
      id(init.id ? *init.id : generateUniqueId()),
      content(std::move(c)) {}

// A rawSize of 100×50 at scale 2 gives 200×100; rotation does not enter.
QSizeF Layer::paintingSize() const {
  const PaintingLayerData* p = paintingData();
  return p ? p->rawSize * scale : QSizeF();
}

Layer LayerCopyManager::copyLayer(const Layer& layer) {
  Layer copy = layer;
  copy.key = newLayerKey();
  // The stroke inside gets a new id of its own, although the layer around it keeps its id.
  if (PaintingLayerData* p = copy.paintingData()) p->item = p->item.copy();
  if (TextLayerData* t = copy.textData()) t->customSecondaryColor = false;
  return copy;
}

LayerList LayerCopyManager::copyLayerList(const LayerList& layers) {
  LayerList out;
  out.reserve(layers.size());
  for (const Layer& l : layers) out.push_back(copyLayer(l));
  return out;
}

}  // namespace pictavo
