#include "utils/device_key.h"

#include <QObject>
#include <qt6keychain/keychain.h>

#include "time/completer.h"

namespace {

std::optional<QByteArray>& cached() {
  static std::optional<QByteArray> key;
  return key;
}

constexpr qint64 kKeychainTimeoutMs = 5000;

}  // namespace

std::optional<QByteArray> DeviceKey::fromEnvironment() {
  const QByteArray env = qgetenv("NORVANE_DEVICE_KEY");
  if (env.isEmpty()) return std::nullopt;
  return env;
}

void DeviceKey::set(std::optional<QByteArray> key) { cached() = std::move(key); }

QCoro::Task<std::optional<QByteArray>> DeviceKey::get() {
  // A copy: QCoro moves from an lvalue given to co_return.
  if (cached()) co_return std::optional<QByteArray>(cached());
  if (auto env = fromEnvironment()) {
    cached() = env;
    co_return env;
  }
  auto* job = new QKeychain::ReadPasswordJob(QStringLiteral("norvane"));
  job->setAutoDelete(true);
  job->setKey(QStringLiteral("device-signing-key"));
  Completer<std::optional<QByteArray>> done;
  QObject::connect(job, &QKeychain::Job::finished, job, [done](QKeychain::Job* j) mutable {
    auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
    if (read->error() == QKeychain::NoError && !read->binaryData().isEmpty())
      done.complete(read->binaryData());
    else
      done.complete(std::nullopt);
  });
  job->start();
  const auto r = co_await done.waitFor(kKeychainTimeoutMs);
  if (r && *r) cached() = *r;
  co_return r ? *r : std::nullopt;
}
