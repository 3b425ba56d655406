#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include "pictavo/model/unique_id.h"
#include "pictavo/render/content_recorder.h"
#include "pictavo/render/step_renderer.h"
#include "pictavo/render/worker_pool.h"

using namespace pictavo;

namespace {

const QSizeF kBody(900, 700);

bool spinUntil(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return done();
}

QByteArray png(const QImage& img) {
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return out;
}

QImage picture(int w, int h, QRgb colour = qRgb(200, 120, 40)) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(colour);
  return img;
}

CaptureContent contentFor(const QImage& source, EditorStateHistory step = {}) {
  return {source, step, kBody, imageInfosFor(source.size(), step.transformConfigs, kBody)};
}

QImage decode(const std::optional<QByteArray>& bytes) {
  return bytes ? QImage::fromData(*bytes).convertToFormat(QImage::Format_ARGB32) : QImage();
}

// A big, busy picture: its encoding takes long enough to be cancelled mid-way.
QImage busy() {
  QImage img(3000, 2000, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) row[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y) & 255);
  }
  return img;
}

ImageConvertThreadRequest jpegRequest(const QImage& img) {
  return {generateUniqueId(), img, EncoderSettings{.outputFormat = OutputFormat::jpg}, {4000, 4000}};
}

struct Three {
  bool finished = false;
  std::optional<QByteArray> a, c;
};

QCoro::Task<> awaitThree(QCoro::Task<std::optional<QByteArray>> a, QCoro::Task<std::optional<QByteArray>> b,
                         QCoro::Task<std::optional<QByteArray>> c, Three* out) {
  out->a = co_await a;
  co_await b;
  out->c = co_await c;
  out->finished = true;
}

// Whether the pool refuses a request at once (QCoro::waitFor would hang on the exception itself).
QCoro::Task<bool> refused(WorkerManager& pool) {
  try {
    ThreadRequest request{"x", picture(8, 8), EncoderSettings{}};
    QCoro::Task<std::optional<QByteArray>> task = pool.send(std::move(request));
    co_await std::move(task);
  } catch (const std::runtime_error&) {
    co_return true;
  }
  co_return false;
}

}  // namespace

TEST(Workers, CountFollowsTheProcessors) {
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, 4}, {6, 4}, {7, 6}, {10, 6}, {11, 8}, {64, 8}};
  for (auto [processors, workers] : cases) EXPECT_EQ(workerCountFor(processors), workers) << processors;
}

TEST(Workers, StartOneAfterAnotherAndAnswer) {
  WorkerManager pool;
  QCoro::waitFor(pool.init({}, 3));
  EXPECT_EQ(pool.threadNames(), (QStringList{"PTV-Thread-1", "PTV-Thread-2"}));
  EXPECT_EQ(pool.readyCount(), 2);
  const auto bytes = QCoro::waitFor(pool.send(ThreadRequest{"a", picture(40, 30), EncoderSettings{}}));
  EXPECT_EQ(decode(bytes).size(), QSize(40, 30));
}

TEST(Workers, TheIdleWorkerTakesTheNextRequest) {
  WorkerManager pool;
  QCoro::waitFor(pool.init({}, 3));
  auto first = pool.send(jpegRequest(busy()));
  auto second = pool.send(jpegRequest(busy()));
  EXPECT_EQ(pool.activeTasks(), (std::vector<int>{1, 1}));
  EXPECT_TRUE(QCoro::waitFor(first).has_value());
  EXPECT_TRUE(QCoro::waitFor(second).has_value());
}

TEST(Workers, ANewerRequestCancelsTheOlderOneOnTheSameWorker) {
  WorkerManager pool;
  QCoro::waitFor(pool.init({}, 2));
  ASSERT_EQ(pool.workerCount(), 1);
  auto older = pool.send(jpegRequest(busy()));
  auto newer = pool.send(jpegRequest(picture(64, 64)));
  EXPECT_FALSE(QCoro::waitFor(older).has_value());
  EXPECT_TRUE(QCoro::waitFor(newer).has_value());
}

TEST(Workers, CancellingAllButOneSparesItOnItsWorker) {
  // What "done" does: every worker drops its conversion except the one the final bytes come from.
  WorkerManager pool;
  QCoro::waitFor(pool.init({}, 3));
  const QImage big = busy().copy(0, 0, 1500, 1000);
  const ImageConvertThreadRequest spared = jpegRequest(big);
  auto other = pool.send(jpegRequest(big));
  auto kept = pool.send(spared);
  ASSERT_EQ(pool.activeTasks(), (std::vector<int>{1, 1}));
  pool.destroyAllActiveTasks(spared.id);
  EXPECT_FALSE(QCoro::waitFor(other).has_value());
  EXPECT_EQ(decode(QCoro::waitFor(kept)).size(), big.size());
}

TEST(Workers, RequestsWaitOnlyForTheTasksBeforeThem) {
  // Three at once on one worker: the later ones never wait on each other.
  WorkerManager pool;
  QCoro::waitFor(pool.init({}, 2));
  auto a = pool.send(jpegRequest(busy()));
  auto b = pool.send(jpegRequest(picture(16, 16)));
  auto c = pool.send(jpegRequest(picture(24, 24)));
  Three out;
  awaitThree(std::move(a), std::move(b), std::move(c), &out);
  ASSERT_TRUE(spinUntil([&] { return out.finished; }));
  EXPECT_FALSE(out.a.has_value());
  EXPECT_TRUE(out.c.has_value());
}

TEST(Workers, RequestBeforeReadyWaitsForTheFirstWorker) {
  WorkerManager pool;
  auto init = pool.init({}, 5);
  auto early = pool.send(ThreadRequest{"e", picture(8, 8), EncoderSettings{}});
  EXPECT_EQ(decode(QCoro::waitFor(early)).size(), QSize(8, 8));
  QCoro::waitFor(init);
  EXPECT_EQ(pool.workerCount(), 4);
}

TEST(Workers, DestroyedPoolRefusesAtOnceAndStopsStarting) {
  WorkerManager pool;
  auto init = pool.init({}, 11);
  ASSERT_TRUE(spinUntil([&] { return pool.readyCount() == 2; }));
  pool.destroy();
  QCoro::waitFor(init);
  EXPECT_EQ(pool.workerCount(), 3);  // the third was starting; no fourth
  EXPECT_TRUE(QCoro::waitFor(refused(pool)));
  pool.destroy();  // again: nothing happens
  WorkerManager none;
  QCoro::waitFor(none.init({}, 1));
  EXPECT_TRUE(QCoro::waitFor(refused(none)));
}

TEST(Export, UneditedPngUpToTheLimitComesBackByteForByte) {
  for (QSize size : {QSize(1500, 1000), QSize(2000, 2000)}) {
    ContentRecorderController controller(PictavoConfigs{}, false, 3);
    const QImage src = picture(size.width(), size.height());
    const QByteArray bytes = png(src);
    const auto out = QCoro::waitFor(controller.captureFinalScreenshot(nullptr, contentFor(src), bytes));
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(*out == bytes) << size.width();
  }
}

TEST(Export, LargePictureIsCappedAndOtherFormatsReencoded) {
  ContentRecorderController controller(PictavoConfigs{}, false, 3);
  const QImage big = picture(4000, 3000);
  const QImage capped = decode(QCoro::waitFor(controller.captureFinalScreenshot(nullptr, contentFor(big), png(big))));
  EXPECT_EQ(capped.size(), QSize(2000, 1500));
  EXPECT_EQ(capped.pixel(1000, 750), big.pixel(0, 0));

  QByteArray jpeg;
  QBuffer b(&jpeg);
  b.open(QIODevice::WriteOnly);
  picture(300, 200).save(&b, "JPEG", 95);
  const auto out = QCoro::waitFor(controller.captureFinalScreenshot(nullptr, contentFor(picture(300, 200)), jpeg));
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->left(4), QByteArray("\x89PNG", 4));
  EXPECT_EQ(decode(out).size(), QSize(300, 200));
}

namespace {

// One capture of `step` through a controller with workers, or without (processors 1).
QImage captureStep(const QImage& src, const EditorStateHistory& step, bool workers) {
  ContentRecorderController controller(PictavoConfigs{}, false, workers ? 3 : 1);
  QCoro::waitFor(controller.workersStarted());
  std::vector<CapturePtr> list;
  const CapturePtr state = controller.captureImage(contentFor(src, step), list);
  EXPECT_EQ(list.size(), 1u);
  return decode(QCoro::waitFor(controller.captureFinalScreenshot(state, contentFor(src, step))));
}

}  // namespace

TEST(Export, TrimmingAndTransparencyAgreeOnBothPaths) {
  QImage margin(300, 200, QImage::Format_ARGB32);
  margin.fill(Qt::transparent);
  for (int y = 10; y < 190; ++y)
    for (int x = 10; x < 290; ++x) margin.setPixel(x, y, qRgba(x & 255, y & 255, 50, 255));
  QImage clear(300, 200, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  EditorStateHistory filterStep;
  filterStep.filters = {};  // an empty filter step: the capture and the trim run
  for (bool workers : {true, false}) {
    const QImage trimmed = captureStep(margin, filterStep, workers);
    EXPECT_EQ(trimmed.size(), QSize(280, 180)) << workers;
    EXPECT_EQ(trimmed, margin.copy(10, 10, 280, 180)) << workers;
    EXPECT_EQ(captureStep(clear, filterStep, workers).size(), QSize(300, 200)) << workers;
  }
}

namespace {

QStringList* consoleLines = nullptr;

}  // namespace

TEST(Export, AfterDestroyCapturesTakeTheUiThreadPath) {
  ContentRecorderController controller(PictavoConfigs{}, false, 3);
  QCoro::waitFor(controller.workersStarted());
  controller.destroy();
  controller.destroy();  // again: nothing happens
  QStringList lines;
  consoleLines = &lines;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { consoleLines->append(m); });
  std::vector<CapturePtr> list;
  const QImage src = picture(40, 30);
  const CapturePtr state = controller.captureImage(contentFor(src), list);
  const QImage out = decode(QCoro::waitFor(controller.captureFinalScreenshot(state, contentFor(src))));
  qInstallMessageHandler(previous);
  EXPECT_EQ(out.size(), QSize(40, 30));
  EXPECT_FALSE(state->broken);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().startsWith("Fallback to main thread: ")) << lines.first().toStdString();
}

TEST(Export, ACaptureRendersItsOwnStepNotTheCurrentOne) {
  const QImage src = picture(900, 700, qRgb(255, 255, 255));
  StateManager history;
  PaintingLayerData bar{PaintedModel(0xFF0000FF, true, PaintModeE::rect, {{0, 0}, {100, 100}}, 1, 1), {100, 100}, 1};
  history.addHistory({.newLayer = Layer::painting(bar, {.offset = {-200, 0}})});
  ContentRecorderController controller(PictavoConfigs{}, false, 3);
  QCoro::waitFor(controller.workersStarted());
  controller.captureImage(contentFor(src, history.current()), history.screenshots);
  history.current().layers[0].offset = {200, 0};  // a drag on the current step after the capture started
  history.commitTempLayer(LayerCopyManager::copyLayer(history.stateHistory[1].layers[0]));
  controller.captureImage(contentFor(src, history.current()), history.screenshots);
  history.undo();
  history.current().layers[0].offset = {0, 0};  // the screen now shows something else again
  const QImage first = decode(QCoro::waitFor(
      controller.captureFinalScreenshot(history.currentCapture(), contentFor(src, history.stateHistory[1]))));
  ASSERT_EQ(first.size(), QSize(900, 700));
  // The first step's bar sits 200 left of the centre, whichever capture is served.
  EXPECT_EQ(first.pixel(250, 350), 0xFF0000FFu);
  EXPECT_EQ(first.pixel(650, 350), 0xFFFFFFFFu);
  EXPECT_EQ(first.pixel(450, 350), 0xFFFFFFFFu);
}
