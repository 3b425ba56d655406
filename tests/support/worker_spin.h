#pragma once
// Virtual time and Qt's events for pages whose workers answer in real time (the image editor's
// capture): when nothing is due in virtual time, waits for real events instead of giving up.

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

#include "time/virtual_scheduler.h"

// Runs until `done` holds; false once virtual time is idle for longer than `realMs` of real time.
inline bool runWithWorkersUntil(VirtualScheduler& vs, const std::function<bool()>& done, int realMs = 20000) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done()) return true;
    if (!vs.step()) {
      if (t.elapsed() > realMs) return false;
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
  }
}
