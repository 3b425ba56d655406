/*
 * Keeps a table of mounted forms' validate calls and lets a check be requested before its form
 * exists. A request looks the key up through the scheduler and repeats until the form is mounted
 * or the attempts run out.
 */
#include "entities/form_validation.h"

#include <QHash>
#include <memory>

#include "time/scheduler.h"

namespace FormValidation {

namespace {
QHash<FormKey, std::function<void()>>& forms() {
  static QHash<FormKey, std::function<void()>> all;
  return all;
}

constexpr int kAttempts = 20;
constexpr qint64 kPauseMs = 100;

void attempt(FormKey key, Scheduler* scheduler, int left) {
  auto it = forms().constFind(key);
  if (it != forms().constEnd()) {
    // Copied out of the table because the call may mount or unmount forms, which would invalidate
    // the iterator.
    const auto validate = it.value();
    validate();
    return;
  }
  // The count includes the current look, so 20 looks have 19 pauses, about 1.9 seconds.
  if (left <= 1) return;
  scheduler->schedule(kPauseMs, [key, scheduler, left] { attempt(key, scheduler, left - 1); });
}
}  // namespace

FormKey newKey() {
  static FormKey next = 0;
  // Incremented before use, so the first key is 1 and 0 is not handed out.
  return ++next;
}

void mount(FormKey key, std::function<void()> validate) { forms().insert(key, std::move(validate)); }
void unmount(FormKey key) { forms().remove(key); }
bool isMounted(FormKey key) { return forms().contains(key); }

// The first look runs on the next turn, so the check that started it returns first.
void validateLater(FormKey key, Scheduler& scheduler) {
  Scheduler* s = &scheduler;
  s->schedule(0, [key, s] { attempt(key, s, kAttempts); });
}

}  // namespace FormValidation
