// The template editor on the UI thread: one drag step of a selected block on the 800 x 480 default
// template (the move event and the repaint it causes), and opening the editor on each built-in
// template up to its first frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

#include "canvas_items.h"
#include "services/system_templates.h"
#include "template_canvas.h"
#include "template_edit_page.h"

namespace {

TemplatePtr builtIn(int index) { return Template::fromJson(systemTemplateMaps().at(index).toMap()); }

void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Arg: the built-in's index (0: the 800 x 480 default); the block dragged is the largest text.
void BM_DragRepaint(benchmark::State& state) {
  const TemplatePtr t = builtIn(int(state.range(0)));
  auto page = std::make_unique<TemplateEditPage>(t, TemplateSaveCallback{});
  page->resize(1080, 680);
  page->show();
  QApplication::processEvents();
  BlockPtr dragged;
  for (const BlockPtr& b : t->blocks)
    if (!dragged || b->size().width() * b->size().height() > dragged->size().width() * dragged->size().height())
      dragged = b;
  dragged->selected.set(true);
  QApplication::processEvents();
  QGraphicsView* view = page->canvas()->view();
  QWidget* viewport = view->viewport();
  const QSizeF s = dragged->size();
  const QPoint start = view->mapFromScene(QPointF(dragged->x() + s.width() / 2, dragged->y() + s.height() / 2));
  viewport->repaint();
  send(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    // Back and forth by a few pixels, as a hand does.
    const int dx = (step++ % 20) < 10 ? step % 10 : 10 - step % 10;
    send(viewport, QEvent::MouseMove, start + QPoint(dx * 3, dx), Qt::LeftButton);
    viewport->repaint();
  }
  send(viewport, QEvent::MouseButtonRelease, start, Qt::NoButton);
  state.SetLabel(QStringLiteral("%1x%2, scale %3").arg(t->width).arg(t->height).arg(page->canvas()->displayScale()).toStdString());
}
BENCHMARK(BM_DragRepaint)->Arg(0)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

// From nothing to the page's first frame, painted into a picture of the window's size.
void BM_FirstFrame(benchmark::State& state) {
  const TemplatePtr t = builtIn(int(state.range(0)));
  QImage frame(1080, 680, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    auto page = std::make_unique<TemplateEditPage>(t, TemplateSaveCallback{});
    page->resize(1080, 680);
    page->show();
    QApplication::processEvents();
    page->render(&frame);
    state.PauseTiming();
    page.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.SetLabel(QStringLiteral("%1x%2, %3 blocks").arg(t->width).arg(t->height).arg(t->blocks.size()).toStdString());
}
BENCHMARK(BM_FirstFrame)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

}  // namespace
