#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

// The per-user preferences: a few text values kept by the platform.
class StorageService {
 public:
  // Empty `file`: the platform's user settings of this program; tests pass a file of their own.
  explicit StorageService(QString file = {});

  QCoro::Task<> init();

  // The stored text, or "" when the key is absent.
  QString getString(const QString& key) const;
  bool setString(const QString& key, const QString& value);
  // Present with any value, the empty text included.
  bool hasKey(const QString& key) const;

  static StorageService& to();

 private:
  QSettings& prefs() const;

  QString file_;
  std::unique_ptr<QSettings> prefs_;
};
