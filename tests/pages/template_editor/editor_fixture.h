#pragma once
// The editor's widgets over the real services in virtual time, with mouse gestures given in the
// template's own pixels.

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "canvas_items.h"
#include "page_fixture.h"
#include "template_canvas.h"

class EditorFixture : public PageFixture {
 protected:
  // A template with no blocks and a white background.
  static TemplatePtr blank(int w = 800, int h = 480) { return std::make_shared<Template>("t", w, h, 1); }

  static std::shared_ptr<TextBlock> text(double x, double y, double w, double h, const QString& value = "文本") {
    auto b = std::make_shared<TextBlock>(KeyValueForm("k", BlockType::text, value), QSizeF(w, h));
    b->x.set(x);
    b->y.set(y);
    return b;
  }
  static std::shared_ptr<ImageBlock> image(double x, double y, double w, double h) {
    auto b = std::make_shared<ImageBlock>("assets/images/missing.png", QSizeF(w, h));
    b->x.set(x);
    b->y.set(y);
    return b;
  }
  static std::shared_ptr<QrCodeBlock> qr(double x, double y, double w, double h) {
    auto b = std::make_shared<QrCodeBlock>(KeyValueForm("q", BlockType::qrCode, "v"), QSizeF(w, h));
    b->x.set(x);
    b->y.set(y);
    return b;
  }

  void TearDown() override {
    canvas.reset();
    PageFixture::TearDown();
  }

  // The canvas in a widget of `size`.
  TemplateCanvas& showCanvas(TemplatePtr t, QSize size) {
    canvas = std::make_unique<TemplateCanvas>(std::move(t));
    canvas->resize(size);
    canvas->show();
    QApplication::processEvents();
    return *canvas;
  }

  QWidget* viewport() const { return canvas->view()->viewport(); }
  // The viewport pixel where a template point shows.
  QPoint at(QPointF templatePoint) const { return canvas->view()->mapFromScene(templatePoint); }

  void mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), QPointF(viewport()->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
  }
  void press(QPoint p) { mouse(QEvent::MouseButtonPress, p, Qt::LeftButton); }
  void moveTo(QPoint p) { mouse(QEvent::MouseMove, p, Qt::LeftButton); }
  void release(QPoint p) { mouse(QEvent::MouseButtonRelease, p, Qt::NoButton); }
  void tap(QPointF templatePoint) {
    press(at(templatePoint));
    release(at(templatePoint));
  }
  // A drag in view pixels, in `steps` moves.
  void drag(QPoint from, QPoint to, int steps = 4) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * i / steps);
    release(to);
  }

  BlockItem* itemOf(const BlockPtr& b) const { return canvas->scene()->itemOf(b); }
  // The viewport pixel of a selected block's handle.
  QPoint handle(const BlockPtr& b, BlockItem::Part part) const {
    BlockItem* item = itemOf(b);
    return at(item->mapToScene(item->handleCentre(part)));
  }

  std::unique_ptr<TemplateCanvas> canvas;
};
