#pragma once

#include <QString>
#include <exception>
#include <qcoro/qcorotask.h>

#include "utils/log.h"

// Runs a task nobody awaits; its failure becomes one log line instead of vanishing.
inline QCoro::Task<> runDetached(QCoro::Task<> task, QString what) {
  try {
    co_await std::move(task);
  } catch (const std::exception& e) {
    log::error(what, e);
  }
}
