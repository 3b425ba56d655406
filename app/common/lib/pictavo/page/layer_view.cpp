/*
 * Turns a layer into an element, a rectangle in its own coordinates plus one transform to the
 * canvas, and rests hit testing, drawing, the border and the button centres on that transform so
 * they stay aligned. An element is a snapshot, so it has to be built again after the layer or its
 * selection changes. The read-only stack takes another path: the layers under one common scale,
 * then the shade over them.
 */
#include "pictavo/page/layer_view.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <cmath>

#include "pictavo/model/crop_shade.h"
#include "pictavo/model/paint_element.h"
#include "pictavo/model/transformed_content.h"
#include "pictavo/page/icons.h"
#include "pictavo/render/layer_painter.h"

namespace pictavo {

QRectF LayerElement::canvasBounds(double extra) const {
  const double m = kLayerFrameMargin + LayerInteractionButton::kSide / 2.0 + extra;
  return toCanvas.mapRect(QRectF(QPointF(0, 0), size)).adjusted(-m, -m, m, m);
}

LayerElement layerElement(const Layer& layer, QPointF editorCentre, bool selected) {
  LayerElement e;
  e.contentSize = layerElementSize(layer);
  e.padding = selected ? kSelectedLayerPadding : 0;
  // Padding grows the element evenly on all sides: content of 100×40 becomes 114×54 when selected,
  // and the transform is built from that padded size.
  e.size = e.contentSize + QSizeF(2 * e.padding, 2 * e.padding);
  e.toCanvas = layerElementTransform(layer, editorCentre, e.size);
  return e;
}

bool layerHitLocal(Layer& layer, const LayerElement& e, QPointF local, bool hitDetectionEnabled, bool selected) {
  if (!QRectF(QPointF(0, 0), e.size).contains(local)) return false;
  if (PaintingLayerData* d = layer.paintingData()) {
    DrawPainting painting(d->item, layer.scale, hitDetectionEnabled, selected);
    // The painting is tested from its content's corner, so the padding comes off first: local (10,
    // 10) in a selected layer becomes (3, 3).
    return painting.hitTest(local - QPointF(e.padding, e.padding));
  }
  return true;
}

bool layerHit(Layer& layer, const LayerElement& e, QPointF canvasPos, bool hitDetectionEnabled, bool selected) {
  bool ok = false;
  const QTransform inv = e.toCanvas.inverted(&ok);
  if (!ok) return false;
  return layerHitLocal(layer, e, inv.map(canvasPos), hitDetectionEnabled, selected);
}

void paintLayerElement(QPainter& p, const Layer& layer, const LayerElement& e) {
  if (e.contentSize.isEmpty()) return;
  p.save();
  // Qt applies the left factor first: the shift past the padding happens in element coordinates,
  // then the element goes to the canvas. `true` keeps the painter's present transform.
  p.setTransform(QTransform::fromTranslate(e.padding, e.padding) * e.toCanvas, true);
  paintLayerContent(p, layer);
  p.restore();
}

QList<QLineF> borderSegments(QSizeF size, LayerInteractionBorderStyle style) {
  const double w = size.width(), h = size.height();
  const QList<QLineF> edges = {QLineF(0, 0, w, 0), QLineF(w, 0, w, h), QLineF(0, h, w, h), QLineF(0, 0, 0, h)};
  if (style == LayerInteractionBorderStyle::solid) return edges;
  QList<QLineF> out;
  for (const QLineF& edge : edges) {
    const double len = edge.length();
    // A zero-length edge has no direction; the guard avoids dividing by 0, and the loops below
    // then add nothing for it.
    const QPointF dir = len > 0 ? (edge.p2() - edge.p1()) / len : QPointF();
    if (style == LayerInteractionBorderStyle::dashed) {
      // An edge of 30 gives dashes 3–10, 15–22 and 27–30, the last one cut at the edge's end.
      for (double s = 3; s < len; s += 12)
        out << QLineF(edge.p1() + dir * s, edge.p1() + dir * std::min(s + 7, len));
    } else {
      for (double s = 14; s < len; s += 12) out << QLineF(edge.p1() + dir * s, edge.p1() + dir * s);
    }
  }
  return out;
}

void paintSelectionBorder(QPainter& p, const LayerElement& e, const ThemeLayerInteraction& theme,
                          LayerInteractionBorderStyle style) {
  p.save();
  p.setTransform(e.toCanvas, true);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = QColor::fromRgba(theme.borderColor);
  QPen pen(c, theme.strokeWidth);
  pen.setCosmetic(false);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  for (const QLineF& l : borderSegments(e.size, style)) {
    if (style == LayerInteractionBorderStyle::dotted) {
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(l.p1(), 7, 7);
    } else {
      p.drawLine(l);
    }
  }
  p.restore();
}

FrameButtonCentres frameButtonCentres(const LayerElement& e) {
  const double w = e.size.width(), h = e.size.height();
  // The values fill the struct by position, so their order must match remove, edit, rotateScale.
  return {e.toCanvas.map(QPointF(0, 0)), e.toCanvas.map(QPointF(w, 0)), e.toCanvas.map(QPointF(w, h))};
}

LayerInteractionButton::LayerInteractionButton(const QString& iconName, const QString& name, QWidget* parent)
    : QToolButton(parent), iconName_(iconName) {
  setText(name);
  setAccessibleName(name);
  setFixedSize(kSide, kSide);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void LayerInteractionButton::centreAt(QPointF c) {
  // Widgets sit on whole pixels: a centre at x = 100.4 gives 87.4, so the left edge goes to 87.
  move(int(std::lround(c.x() - kSide / 2.0)), int(std::lround(c.y() - kSide / 2.0)));
}

void LayerInteractionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(rect()), kSide / 2.0, kSide / 2.0);
  p.drawPixmap(3, 3, iconPixmap(iconName_, 20, Qt::black));
  if (hasFocus()) {
    p.setPen(QPen(QColor::fromRgba(0xFF2196F3), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kSide / 2.0 - 1, kSide / 2.0 - 1);
  }
}

void LayerInteractionButton::mousePressEvent(QMouseEvent* e) {
  QToolButton::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && onDown) onDown(e->globalPosition());
}

void LayerInteractionButton::mouseMoveEvent(QMouseEvent* e) {
  QToolButton::mouseMoveEvent(e);
  if ((e->buttons() & Qt::LeftButton) && onMove) onMove(e->globalPosition());
}

void LayerInteractionButton::mouseReleaseEvent(QMouseEvent* e) {
  // The handlers may remove this button: take what is needed first.
  const bool left = e->button() == Qt::LeftButton;
  const QPointF g = e->globalPosition();
  // The copy outlives the button: the base call below can emit clicked(), and nothing after it
  // reads a member.
  auto up = onUp;
  QToolButton::mouseReleaseEvent(e);
  if (left && up) up(g);
}

void paintLayerStack(QPainter& p, const LayerList& layers, const TransformHelper& helper, QSizeF space,
                     const PictavoConfigs& configs, bool cutOutsideImageArea) {
  p.save();
  const QPointF c(space.width() / 2, space.height() / 2);
  const double s = helper.scale();
  // Scaling about the centre keeps that point fixed: with a space 800 wide and a scale of 0.5, x =
  // 600 lands at 400 + 200 × 0.5 = 500.
  p.translate(c);
  p.scale(s, s);
  p.translate(-c);
  const QPointF centre(helper.editorBodySize.width() / 2, helper.editorBodySize.height() / 2);
  for (const Layer& l : layers) paintLayer(p, l, centre);
  p.restore();
  if (!cutOutsideImageArea) return;
  const std::optional<TransformConfigs> t =
      helper.transformConfigs && helper.transformConfigs->isNotEmpty() ? helper.transformConfigs : std::nullopt;
  CropLayerPainter shade;
  if (t) {
    // The ratio is the crop rectangle's own; a quarter turn is passed on as a flag instead of
    // swapping the sides here.
    shade.cropRatio = t->cropRect.width() / t->cropRect.height();
    shade.isQuarterTurned = t->is90DegRotated();
  } else {
    shade.cropRatio = helper.mainImageSize.width() / helper.mainImageSize.height();
  }
  shade.backgroundColor = configs.imageEditorTheme.background;
  shade.opacity = configs.imageEditorTheme.editorCropOverlayOpacity;
  if (qAlpha(shade.backgroundColor) == 0) return;  // a transparent shade draws nothing
  shade.paint(p, space);
}

}  // namespace pictavo
