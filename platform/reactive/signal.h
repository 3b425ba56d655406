#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Disconnects on destruction; movable, not copyable. Safe when the signal is already gone.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::function<void()> cancel_;
};

// A light observer list. Listeners may connect or disconnect, or destroy the signal's owner, while it
// emits; a listener bound to a QObject context is dropped once that object is gone, so a destroyed
// widget is never called.
template <typename... Args>
class Signal {
  struct Slot {
    bool hasContext = false;
    QPointer<const QObject> context;
    bool alive = true;
    std::function<void(Args...)> fn;
    bool live() const { return alive && (!hasContext || context); }
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;

 public:
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Listens until the returned subscription is dropped.
  [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
    std::weak_ptr<Slot> weak = add(nullptr, false, std::move(fn));
    return Subscription([weak] {
      if (auto s = weak.lock()) s->alive = false;
    });
  }

  // Listens for as long as `context` lives.
  void connect(const QObject* context, std::function<void(Args...)> fn) { add(context, true, std::move(fn)); }

  void fire(Args... args) {
    if (!slots_) return;
    // Listeners may destroy this signal: work on a kept copy of the list.
    const std::shared_ptr<Slots> keep = slots_;
    const Slots current = *keep;
    for (const auto& s : current)
      if (s->live()) s->fn(args...);
    std::erase_if(*keep, [](const auto& s) { return !s->live(); });
  }

  bool hasListeners() const {
    if (!slots_) return false;
    for (const auto& s : *slots_)
      if (s->live()) return true;
    return false;
  }

 private:
  std::shared_ptr<Slot> add(const QObject* context, bool hasContext, std::function<void(Args...)> fn) {
    if (!slots_) slots_ = std::make_shared<Slots>();
    std::erase_if(*slots_, [](const auto& s) { return !s->live(); });
    auto s = std::make_shared<Slot>();
    s->hasContext = hasContext;
    s->context = context;
    s->fn = std::move(fn);
    slots_->push_back(s);
    return s;
  }

  // Made with the first listener: most observables of a large list are never listened to.
  std::shared_ptr<Slots> slots_;
};
