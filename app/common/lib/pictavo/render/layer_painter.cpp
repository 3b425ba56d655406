/*
 * Measures and draws a layer by its kind, with the element's top left corner as the origin.
 * paintLayer asks layerElementSize for the box, builds the placing transform from it and lets
 * paintLayerContent draw inside. Both functions lay the text out again from the same font size, so
 * a change to one must be made in the other or the content no longer fits its box.
 */
#include "pictavo/render/layer_painter.h"

#include "pictavo/model/paint_element.h"
#include "pictavo/model/rounded_text.h"
#include "pictavo/model/transformed_content.h"

namespace pictavo {

namespace {

constexpr double kBaseFontSize = 24;

struct TextGeometry {
  double lineHeight;  // h of the padding rules
  QSizeF size;        // element size
};

TextGeometry textGeometry(const Layer& layer, const TextLayerData& t, const RoundedTextLayout& layout) {
  const double fontSize = kBaseFontSize * layer.scale * t.fontScale;
  const double h = preferredLineHeight(fontSize, layerTextFont());
  // At a line height of 40 the element is 24 wider and 3.5 taller than the laid-out text.
  return {h, QSizeF(layout.size().width() + 0.6 * h, layout.size().height() + h * 0.175 / 2)};
}

}  // namespace

QFont layerTextFont() { return QFont(); }

QFont layerEmojiFont() {
  QFont f;
  f.setFamilies({QStringLiteral("Apple Color Emoji"), QStringLiteral("Noto Color Emoji"),
                 QStringLiteral("Segoe UI Emoji")});
  return f;
}

QString emojiDrawText(const QString& emoji) {
  QString out = emoji;
  out.remove(QChar(0xFE0F));
  return out;
}

QSizeF layerElementSize(const Layer& layer) {
  if (const TextLayerData* t = layer.textData()) {
    const RoundedTextLayout layout(t->text, kBaseFontSize * layer.scale * t->fontScale, t->align, layerTextFont());
    return textGeometry(layer, *t, layout).size;
  }
  if (const EmojiLayerData* e = layer.emojiData())
    return RoundedTextLayout(emojiDrawText(e->emoji), kBaseFontSize * layer.scale, TextAlign::center, layerEmojiFont()).size();
  if (const StickerLayerData* s = layer.stickerData()) {
    // A null sticker has width 0, so leaving here also keeps the division below valid.
    if (s->sticker.isNull()) return {};
    const double w = 100 * layer.scale;
    return {w, w * s->sticker.height() / s->sticker.width()};
  }
  if (layer.isPainting()) return layer.paintingSize();
  return {0, 0};
}

void paintLayerContent(QPainter& p, const Layer& layer) {
  if (const TextLayerData* t = layer.textData()) {
    const RoundedTextLayout layout(t->text, kBaseFontSize * layer.scale * t->fontScale, t->align, layerTextFont());
    const TextGeometry g = textGeometry(layer, *t, layout);
    // Half of the 0.6 line heights that textGeometry adds to the width, so the padding is equal
    // left and right.
    layout.paint(p, QPointF(0.3 * g.lineHeight, 0), t->color, t->background);
  } else if (const EmojiLayerData* e = layer.emojiData()) {
    RoundedTextLayout(emojiDrawText(e->emoji), kBaseFontSize * layer.scale, TextAlign::center, layerEmojiFont())
        .paint(p, QPointF(0, 0), 0xFF000000, 0);
  } else if (const StickerLayerData* s = layer.stickerData()) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), layerElementSize(layer)), s->sticker);
    p.restore();
  } else if (const PaintingLayerData* d = layer.paintingData()) {
    p.save();
    // Multiplied into the painter's own opacity: 0.5 on a painter already at 0.5 draws at 0.25.
    p.setOpacity(p.opacity() * d->opacity);
    PaintElement::drawElement(p, d->item, layer.scale);
    p.restore();
  }
}

void paintLayer(QPainter& p, const Layer& layer, QPointF editorCentre) {
  const QSizeF size = layerElementSize(layer);
  if (size.isEmpty()) return;
  p.save();
  // Combined with the painter's transform, not replacing it, so the scale and shift renderStep has
  // set still apply.
  p.setTransform(layerElementTransform(layer, editorCentre, size), true);
  paintLayerContent(p, layer);
  p.restore();
}

}  // namespace pictavo
