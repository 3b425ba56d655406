/*
 * Edits a working copy of a folder and saves it when the user confirms with the button or Enter.
 * Both ways lead to submit(), a coroutine that may outlive the dialog: it saves a local copy, and
 * after the wait it touches members only if the dialog still exists. busy_ lets one save run at a
 * time.
 */
#include "widgets/folder_dialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include "time/scheduler.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/style.h"

FolderDialog::FolderDialog(FolderType type, FolderDialogTexts texts, std::optional<Folder> existing, QWidget* parent)
    : QDialog(parent), texts_(std::move(texts)) {
  // A renamed folder keeps its id and creation time, so it also keeps its place in a list sorted
  // by time.
  if (existing) {
    folder_ = *existing;
  } else {
    folder_.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    folder_.createTime = Scheduler::instance().nowMs();
  }
  folder_.type = type;

  setObjectName("folderDialog");
  setWindowTitle(texts_.title);
  setAttribute(Qt::WA_DeleteOnClose);
  style::frameDialog(this);
  setMinimumWidth(400);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 20, 24, 16);
  l->setSpacing(12);
  l->addWidget(style::dialogTitle(texts_.title));
  field_ = new QLineEdit(folder_.name);
  field_->setObjectName("folderName");
  field_->setPlaceholderText(texts_.hint);
  field_->setAccessibleName(texts_.hint);
  field_->setMinimumHeight(40);
  field_->setStyleSheet("QLineEdit { border: 1px solid #9e9e9e; border-radius: 4px; padding: 0 10px; }"
                        "QLineEdit:focus { border: 2px solid palette(highlight); }");
  l->addWidget(field_);
  error_ = new QLabel;
  error_->setObjectName("folderNameError");
  error_->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(style::rgb(style::theme().colorScheme.error).name()));
  error_->hide();
  l->addWidget(error_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  confirm_ = style::addDialogButtons(this, buttons, QStringLiteral("确定")).primary;
  l->addLayout(buttons);

  // Connected after the field got its first text, which folder_ already holds. Later edits are
  // copied as typed, spaces included.
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) {
    folder_.name = t;
    if (!t.isEmpty()) error_->hide();
  });
  connect(field_, &QLineEdit::returnPressed, this, [this] { submitFromButton(); });
  connect(confirm_, &QPushButton::clicked, this, [this] { submitFromButton(); });
}

// Drops the result for use as a slot. A QCoro task starts at once and runs on even when its
// returned object is discarded.
QCoro::Task<> FolderDialog::submitFromButton() { co_await submit(); }

QCoro::Task<bool> FolderDialog::submit() {
  // Disabling the button doesn't stop Enter in the field, so this check is what prevents a second
  // save.
  if (busy_) co_return false;
  if (folder_.name.isEmpty()) {
    error_->setText(texts_.hint);
    error_->show();
    co_return false;
  }
  QPointer<FolderDialog> self(this);
  busy_ = true;
  confirm_->setEnabled(false);
  // The field stays editable during the save, so the text typed meanwhile changes folder_ but not
  // what is being saved.
  const Folder folder = folder_;
  bool saved = false;
  Loading::show(QStringLiteral("正在保存"));
  try {
    co_await folder.save();
    saved = true;
    Loading::showSuccess(QStringLiteral("保存成功"));
  } catch (const std::exception& e) {
    log::error(QStringLiteral("save folder error: ") + QString::fromUtf8(e.what()));
    Loading::showError(QStringLiteral("保存失败"));
  } catch (...) {
    log::error(QStringLiteral("save folder error"));
    Loading::showError(QStringLiteral("保存失败"));
  }
  Loading::dismissBusy();
  // The dialog may have been destroyed during the wait; from here on only locals may be used in
  // that case.
  if (!self) co_return saved;
  busy_ = false;
  confirm_->setEnabled(true);
  if (saved) accept();
  co_return saved;
}
