#pragma once

#include <exception>
#include <qcoro/qcorotask.h>

namespace test {

inline QCoro::Task<> capture(QCoro::Task<> task, std::exception_ptr* error) {
  try {
    co_await std::move(task);
  } catch (...) {
    *error = std::current_exception();
  }
}

// Runs a task on a local event loop; its exception is rethrown here (QCoro::waitFor would hang).
inline void runSync(QCoro::Task<> task) {
  std::exception_ptr error;
  QCoro::waitFor(capture(std::move(task), &error));
  if (error) std::rethrow_exception(error);
}

}  // namespace test
