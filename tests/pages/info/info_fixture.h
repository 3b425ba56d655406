/*
 * Builds the page under test and gives tests the means to drive it. A test usually fills the boxes
 * first, then calls open, and queues dialog answers before the action that asks for them.
 * Coroutines go through finish, which pumps events until a result arrives. TearDown destroys the
 * page and leftover dialogs before the base fixture is torn down.
 */
#pragma once
// The information page over the page fixture's real boxes: records and folders put straight into
// the boxes, the page built on top, file dialogs that answer from a queue, and box writes that fail
// on demand (`io`).

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QQueue>
#include <QThread>
#include <memory>

#include "desktop/file_dialogs.h"
#include "entities/folder.h"
#include "entities/info.h"
#include "info_page.h"
#include "page_fixture.h"

struct QueuedDialogs : FileDialogs {
  QQueue<QString> answers;  // "" answers as a cancel
  QString openFile(QWidget*, const QString&, const QString& filter) override {
    lastFilter = filter;
    // An empty queue answers like a cancel, so a test wanting one can simply enqueue nothing.
    return answers.isEmpty() ? QString() : answers.dequeue();
  }
  QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
    return answers.isEmpty() ? QString() : answers.dequeue();
  }
  QString pickFolder(QWidget*, const QString&) override { return answers.isEmpty() ? QString() : answers.dequeue(); }
  QString lastFilter;
};

class InfoFixture : public PageFixture {
 protected:
  using Op = RecordingLoading::Op;

  void SetUp() override {
    PageFixture::SetUp();
    dialogs = std::make_shared<QueuedDialogs>();
    // The fixture shares this object with the registry, so answers enqueued through `dialogs`
    // reach whoever looks up FileDialogs.
    Registry::instance().put<FileDialogs>(dialogs);
  }
  void TearDown() override {
    page.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QDialog*>(w)) delete w;
    PageFixture::TearDown();
  }

  static InfoPtr record(const QString& id, const QString& title, qint64 time, std::optional<QString> folder = {},
                        bool favorite = false, QList<TypeKeyValue> fields = {}, const QString& description = QStringLiteral("描述")) {
    Info::Fields f;
    f.id = id;
    f.title = title;
    f.description = description;
    f.createTime = time;
    f.folderId = std::move(folder);
    f.isFavorite = favorite;
    f.typeKeyValues = std::move(fields);
    return std::make_shared<Info>(std::move(f));
  }
  static void store(const InfoPtr& info) { BoxStore::infoBox().put(info->id, info->toJson()); }
  static void storeFolder(const QString& id, const QString& name, qint64 time, FolderType type = FolderType::info) {
    BoxStore::folderBox().put(id, Folder{id, name, type, time}.toJson());
  }
  static QStringList titles(const QList<InfoPtr>& list) {
    QStringList out;
    for (const InfoPtr& i : list) out << i->title();
    return out;
  }

  info_pages::InfoPage& open(info_pages::InfoPageState::OnSelect onSelect = {}) {
    // On a second call the new page is built before the old one is destroyed; reset `page` first
    // if they must not overlap.
    page = std::make_unique<info_pages::InfoPage>(std::move(onSelect));
    page->resize(1080, 680);
    page->show();
    QApplication::processEvents();
    return *page;
  }
  info_pages::InfoPageState& state() { return *page->state(); }
  QStringList shownTitles() { return titles(state().shown()); }

  // The dialog of that object name that is open now.
  template <typename T = QDialog>
  T* dialog(const QString& objectName) {
    // The visibility check passes over dialogs that are closed but not yet deleted. The cast to T
    // is unchecked, so the caller must name the real type.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == objectName && w->isVisible())
        if (auto* d = qobject_cast<QDialog*>(w)) return static_cast<T*>(d);
    return nullptr;
  }
  bool hasCall(Op op, const QString& text) const { return loading->calls().contains(RecordingLoading::Call{op, text}); }

  // Runs a coroutine to its end, also when it waits on a worker thread.
  template <typename T>
  std::optional<T> finish(QCoro::Task<T> task) {
    std::optional<T> out;
    // Qualified because the class's own store, which takes a record, hides this one.
    page_fixture::store(std::move(task), &out);
    QElapsedTimer t;
    t.start();
    // This tests for a result, not its value: a task returning false also ends the loop. An empty
    // return means 20 s ran out.
    while (!out && t.elapsed() < 20000) {
      if (!vs->step()) QApplication::processEvents(QEventLoop::AllEvents, 5);
      QApplication::processEvents();
      // processEvents alone leaves deleteLater requests pending when no event loop is running.
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return out;
  }

  std::shared_ptr<QueuedDialogs> dialogs;
  std::unique_ptr<info_pages::InfoPage> page;
};
