/*
 * Owns the one store of the program and gives access to its boxes by name. init creates the store,
 * then opens each box in boxNames; the accessors look their box up on each call and throw if it is
 * not open. If opening fails partway, the boxes opened before it stay open and isOpen returns
 * false.
 */
#include "box_store.h"

#include "utils/log.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <memory>

namespace {

std::unique_ptr<zelt::Zelt>& store() {
  // A local static is created on first use, so it does not depend on the order in which files are
  // initialised.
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
  // init and isOpen both go by this list, so a box with an accessor below must be named here too
  // or the accessor throws.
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
  // Only the first init uses the given io; a later one keeps the existing store and its io until
  // closeForTests.
  if (!store()) store() = std::make_unique<zelt::Zelt>(std::move(io));
  store()->init(folder);
  for (const QString& name : boxNames()) {
    // Built for the messages only: deviceBox gives "devicebox.zelt" in the folder.
    const QString data = folder + u'/' + name.toLower() + QStringLiteral(".zelt");
    try {
      const zelt::Box& box = store()->openBox(name);
      if (!box.recoveredTail().isEmpty())
        log::warn(QStringLiteral("%1 was damaged: cut back to its last good record, the damaged tail kept in %2")
                      .arg(data, box.recoveredTail()));
    } catch (const zelt::BoxError& e) {
      // Start-up reports this: it must say which file it is about.
      const QString what = QString::fromUtf8(e.what());
      // An error that already names the file goes on unchanged; another gets the path in front and
      // keeps its system error code.
      if (what.contains(data)) throw;
      throw zelt::BoxError((data + QStringLiteral(": ") + what).toStdString(), e.osError());
    }
  }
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

// Destroys the store, so references obtained from the accessors must not be used afterwards.
void BoxStore::closeForTests() { store().reset(); }
