#pragma once
// The one canvas of a template: background, checkerboard while there is no colour, and one view per
// block in list order, drawn at the template's own size and scaled uniformly to fit the widget.
// Blocks are selected, moved, turned, resized and deleted with the mouse; every gesture writes into
// the template's observables. Stands alone: the editor page and the refresh-entry editor embed it.

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QWidget>
#include <vector>

#include "entities/template.h"
#include "reactive/signal.h"

class BackgroundItem;
class BlockItem;
class CanvasClipItem;

// The scene of one template, in template pixels.
class CanvasScene : public QGraphicsScene {
 public:
  CanvasScene(TemplatePtr t, bool preview, QObject* parent = nullptr);
  ~CanvasScene() override;

  const TemplatePtr& templ() const { return template_; }
  // The view of a block of the template, or null.
  BlockItem* itemOf(const BlockPtr& block) const;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* e) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override;

 private:
  void syncBlocks();

  TemplatePtr template_;
  CanvasClipItem* clip_;
  BackgroundItem* background_;
  QHash<const AbstractBlock*, BlockItem*> items_;
  std::vector<Subscription> subscriptions_;
  bool canvasPress_ = false;
  QPoint pressScreen_;
};

class TemplateCanvas : public QWidget {
 public:
  // `preview` leaves out the checkerboard, nothing else.
  explicit TemplateCanvas(TemplatePtr t, bool preview = false, QWidget* parent = nullptr);

  // Shows another template (the refresh-entry editor swaps its entry's template).
  void setTemplate(TemplatePtr t);
  const TemplatePtr& templ() const { return template_; }

  QGraphicsView* view() const { return view_; }
  CanvasScene* scene() const { return scene_; }
  // Display pixels per template pixel.
  double displayScale() const { return scale_; }
  // Where a template point shows, in this widget's coordinates.
  QPointF fromTemplate(QPointF p) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {40, 40}; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void fit();

  TemplatePtr template_;
  bool preview_;
  QGraphicsView* view_;
  CanvasScene* scene_ = nullptr;
  double scale_ = 1;
};
