#pragma once

#include <QList>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "signal.h"

// A value whose listeners hear every change; `notify` tells them even when nothing changed
// (pages rebuild on it after an in-place edit).
template <typename T>
class Observable {
 public:
  Observable() = default;
  explicit Observable(T v) : value_(std::move(v)) {}
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  const T& value() const { return value_; }
  const T& operator()() const { return value_; }

  // Sets and notifies when the value differs.
  void set(T v) {
    if constexpr (requires(const T& a, const T& b) { a == b; }) {
      if (value_ == v) return;
    }
    value_ = std::move(v);
    changed.fire();
  }
  // Sets and notifies in every case.
  void setForced(T v) {
    value_ = std::move(v);
    changed.fire();
  }
  // Edits in place, then notifies.
  template <typename F>
  void update(F&& edit) {
    edit(value_);
    changed.fire();
  }
  void notify() { changed.fire(); }

  [[nodiscard]] Subscription listen(std::function<void()> fn) { return changed.subscribe(std::move(fn)); }

  Signal<> changed;

 private:
  T value_{};
};

template <typename T>
using ObservablePtr = std::shared_ptr<Observable<T>>;

template <typename T>
ObservablePtr<T> makeObservable(T v = T{}) {
  return std::make_shared<Observable<T>>(std::move(v));
}

// An ordered list whose listeners hear every change made through it.
template <typename T>
class ObservableList {
 public:
  ObservableList() = default;
  ObservableList(const ObservableList&) = delete;
  ObservableList& operator=(const ObservableList&) = delete;

  const QList<T>& items() const { return items_; }
  qsizetype size() const { return items_.size(); }
  bool isEmpty() const { return items_.isEmpty(); }
  const T& at(qsizetype i) const { return items_.at(i); }
  const T& operator[](qsizetype i) const { return items_.at(i); }
  auto begin() const { return items_.cbegin(); }
  auto end() const { return items_.cend(); }

  void append(T v) { items_.append(std::move(v)); changed.fire(); }
  void prepend(T v) { items_.prepend(std::move(v)); changed.fire(); }
  void insert(qsizetype i, T v) { items_.insert(i, std::move(v)); changed.fire(); }
  void removeAt(qsizetype i) { items_.removeAt(i); changed.fire(); }
  template <typename Pred>
  qsizetype removeIf(Pred p) {
    const qsizetype n = items_.removeIf(p);
    if (n) changed.fire();
    return n;
  }
  void replace(qsizetype i, T v) { items_.replace(i, std::move(v)); changed.fire(); }
  void assign(QList<T> all) { items_ = std::move(all); changed.fire(); }
  void clear() { items_.clear(); changed.fire(); }
  // Edits the whole list in place, then notifies once.
  template <typename F>
  void update(F&& edit) {
    edit(items_);
    changed.fire();
  }
  void notify() { changed.fire(); }

  [[nodiscard]] Subscription listen(std::function<void()> fn) { return changed.subscribe(std::move(fn)); }

  Signal<> changed;

 private:
  QList<T> items_;
};
