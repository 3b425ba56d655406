/*
 * Forwards loading and message calls to one installed overlay held in a function-local static,
 * together with the style. Each call passes through one guard that drops it when no overlay is
 * installed and logs a std::exception instead of passing it on.
 */
#include "utils/loading.h"

#include "utils/log.h"

namespace {

struct State {
  std::shared_ptr<LoadingOverlay> overlay;
  LoadingStyle style;
  // Set by init; tells install whether the style is due, so init and install may come in either
  // order.
  bool styled = false;
};

State& state() {
  static State s;
  return s;
}

// An overlay call never lets an exception into its caller's flow.
template <typename F>
void call(F&& f) {
  if (!state().overlay) return;
  try {
    f(*state().overlay);
  } catch (const std::exception& e) {
    log::error("Loading: ", e);
  }
}

}  // namespace

void Loading::init() {
  state().styled = true;
  call([](LoadingOverlay& o) { o.applyStyle(state().style); });
}

void Loading::install(std::shared_ptr<LoadingOverlay> overlay) {
  state().overlay = std::move(overlay);
  // Covers init before install, where init found no overlay to style, and also a replacement
  // overlay installed later.
  if (state().styled) call([](LoadingOverlay& o) { o.applyStyle(state().style); });
}

LoadingOverlay* Loading::overlay() { return state().overlay.get(); }
const LoadingStyle& Loading::style() { return state().style; }

void Loading::show(const QString& s) { call([&](LoadingOverlay& o) { o.show(s); }); }
void Loading::showSuccess(const QString& t) { call([&](LoadingOverlay& o) { o.showSuccess(t); }); }
void Loading::showError(const QString& t) { call([&](LoadingOverlay& o) { o.showError(t); }); }
void Loading::showInfo(const QString& t) { call([&](LoadingOverlay& o) { o.showInfo(t); }); }
void Loading::toast(const QString& t) { call([&](LoadingOverlay& o) { o.toast(t); }); }
void Loading::dismiss() { call([](LoadingOverlay& o) { o.dismiss(); }); }
void Loading::dismissBusy() { call([](LoadingOverlay& o) { o.dismissBusy(); }); }
