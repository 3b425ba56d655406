#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "pictavo/render/content_recorder.h"

using namespace pictavo;

namespace {

// A step whose capture takes a while: a big picture, a filter, a blur and many text layers, so the
// workers are still rendering when the application goes.
CaptureContent slowStep() {
  QImage picture(4000, 3000, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
  }
  EditorStateHistory step;
  step.filters = PresetFilters::presetFiltersList()[9].filters;
  step.blur = 4;
  for (int i = 0; i < 60; ++i)
    step.layers.push_back(Layer::text({.text = QString("Line %1\nand another").arg(i), .background = 0xFF1565C0},
                                      {.offset = {i * 8.0 - 240, i * 4.0 - 120}, .scale = 2}));
  const QSizeF body(1280, 720);
  return {picture, step, body, imageInfosFor(picture.size(), step.transformConfigs, body)};
}

}  // namespace

// The operator may quit right after an edit, while its capture still renders in a worker. The
// application's end stops every pool still open and waits for every worker thread, also those of an
// editor already closed, so no worker draws text after the fonts are gone (which aborts the process).
TEST(Workers, NoWorkerOutlivesTheApplication) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "pictavo_app_end_tests";
  char* argv[] = {name, nullptr};
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  const CaptureContent content = slowStep();
  std::vector<CapturePtr> closedList, openList;
  {
    ContentRecorderController closed(PictavoConfigs{}, false, 3);
    QCoro::waitFor(closed.workersStarted());
    closed.captureImage(content, closedList);
  }
  auto open = std::make_unique<ContentRecorderController>(PictavoConfigs{}, false, 3);
  QCoro::waitFor(open->workersStarted());
  open->captureImage(content, openList);
  ASSERT_GT(WorkerManager::runningThreads(), 0);

  app.reset();
  EXPECT_EQ(WorkerManager::runningThreads(), 0);
  EXPECT_TRUE(open->threadManager().destroyed());
  open.reset();  // a controller that outlived the application ends quietly
}
