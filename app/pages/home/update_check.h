#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

class QDialog;
class QWidget;

// The answer of the update service.
struct Version {
  QString version;
  qint64 buildNumber = 0;
  std::optional<QString> updateDescription;
  QString downloadUrl;

  // Keys "version", "buildNumber", "updateDescription", "downloadUrl"; a value of the wrong kind throws.
  static Version fromJson(const class QJsonObject& map);
  QString toString() const;
};

class VersionApi {
 public:
  // The service's base address from NORVANE_UPDATE_HOST: https, or http on a loopback address
  // (tests). Nothing when unset or not allowed.
  static std::optional<QUrl> host();
  // That rule for any address, the host setting's and every redirect's: https anywhere, http only to a
  // loopback address.
  static bool allowedAddress(const QUrl& url);
  // Throws "Failed to get version" for a reply that is not a success, and on transport errors,
  // HTTP errors and a reply that does not come within `timeoutMs`.
  static QCoro::Task<Version> getLastVersion();

  // A request that stalls fails after this long (tests shorten it).
  static inline qint64 timeoutMs = 15000;
  static constexpr qint64 kMaxReplyBytes = 1 << 20;
};

class UpdateCheck {
 public:
  // The silent check (manual false) shows nothing and never closes an overlay; the manual one shows
  // the busy overlay and its outcome. Completes when the check is over (a dialog stays open).
  static QCoro::Task<> checkUpdate(bool manual);
  // Starts a check that nobody waits for.
  static void start(bool manual);

  // The dialog of the last check that found a newer build (tests look at it).
  static QDialog* lastDialog();
  // Download flow of the dialog's "下载更新".
  static QCoro::Task<> download(QString url);
};
