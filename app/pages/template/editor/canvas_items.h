#pragma once
// The pieces of the canvas scene. Each paints through the template painter, so the canvas shows
// exactly what the previews and the device layers show. Scene coordinates are template pixels.

#include <QGraphicsObject>
#include <QRgb>
#include <optional>
#include <vector>

#include "entities/template.h"
#include "reactive/signal.h"

// Clips everything of the canvas, painting and pointer input alike, to the template's box.
class CanvasClipItem : public QGraphicsItem {
 public:
  explicit CanvasClipItem(QSizeF size);
  void setSize(QSizeF size);
  QRectF boundingRect() const override { return QRectF(QPointF(0, 0), size_); }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

 private:
  QSizeF size_;
};

// The checkerboard (editor only, while there is no colour), the colour and the picture.
class BackgroundItem : public QGraphicsItem {
 public:
  BackgroundItem(const Template& t, bool preview, QGraphicsItem* parent);
  QRectF boundingRect() const override;
  void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

 private:
  const Template& template_;
  bool preview_;
};

namespace CanvasLook {
// Frame and handles follow the background: black on white, blue on yellow, white otherwise.
QRgb handleColour(const std::optional<QRgb>& background);
// The dashed frame of a selected block, by kind.
QRgb frameColour(BlockType type);
inline constexpr double kSelectedMargin = 8;  // the selected box is 16 larger than the block
inline constexpr double kHandleRadius = 9;    // a 16-pixel icon in a 1-pixel circle
}  // namespace CanvasLook

// One block, with its origin at the block's centre and turned by its rotation: pointer positions in
// its own coordinates are the block's rotated, unscaled axes.
class BlockItem : public QGraphicsObject {
 public:
  enum class Part { none, content, remove, rotate, resize };

  BlockItem(BlockPtr block, TemplatePtr t, QGraphicsItem* parent);

  const BlockPtr& block() const { return block_; }
  // What a pointer at `local` (item coordinates) would grab; handles only while selected.
  Part partAt(QPointF local) const;
  // Where a handle's centre is, in item coordinates.
  QPointF handleCentre(Part handle) const;
  QRectF contentRect() const;
  // Taken out of the canvas: shown no more, deleted once the current event is over.
  void retire();

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* e) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* e) override;

 private:
  void listen();
  void syncGeometry();
  void syncInput();
  void selectAlone();
  void paintFrame(QPainter& p) const;

  BlockPtr block_;
  TemplatePtr template_;
  std::vector<Subscription> subscriptions_;

  // The current drag.
  Part drag_ = Part::none;
  QPointF pressScreen_;
  bool moved_ = false;
  double startRotation_ = 0;
  double startAngle_ = 0;
  QPointF centre_;
  std::optional<double> ratio_;
};
