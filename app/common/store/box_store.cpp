#include "box_store.h"

#include "utils/log.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <memory>

namespace {

std::unique_ptr<zelt::Zelt>& store() {
  static std::unique_ptr<zelt::Zelt> s;
  return s;
}

zelt::Box& boxNamed(const char* name) {
  zelt::Box* b = store() ? store()->box(QLatin1StringView(name)) : nullptr;
  if (!b) throw zelt::BoxError(std::string("Box ") + name + " is not open.");
  return *b;
}

}  // namespace

const QStringList& BoxStore::boxNames() {
  static const QStringList names{"deviceBox", "folderBox", "templateBox", "infoBox", "refreshBox", "refreshLogBox"};
  return names;
}

QString BoxStore::defaultFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) throw zelt::BoxError("Cannot find the documents folder.");
  return documents + QStringLiteral("/Table Files/db");
}

void BoxStore::init() { init(defaultFolder()); }

void BoxStore::init(const QString& folder) { init(folder, zelt::FileIo::system()); }

void BoxStore::init(const QString& folder, std::shared_ptr<zelt::FileIo> io) {
  QElapsedTimer timer;
  timer.start();
  if (!store()) store() = std::make_unique<zelt::Zelt>(std::move(io));
  store()->init(folder);
  for (const QString& name : boxNames()) store()->openBox(name);
  log::smSuccess(QStringLiteral("Zelt init success, time: %1ms").arg(timer.nsecsElapsed() / 1000 / 1000));
}

bool BoxStore::isOpen() {
  if (!store()) return false;
  for (const QString& name : boxNames())
    if (!store()->box(name)) return false;
  return true;
}

zelt::Box& BoxStore::deviceBox() { return boxNamed("deviceBox"); }
zelt::Box& BoxStore::folderBox() { return boxNamed("folderBox"); }
zelt::Box& BoxStore::templateBox() { return boxNamed("templateBox"); }
zelt::Box& BoxStore::infoBox() { return boxNamed("infoBox"); }
zelt::Box& BoxStore::refreshBox() { return boxNamed("refreshBox"); }
zelt::Box& BoxStore::refreshLogBox() { return boxNamed("refreshLogBox"); }

void BoxStore::closeForTests() { store().reset(); }
