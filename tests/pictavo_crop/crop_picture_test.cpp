// The crop tool's picture levels: the fit level at once, the sharp one from a worker, and a worker
// that answers after its size was superseded or its picture was gone.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QSemaphore>
#include <QThreadPool>
#include <memory>

#include "pictavo/tools/crop_rotate/crop_picture.h"

using namespace pictavo;

namespace {

// A one-thread pool held busy until `open()`, so a level asked for meanwhile waits its turn.
struct HeldPool {
  HeldPool() {
    pool.setMaxThreadCount(1);
    pool.start([this] { gate.acquire(); });
  }
  ~HeldPool() { open(); }
  void open() {
    if (opened) return;
    opened = true;
    gate.release();
    pool.waitForDone();
    // The watcher's answer is a posted event.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  QThreadPool pool;
  QSemaphore gate;
  bool opened = false;
};

QImage source() {
  QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(200, 120, 40));
  return img;
}

}  // namespace

TEST(CropPicture, TheFitLevelComesAtOnceAndTheSharpOneLaterOnlyForTheLastSizeAskedFor) {
  HeldPool held;
  CropPicture picture(source(), {}, 0, {400, 300}, &held.pool);
  int ready = 0;
  picture.onSharpReady = [&] { ++ready; };

  // Enlarged before the sharp level exists: the fit level, a quarter of the sharp one.
  EXPECT_EQ(picture.forBox({50, 37.5}, 1, 3).size(), QSize(50, 38));
  // The box changes while the first sharp level still waits: only the new size is made.
  EXPECT_EQ(picture.forBox({60, 45}, 1, 3).size(), QSize(60, 45));
  EXPECT_FALSE(picture.sharpReady());
  held.open();

  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(picture.sharpReady());
  EXPECT_EQ(picture.forBox({60, 45}, 1, 3).size(), QSize(240, 180));
  EXPECT_EQ(picture.forBox({60, 45}, 1, CropPicture::kSharpFrom).size(), QSize(60, 45));
  // Shown at its own pixels or more, there is no sharper level to make.
  EXPECT_EQ(picture.forBox({400, 300}, 1, 3).size(), QSize(400, 300));
  EXPECT_EQ(ready, 1);
}

TEST(CropPicture, AnAnswerAfterThePictureIsGoneIsNeverDelivered) {
  // Still queued when the picture goes, or made and waiting to be delivered.
  for (const bool madeBeforeGone : {false, true}) {
    HeldPool held;
    auto ready = std::make_shared<int>(0);
    auto picture = std::make_unique<CropPicture>(source(), ColorFilters{}, 0, QSizeF(400, 300), &held.pool);
    picture->onSharpReady = [ready] { ++*ready; };
    picture->forBox({50, 37.5}, 1, 3);
    if (madeBeforeGone) {
      held.gate.release();
      held.pool.waitForDone();
      held.opened = true;
    }
    picture.reset();
    held.open();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(*ready, 0) << madeBeforeGone;
  }
}

TEST(CropPicture, SharpLevelsAreMadeOffTheApplicationsPool) {
  // Every thread of the application's pool busy (as Qt's own scaling for the screen would find it
  // if levels were made there): the level still comes.
  QThreadPool* app = QThreadPool::globalInstance();
  QSemaphore gate;
  const int threads = app->maxThreadCount();
  for (int i = 0; i < threads; ++i) app->start([&gate] { gate.acquire(); });
  CropPicture picture(source(), {}, 0, {400, 300});
  picture.forBox({50, 37.5}, 1, 3);
  CropPicture::sharpPool()->waitForDone();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(picture.sharpReady());
  EXPECT_EQ(picture.forBox({50, 37.5}, 1, 3).size(), QSize(200, 150));
  gate.release(threads);
  app->waitForDone();
}
