#include "info_picker.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "info_page.h"
#include "info_style.h"
#include "shell_setup.h"
#include "time/completer.h"

using info_pages::InfoPage;

QDialog* openInfoPicker(InfoPickerOptions options, std::function<void(std::optional<QList<InfoPtr>>)> onClose) {
  auto* dialog = new info_pages::InfoDialog("infoPickerDialog", QStringLiteral("选择信息"));
  auto last = std::make_shared<QList<InfoPtr>>();
  auto* page = new InfoPage([last, onSelect = std::move(options.onSelect)](const QList<InfoPtr>& ticked) {
    *last = ticked;
    if (onSelect) onSelect(ticked);
  });
  dialog->body()->addWidget(page, 1);
  if (options.extra) dialog->buttons()->insertWidget(0, options.extra, 1);
  QPushButton* ok = style::addDialogButtons(dialog, dialog->buttons(), QStringLiteral("确定")).primary;
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(dialog, &QDialog::finished, dialog, [last, onClose](int result) {
    if (onClose) onClose(result == QDialog::Accepted ? std::optional<QList<InfoPtr>>(*last) : std::nullopt);
  });
  dialog->resize(Shell::windowSize() - QSize(40, 40));
  info_pages::openDialog(dialog);
  return dialog;
}

QCoro::Task<std::optional<QList<InfoPtr>>> pickInfos(InfoPickerOptions options) {
  Completer<std::optional<QList<InfoPtr>>> closed;
  openInfoPicker(std::move(options), [closed](std::optional<QList<InfoPtr>> result) mutable { closed.complete(std::move(result)); });
  std::optional<QList<InfoPtr>> result = co_await closed.wait();
  co_return result;
}
