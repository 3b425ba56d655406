/*
 * Keeps text preferences in a QSettings object that init creates; until then every read or write
 * ends in the exception thrown by prefs. init never suspends, so its work is done when the call
 * returns its task.
 */
#include "services/storage_service.h"

#include <stdexcept>

#include "reactive/registry.h"

StorageService::StorageService(QString file) : file_(std::move(file)) {}

QCoro::Task<> StorageService::init() {
  prefs_ = file_.isEmpty() ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                         QStringLiteral("norvane"), QStringLiteral("norvane"))
                           : std::make_unique<QSettings>(file_, QSettings::IniFormat);
  if (prefs_->status() != QSettings::NoError)
    throw std::runtime_error("preferences cannot be read: " + prefs_->fileName().toStdString());
  co_return;
}

QSettings& StorageService::prefs() const {
  if (!prefs_) throw std::logic_error("StorageService used before init");
  return *prefs_;
}

QString StorageService::getString(const QString& key) const { return prefs().value(key).toString(); }

bool StorageService::setString(const QString& key, const QString& value) {
  prefs().setValue(key, value);
  // sync writes the change out now, so the status returned below covers the file and not just the
  // value in memory.
  prefs().sync();
  return prefs().status() == QSettings::NoError;
}

bool StorageService::hasKey(const QString& key) const { return prefs().contains(key); }

StorageService& StorageService::to() { return Registry::instance().find<StorageService>(); }
