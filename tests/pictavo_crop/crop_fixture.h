#pragma once
// The crop tool's state in virtual time, laid out in a body, with helpers that drive it the way the
// page's pointer handling does (positions in body coordinates).

#include <gtest/gtest.h>

#include <QLineF>
#include <cmath>
#include <functional>
#include <memory>

#include "pictavo/tools/crop_rotate/crop_rotate_state.h"
#include "time/virtual_scheduler.h"

namespace crop_test {

inline constexpr double kPi = 3.14159265358979323846;

inline bool near(double a, double b, double eps = 1e-6) { return std::abs(a - b) <= eps; }
inline bool near(QPointF a, QPointF b, double eps = 1e-6) { return near(a.x(), b.x(), eps) && near(a.y(), b.y(), eps); }
inline bool near(QRectF a, QRectF b, double eps = 1e-6) {
  return near(a.topLeft(), b.topLeft(), eps) && near(a.bottomRight(), b.bottomRight(), eps);
}

}  // namespace crop_test

inline double kPiHalf() { return crop_test::kPi / 2; }

class CropFixture : public ::testing::Test {
 protected:
  void SetUp() override { Scheduler::setInstance(vs); }

  // The tool on a picture fitted at `image` in the main editor, laid out in `body`, opened and faded in.
  std::unique_ptr<pictavo::CropRotateState> open(QSizeF image = {1000, 500},
                                                 pictavo::TransformConfigs transform = {},
                                                 QSizeF body = {840, 640}) {
    pictavo::CropRotateSetup setup;
    setup.mainImageSize = image;
    setup.mainBodySize = body;
    setup.transformConfigs = transform;
    auto s = std::make_unique<pictavo::CropRotateState>(setup, *vs);
    s->layoutBody(body);
    vs->advance(60);
    s->hideFakeHero();
    vs->advance(400);
    return s;
  }

  // A point on the frame painter's plane (where cropRect lives) on the body.
  static QPointF onBody(const pictavo::CropRotateState& s, QPointF painterPoint) {
    return s.painterToBody().map(painterPoint);
  }

  // A one-pointer drag from `from` to `to` (body coordinates), hovering first as a mouse does.
  void drag(pictavo::CropRotateState& s, QPointF from, QPointF to, int steps = 4, bool release = true) {
    s.hover(from);
    s.pointerDown();
    s.scaleStart(from);
    vs->advance(2);  // updates are taken from 1 ms after the start
    QPointF last = from;
    for (int i = 1; i <= steps; ++i) {
      const QPointF p = from + (to - from) * (double(i) / steps);
      s.scaleUpdate({p, p - last, 1, 1});
      last = p;
    }
    if (release) {
      s.pointerUp();
      s.scaleEnd(0);
    }
  }

  // The result of a fresh tool after `act`.
  pictavo::TransformConfigs resultOf(const std::function<void(pictavo::CropRotateState&)>& act) {
    auto s = open();
    act(*s);
    return *s->beginDone();
  }

  void moveTo(pictavo::CropRotateState& s, QPointF from, QPointF to) { s.scaleUpdate({to, to - from, 1, 1}); }

  std::shared_ptr<VirtualScheduler> vs = std::make_shared<VirtualScheduler>();
};
