/*
 * Lets a task page await one template: choose() opens the dialog and suspends until it finishes,
 * while confirm() finds the answer among the ticks of the shared TemplateService list. The ticks
 * belong to that list and not to the dialog, which is why choose() clears them on both sides of a
 * run.
 */
#include "template_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/template_service.h"
#include "shell_setup.h"
#include "template_actions.h"
#include "template_page.h"
#include "time/completer.h"
#include "utils/loading.h"
#include "widgets/accessible.h"
#include "widgets/style.h"

TemplatePickerDialog::TemplatePickerDialog(DeviceType type, QWidget* parent) : QDialog(parent) {
  QVBoxLayout* l = style::headedDialog(this, "templatePickerDialog", QStringLiteral("选择模板"), {16, 12, 16, 12}, 8);
  resize(Shell::windowSize() - QSize(40, 40));

  page_ = new TemplatePage(type);
  l->addWidget(page_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* ok = style::addDialogButtons(this, buttons, QStringLiteral("确定")).primary;
  l->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
}

void TemplatePickerDialog::confirm() {
  for (const TemplatePtr& t : TemplateService::to().templates)
    if (t->checked()) {
      // Set before accept(), because that emits finished and choose() reads chosen() there.
      chosen_ = t->copy();
      accept();
      return;
    }
  Loading::toast(QStringLiteral("请选择模板"));
}

namespace TemplatePicker {

QCoro::Task<TemplatePtr> choose(DeviceType type) {
  TemplateActions::clearAllTicks();
  auto* dialog = new TemplatePickerDialog(type);
  Completer<TemplatePtr> closed;
  // finished comes after accept and reject alike, so the wait ends either way; after a reject
  // chosen() is still null.
  QObject::connect(dialog, &QDialog::finished, dialog, [closed, dialog](int) mutable { closed.complete(dialog->chosen()); });
  Shell::openOnRoot(dialog);
  TemplatePtr chosen = co_await closed.wait();
  TemplateActions::clearAllTicks();
  co_return chosen;
}

}  // namespace TemplatePicker
