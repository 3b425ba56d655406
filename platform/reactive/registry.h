#pragma once

#include <QString>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

// Process-wide single instances keyed by their type. Services are put once at start-up and live
// until exit; page controllers come and go with their routes.
class Registry {
 public:
  static Registry& instance();

  template <typename T>
  T& put(std::shared_ptr<T> service) {
    T& ref = *service;
    entries_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
    return ref;
  }

  template <typename T>
  T* tryFind() const {
    auto it = entries_.find(std::type_index(typeid(T)));
    return it == entries_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  template <typename T>
  T& find() const {
    if (T* t = tryFind<T>()) return *t;
    throw std::logic_error(std::string("not registered: ") + typeid(T).name());
  }

  template <typename T>
  std::shared_ptr<T> findShared() const {
    auto it = entries_.find(std::type_index(typeid(T)));
    if (it == entries_.end()) throw std::logic_error(std::string("not registered: ") + typeid(T).name());
    return std::static_pointer_cast<T>(it->second);
  }

  template <typename T>
  bool has() const {
    return tryFind<T>() != nullptr;
  }

  template <typename T>
  void remove() {
    entries_.erase(std::type_index(typeid(T)));
  }

  // Drops everything (tests start each case from an empty registry).
  void clear() { entries_.clear(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> entries_;
};
