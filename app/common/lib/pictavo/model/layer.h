#pragma once

// The layers the operator places on the picture: a text, an emoji or one painted stroke (and a
// sticker, which nothing creates). Layers are values: each history step owns its own list, the page
// changes the current step's layers in place during a gesture, and `LayerCopyManager` makes the
// copies a new step holds. Positions and sizes are logical pixels of the editor; angles radians.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "pictavo/model/configs.h"

namespace pictavo {

// Colour, width and style of a stroke's paint (opacity is applied by the painter's owner).
struct StrokePaint {
  QRgb color;
  double strokeWidth;
  bool fill;  // true: filled shape; false: outline
};

// One stroke. Its points never change once recorded, so copies share them (QList is shared).
struct PaintedModel {
  QString id;  // new at construction and for every copy
  PaintModeE mode = PaintModeE::freeStyle;
  QRgb color = 0xFFFF0000;
  double strokeWidth = 10;
  double opacity = 1;
  QList<QPointF> offsets;  // every point of a free-hand stroke, else start and end
  bool fill = false;
  bool hit = false;  // set by the hit test: the last tested position lay on the stroke

  PaintedModel() = default;
  PaintedModel(QRgb color, bool fill, PaintModeE mode, QList<QPointF> offsets, double opacity, double strokeWidth,
               bool hit = false);

  StrokePaint paint() const;
  PaintedModel copy() const;  // same content, new id
};

struct TextLayerData {
  QString text;  // trimmed; may hold line breaks
  LayerBackgroundMode colorMode = LayerBackgroundMode::backgroundAndColor;
  QRgb color = 0xFFFFFFFF;
  QRgb background = 0x00000000;
  bool customSecondaryColor = false;  // never set or read by the system
  double colorPickerPosition = 0;
  TextAlign align = TextAlign::center;
  double fontScale = 1;  // the drawn font size is 24 × fontScale × the layer's scale
};

struct EmojiLayerData {
  QString emoji;
};

struct PaintingLayerData {
  PaintedModel item;
  QSizeF rawSize;  // the stroke's drawing box at scale 1
  double opacity = 1;
};

struct StickerLayerData {
  QImage sticker;
};

struct UnknownLayerData {};

using LayerContent = std::variant<UnknownLayerData, TextLayerData, EmojiLayerData, PaintingLayerData, StickerLayerData>;

// The optional named arguments every kind of layer takes.
struct LayerInit {
  std::optional<QString> id;  // none: a new unique id
  QPointF offset{0, 0};
  double rotation = 0;
  double scale = 1;
  bool flipX = false;
  bool flipY = false;
};

struct Layer {
  quint64 key = 0;       // identifies the layer's screen element; new for every constructed or copied layer
  QPointF offset{0, 0};  // the layer's centre relative to the centre of the editor body
  double rotation = 0;   // clockwise, about the centre
  double scale = 1;
  bool flipX = false;
  bool flipY = false;
  QString id;  // identity across history steps
  LayerContent content;

  Layer() = default;
  Layer(LayerContent content, const LayerInit& init = {});

  static Layer text(TextLayerData data, const LayerInit& init = {}) { return Layer(std::move(data), init); }
  static Layer emoji(QString emoji, const LayerInit& init = {}) { return Layer(EmojiLayerData{std::move(emoji)}, init); }
  static Layer painting(PaintingLayerData data, const LayerInit& init = {}) { return Layer(std::move(data), init); }
  static Layer sticker(QImage image, const LayerInit& init = {}) { return Layer(StickerLayerData{std::move(image)}, init); }

  bool isText() const { return std::holds_alternative<TextLayerData>(content); }
  bool isEmoji() const { return std::holds_alternative<EmojiLayerData>(content); }
  bool isPainting() const { return std::holds_alternative<PaintingLayerData>(content); }
  bool isSticker() const { return std::holds_alternative<StickerLayerData>(content); }
  // The kind's data, or null for another kind.
  TextLayerData* textData() { return std::get_if<TextLayerData>(&content); }
  const TextLayerData* textData() const { return std::get_if<TextLayerData>(&content); }
  EmojiLayerData* emojiData() { return std::get_if<EmojiLayerData>(&content); }
  const EmojiLayerData* emojiData() const { return std::get_if<EmojiLayerData>(&content); }
  PaintingLayerData* paintingData() { return std::get_if<PaintingLayerData>(&content); }
  const PaintingLayerData* paintingData() const { return std::get_if<PaintingLayerData>(&content); }
  const StickerLayerData* stickerData() const { return std::get_if<StickerLayerData>(&content); }

  // A painting layer's box: rawSize × scale (empty for other kinds).
  QSizeF paintingSize() const;
};

using LayerList = std::vector<Layer>;

// A fresh element key (unique within the process).
quint64 newLayerKey();

// The copies each history step holds: same id, new element key, a painting's stroke copied.
struct LayerCopyManager {
  static Layer copyLayer(const Layer& layer);
  static LayerList copyLayerList(const LayerList& layers);
};

}  // namespace pictavo
