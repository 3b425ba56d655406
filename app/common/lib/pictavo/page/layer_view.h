#pragma once

// A layer on screen: where its element lies (its centre at the editor's centre plus its offset,
// turned and mirrored about that centre), its hit test, its drawing (through the same painter as the
// export), the selection frame with its three buttons, and the read-only stack of layers the tools
// show over their picture.

#include <QPainter>
#include <QSizeF>
#include <QToolButton>
#include <QTransform>
#include <functional>
#include <optional>

#include "pictavo/model/configs.h"
#include "pictavo/model/layer.h"
#include "pictavo/model/transform_configs.h"

namespace pictavo {

inline constexpr double kSelectedLayerPadding = 7;  // around a selected layer's content
inline constexpr double kLayerFrameMargin = 12.4;   // the frame's margin, where its buttons sit

// The on-screen element of one layer.
struct LayerElement {
  QSizeF contentSize;   // the drawn content (layerElementSize)
  double padding = 0;   // 7 while selected
  QSizeF size;          // content plus padding: the part that takes the pointer
  QTransform toCanvas;  // element coordinates (0,0)–size → canvas coordinates

  QRectF contentRect() const { return QRectF(QPointF(padding, padding), contentSize); }
  // The element with the frame's margin: what the rotate-and-scale handle reports as the layer's size.
  QSizeF frameSize() const { return size + QSizeF(2 * kLayerFrameMargin, 2 * kLayerFrameMargin); }
  // The element's bounding box on the canvas, with room for the frame and its buttons.
  QRectF canvasBounds(double extra = 0) const;
};

// `editorCentre` is the canvas point layer offsets are measured from.
LayerElement layerElement(const Layer& layer, QPointF editorCentre, bool selected);

// Whether `canvasPos` lies on the layer's element. A painting layer counts only where its stroke is
// (its `hit` flag takes the answer), unless hit detection is off or it is selected.
bool layerHit(Layer& layer, const LayerElement& element, QPointF canvasPos, bool hitDetectionEnabled, bool selected);
// The same in the element's own coordinates.
bool layerHitLocal(Layer& layer, const LayerElement& element, QPointF local, bool hitDetectionEnabled, bool selected);

// Draws the layer's content in its place (the painter in canvas coordinates).
void paintLayerElement(QPainter& painter, const Layer& layer, const LayerElement& element);

// The frame's border around the element, in the theme's colour and width.
void paintSelectionBorder(QPainter& painter, const LayerElement& element, const ThemeLayerInteraction& theme,
                          LayerInteractionBorderStyle style = LayerInteractionBorderStyle::solid);
// The border's line segments (element coordinates) in the order top, right, bottom, left: whole edges
// for solid, 7-long dashes from 3 every 12 for dashed. Dotted gives the dots' centres as zero-length
// segments (radius 7).
QList<QLineF> borderSegments(QSizeF size, LayerInteractionBorderStyle style);

// Where the frame's buttons sit on the canvas: the corners of the border (top-left remove, top-right
// edit, bottom-right rotate-and-scale), following the layer's turn and flips.
struct FrameButtonCentres {
  QPointF remove, edit, rotateScale;
};
FrameButtonCentres frameButtonCentres(const LayerElement& element);

// A frame button: a white round box with a black 20-pixel icon that stays upright on screen. Its
// accessible name is its text; tooltips of the frame stay off.
class LayerInteractionButton : public QToolButton {
 public:
  LayerInteractionButton(const QString& iconName, const QString& name, QWidget* parent);
  static constexpr int kSide = 26;  // icon 20 + padding 3 on each side
  void centreAt(QPointF canvasPoint);

  std::function<void(QPointF globalPos)> onDown;
  std::function<void(QPointF globalPos)> onMove;
  std::function<void(QPointF globalPos)> onUp;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QString iconName_;
};

// The main editor's layers drawn read-only over a tool's picture: every layer placed from the centre
// of the tool's body and the stack scaled about its centre by `TransformHelper::scale()`; above them,
// when `cutOutsideImageArea`, the shade outside the picture's area.
void paintLayerStack(QPainter& painter, const LayerList& layers, const TransformHelper& helper, QSizeF space,
                     const PictavoConfigs& configs, bool cutOutsideImageArea = true);

}  // namespace pictavo
