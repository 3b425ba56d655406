#include "app_exit.h"

#include <QCoreApplication>
#include <vector>

#include "time/scheduler.h"
#include "utils/log.h"

namespace {

struct State {
  std::vector<std::function<void()>> flushes;
  std::function<void(int)> handler;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void AppExit::addFlush(std::function<void()> flush) { state().flushes.push_back(std::move(flush)); }

void AppExit::quit(int code) {
  Scheduler::instance().schedule(0, [code] {
    for (auto& f : state().flushes) {
      try {
        f();
      } catch (const std::exception& e) {
        log::error("flush before exit failed: ", e);
      }
    }
    if (state().handler)
      state().handler(code);
    else
      QCoreApplication::exit(code);
  });
}

void AppExit::setExitHandler(std::function<void(int)> handler) { state().handler = std::move(handler); }
