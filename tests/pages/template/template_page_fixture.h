#pragma once
// The page fixture with a few user templates of every panel size and folders, a tab stack that
// records what "/template/edit" is pushed with, and helpers to drive the template pages.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include "app_pages.h"
#include "entities/folder.h"
#include "page_fixture.h"
#include "tab_navigator.h"
#include "template_edit_arguments.h"
#include "widgets/confirm_dialog.h"

class TemplatePageFixture : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    AppPages& pages = AppPages::to();
    pages.setChild(QStringLiteral("/template/edit"), [this] {
      edits << AppPages::to().argumentAs<TemplateEditArguments>();
      return new QWidget;
    });
    navigator = std::make_unique<TabNavigator>(0);
    navigator->push(RouteSpec{QStringLiteral("/main"), [] { return new QWidget; }, {}});
    pages.setNavigator(0, navigator.get());
  }
  void TearDown() override {
    AppPages::to().setNavigator(0, nullptr);
    navigator.reset();
    PageFixture::TearDown();
  }

  // A stored, listed template; the list keeps the order of the calls (first call first).
  TemplatePtr add(const QString& name, int w = 800, int h = 480, bool favorite = false,
                  std::optional<QString> folder = std::nullopt, QStringList categories = {}) {
    const int n = ++made_;
    auto t = std::make_shared<Template>(QStringLiteral("t%1").arg(n), w, h, 1000 + n);
    t->name.set(name);
    t->isFavorite.set(favorite);
    t->folderId.set(folder);
    t->categories.set(categories);
    BoxStore::templateBox().put(t->id, t->toJson());
    templates->templates.append(t);
    return t;
  }
  void folder(const QString& id, const QString& name, qint64 time) {
    BoxStore::folderBox().put(id, Folder{id, name, FolderType::template_, time}.toJson());
  }
  bool stored(const TemplatePtr& t) const { return BoxStore::templateBox().contains(t->id); }
  TemplatePtr storedCopy(const TemplatePtr& t) const { return Template::formId(t->id); }
  bool listed(const TemplatePtr& t) const { return templates->templates.items().contains(t); }

  // Presses "确定" of a confirm dialog and lets its flow run.
  void confirm(QDialog* d) {
    QPointer<QDialog> alive(d);
    static_cast<ConfirmDialog*>(d)->confirmButton()->click();
    runUntil([&] { return !alive; }, 1000);
  }
  // Lets the flows started by a click run (their box writes complete at once).
  void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  RecordingLoading::Call shown() const {
    return loading->current().value_or(RecordingLoading::Call{RecordingLoading::Op::dismiss, {}});
  }

  std::unique_ptr<TabNavigator> navigator;
  QList<TemplateEditArguments> edits;

 private:
  int made_ = 0;
};
