/*
 * Passes notices and dialogs to the one installed presenter, dropping them when there is none. A
 * std::exception from the presenter is logged and goes no further, so callers can report a problem
 * without handling a second one.
 */
#include "utils/notices.h"

#include "utils/log.h"

namespace {

std::shared_ptr<NoticePresenter>& current() {
  static std::shared_ptr<NoticePresenter> p;
  return p;
}

template <typename F>
void call(F&& f) {
  if (!current()) return;
  try {
    f(*current());
  } catch (const std::exception& e) {
    log::error("Notices: ", e);
  }
}

}  // namespace

void Notices::install(std::shared_ptr<NoticePresenter> presenter) { current() = std::move(presenter); }
NoticePresenter* Notices::presenter() { return current().get(); }

void Notices::notice(const Notice& n) { call([&](NoticePresenter& p) { p.notice(n); }); }
void Notices::notice(const QString& title, const QString& message) {
  // Everything but the texts keeps the struct's defaults: bottom position, 2000 ms, plain tone, no
  // icon.
  Notice n;
  n.title = title;
  n.message = message;
  notice(n);
}
void Notices::message(const MessageDialog& d) { call([&](NoticePresenter& p) { p.message(d); }); }
