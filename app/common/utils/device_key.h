#pragma once

#include <QByteArray>
#include <optional>
#include <qcoro/qcorotask.h>

// The signing string the devices were built with. A secret: it comes from NORVANE_DEVICE_KEY or the OS
// credential store, is kept in memory only, and is never logged.
class DeviceKey {
 public:
  // The key, loaded on first use: the environment variable first, then the credential store
  // (service "norvane", entry "device-signing-key"). None when neither has one.
  static QCoro::Task<std::optional<QByteArray>> get();
  // From the environment only (synchronous; what tools and the simulated devices use).
  static std::optional<QByteArray> fromEnvironment();
  // Replaces the cached key (tests; nullopt forgets it so the next get() loads again).
  static void set(std::optional<QByteArray> key);
};
