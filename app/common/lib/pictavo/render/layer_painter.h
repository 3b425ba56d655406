#pragma once

// Drawing one layer as the editor shows it: its element size and content by kind (text on its
// rounded background, emoji, sticker, painted stroke), placed by layerElementTransform. The page's
// layer views and the off-screen renderer both draw through here, so the export matches the screen.

#include <QFont>
#include <QPainter>
#include <QSizeF>

#include "pictavo/model/layer.h"

namespace pictavo {

// The editor's text font (the toolkit's default family) and the emoji font with its fallbacks.
QFont layerTextFont();
QFont layerEmojiFont();

// The text an emoji is drawn as: without variation selector 16, which the colour emoji font does
// not know and which would split a sequence into several pictures.
QString emojiDrawText(const QString& emoji);

// The size of the layer's element (unselected): text with its padding, the emoji's text box,
// a sticker 100 × scale wide, a stroke's rawSize × scale; 0 × 0 for an unknown kind.
QSizeF layerElementSize(const Layer& layer);

// The layer's content in element coordinates, (0, 0) to layerElementSize.
void paintLayerContent(QPainter& painter, const Layer& layer);

// The whole layer in editor-body coordinates, its centre at `editorCentre` + offset.
void paintLayer(QPainter& painter, const Layer& layer, QPointF editorCentre);

}  // namespace pictavo
