#include "template_canvas.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <algorithm>
#include <cmath>

#include "canvas_items.h"

CanvasScene::CanvasScene(TemplatePtr t, bool preview, QObject* parent)
    : QGraphicsScene(parent), template_(std::move(t)) {
  const QSizeF size(template_->width, template_->height);
  setSceneRect(QRectF(QPointF(0, 0), size));
  setItemIndexMethod(NoIndex);  // a handful of items that move at pointer rate
  clip_ = new CanvasClipItem(size);
  addItem(clip_);
  background_ = new BackgroundItem(*template_, preview, clip_);
  auto background = [this] { background_->update(); };
  subscriptions_.push_back(template_->backgroundColor.changed.subscribe(background));
  subscriptions_.push_back(template_->backgroundImage.changed.subscribe(background));
  subscriptions_.push_back(template_->blocks.changed.subscribe([this] { syncBlocks(); }));
  syncBlocks();
}

CanvasScene::~CanvasScene() {
  subscriptions_.clear();
  // Items go before the template they read.
  clear();
}

BlockItem* CanvasScene::itemOf(const BlockPtr& block) const { return items_.value(block.get(), nullptr); }

// Views are kept per block object, so a reorder only restacks them.
void CanvasScene::syncBlocks() {
  QHash<const AbstractBlock*, BlockItem*> kept;
  int z = 0;
  for (const BlockPtr& b : template_->blocks) {
    BlockItem* item = items_.take(b.get());
    if (!item) item = new BlockItem(b, template_, clip_);
    item->setZValue(z++);
    kept.insert(b.get(), item);
  }
  for (BlockItem* gone : std::as_const(items_)) gone->retire();
  items_ = std::move(kept);
}

void CanvasScene::mousePressEvent(QGraphicsSceneMouseEvent* e) {
  QGraphicsScene::mousePressEvent(e);
  canvasPress_ = false;
  if (e->button() == Qt::LeftButton && !mouseGrabberItem()) {
    canvasPress_ = true;
    pressScreen_ = e->screenPos();
    e->accept();
  }
}

// A tap that no block takes clears the selection.
void CanvasScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* e) {
  const bool tap = canvasPress_ && e->button() == Qt::LeftButton &&
                   (e->screenPos() - pressScreen_).manhattanLength() < QApplication::startDragDistance();
  canvasPress_ = false;
  QGraphicsScene::mouseReleaseEvent(e);
  if (tap)
    for (const BlockPtr& b : template_->blocks) b->selected.set(false);
}

TemplateCanvas::TemplateCanvas(TemplatePtr t, bool preview, QWidget* parent)
    : QWidget(parent), template_(std::move(t)), preview_(preview), view_(new QGraphicsView(this)) {
  view_->setObjectName("canvasView");
  view_->setAccessibleName(QStringLiteral("画布"));
  view_->setFrameShape(QFrame::NoFrame);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  view_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  view_->setBackgroundBrush(Qt::NoBrush);
  view_->setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; }"));
  view_->viewport()->setAutoFillBackground(false);
  view_->setFocusPolicy(Qt::NoFocus);  // the canvas takes no keys; the layer list reaches its blocks
  view_->setMouseTracking(true);
  setTemplate(template_);
}

void TemplateCanvas::setTemplate(TemplatePtr t) {
  template_ = std::move(t);
  CanvasScene* old = scene_;
  scene_ = new CanvasScene(template_, preview_, this);
  view_->setScene(scene_);
  if (old) old->deleteLater();  // it may be delivering the event that led here
  fit();
}

QSize TemplateCanvas::sizeHint() const { return {template_->width, template_->height}; }

void TemplateCanvas::resizeEvent(QResizeEvent*) { fit(); }

// Uniformly scaled, up or down, with no margin; the view is exactly the scaled box, so nothing
// outside the template shows or takes a pointer.
void TemplateCanvas::fit() {
  const double w = std::max(1, template_->width), h = std::max(1, template_->height);
  scale_ = std::max(1e-3, std::min(width() / w, height() / h));
  // Rounded up, so the view never has a fraction of a pixel left to scroll.
  const QSize box(int(std::ceil(w * scale_ - 1e-6)), int(std::ceil(h * scale_ - 1e-6)));
  view_->setGeometry(QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box));
  view_->setTransform(QTransform::fromScale(scale_, scale_));
  view_->setSceneRect(QRectF(0, 0, w, h));
}

QPointF TemplateCanvas::fromTemplate(QPointF p) const { return QPointF(view_->geometry().topLeft()) + p * scale_; }
