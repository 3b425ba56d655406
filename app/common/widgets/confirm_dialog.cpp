#include "widgets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "utils/log.h"
#include "widgets/style.h"

ConfirmDialog::ConfirmDialog(const QString& title, const QString& text, Action action, QWidget* parent)
    : QDialog(parent), action_(std::move(action)) {
  setObjectName("confirmDialog");
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  style::frameDialog(this);
  setMinimumWidth(360);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 20, 24, 16);
  l->setSpacing(16);
  l->addWidget(style::dialogTitle(title));
  auto* body = new QLabel(text);
  body->setObjectName("confirmText");
  body->setWordWrap(true);
  l->addWidget(body);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  const style::DialogButtons b = style::addDialogButtons(this, buttons, QStringLiteral("确定"));
  close_ = b.close;
  confirm_ = b.primary;
  l->addLayout(buttons);
  connect(confirm_, &QPushButton::clicked, this, [this] { runAction(); });
}

QCoro::Task<> ConfirmDialog::runAction() {
  QPointer<ConfirmDialog> self(this);
  confirm_->setEnabled(false);
  close_->setEnabled(false);
  bool closeNow = false;
  try {
    if (action_) closeNow = co_await action_();
    else closeNow = true;
  } catch (const std::exception& e) {
    log::error(QStringLiteral("confirm dialog: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    log::error(QStringLiteral("confirm dialog: unknown error"));
  }
  if (!self) co_return;
  confirm_->setEnabled(true);
  close_->setEnabled(true);
  if (closeNow) accept();
}
