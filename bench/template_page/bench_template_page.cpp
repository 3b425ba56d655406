// The template list with 2,000 templates on the UI thread: a keystroke in the search field
// (re-filter, the grid laid out again and its visible cards painted), a repaint with nothing changed,
// and the first paint of a screenful whose thumbnails are not drawn yet.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "reactive/registry.h"
#include "services/system_templates.h"
#include "services/template_service.h"
#include "store/box_store.h"
#include "template_grid_model.h"
#include "template_grid_view.h"
#include "template_page.h"
#include "thumbnail_cache.h"

namespace {

constexpr int kTemplates = 2000;

struct World {
  QTemporaryDir dir;
  TemplateService* service = nullptr;
  World() {
    BoxStore::init(dir.filePath("db"));
    auto s = std::make_shared<TemplateService>();
    QList<TemplatePtr> all;
    const QList<Value> maps = systemTemplateMaps();
    for (int i = 0; i < kTemplates; ++i) {
      TemplatePtr t = Template::fromJson(maps.at(i % maps.size()).toMap());
      t->id = QStringLiteral("t%1").arg(i);
      t->name.set(QStringLiteral("模板%1").arg(i));
      all << t;
    }
    s->templates.assign(all);
    service = &Registry::instance().put(s);
  }
  ~World() {
    Registry::instance().clear();
    BoxStore::closeForTests();
  }
};

std::unique_ptr<TemplatePage> openPage() {
  auto page = std::make_unique<TemplatePage>();
  page->resize(1080, 680);
  page->show();
  QApplication::processEvents();
  page->grid()->viewport()->repaint();  // thumbnails of the first screen drawn
  return page;
}

// Alternates between texts that list 1,111 and 2,000 templates ("模板1" and "模板"), so every
// keystroke changes the grid.
void BM_SearchKeystroke(benchmark::State& state) {
  World w;
  auto page = openPage();
  const QString texts[] = {QStringLiteral("模板1"), QStringLiteral("模板")};
  int k = 0;
  for (auto _ : state) {
    page->searchField()->setText(texts[k++ % 2]);
    page->grid()->viewport()->repaint();
  }
  state.counters["listed"] = double(page->model()->rowCount());
  state.counters["thumbnailDraws"] = double(page->thumbnails()->draws());
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// The filter alone: the same keystrokes without the paint.
void BM_SearchRefilterOnly(benchmark::State& state) {
  World w;
  auto page = openPage();
  const QString texts[] = {QStringLiteral("模板1"), QStringLiteral("模板")};
  int k = 0;
  for (auto _ : state) page->searchField()->setText(texts[k++ % 2]);
}
BENCHMARK(BM_SearchRefilterOnly)->Unit(benchmark::kMillisecond);

void BM_RepaintCached(benchmark::State& state) {
  World w;
  auto page = openPage();
  const qint64 before = page->thumbnails()->draws();
  for (auto _ : state) page->grid()->viewport()->repaint();
  state.counters["thumbnailDrawsDuringRepaints"] = double(page->thumbnails()->draws() - before);
}
BENCHMARK(BM_RepaintCached)->Unit(benchmark::kMillisecond);

// A screenful drawn from nothing: what scrolling to cards never shown costs once.
void BM_FirstPaintUncached(benchmark::State& state) {
  World w;
  auto page = openPage();
  for (auto _ : state) {
    page->thumbnails()->clear();
    page->grid()->viewport()->repaint();
  }
  state.counters["cardsPerScreen"] = double(page->thumbnails()->draws()) / double(state.iterations() + 1);
}
BENCHMARK(BM_FirstPaintUncached)->Unit(benchmark::kMillisecond);

}  // namespace
