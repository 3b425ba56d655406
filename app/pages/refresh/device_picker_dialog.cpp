/*
 * Runs the device picker as one awaitable step: choose() prepares the device lists, opens a Dialog
 * and suspends until the dialog finishes. The dialog hosts one of two pages, and each page reports
 * its ticked devices through a callback that overwrites picked_. Only confirm() moves picked_ to
 * chosen_, so closing by any other route leaves chosen_ empty and choose() returns nullopt.
 */
#include "device_picker_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "device_page.h"
#include "scan_device_page.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "shell_setup.h"
#include "time/completer.h"
#include "utils/loading.h"
#include "widgets/style.h"

namespace DevicePicker {

namespace {

void clearBoundSelection() {
  // Only devices that carry the flag go through update(), so the others are left untouched.
  for (const BleDevicePtr& d : BleDeviceService::to().bleDevices)
    if (d->value().isSelected) d->update([](BleDevice& b) { b.isSelected = false; });
}

// A discovered device kept by the task: its own object, so the scan list can drop or replace it.
BleDevicePtr keptCopy(const std::shared_ptr<BleDevice>& d) {
  BleDevice copy(*d);
  copy.isSelected = false;
  // Nothing of a link belongs to the copy: its own connection sets these up again.
  copy._subscription.reset();
  copy.service.reset();
  copy.setNotifyCharacteristic(std::nullopt);
  copy.setWriteCharacteristic(std::nullopt);
  return makeObservable(std::move(copy));
}

}  // namespace

Dialog::Dialog(const Options& options, QWidget* parent)
    : DialogFrame(QStringLiteral("devicePickerDialog"), options.title, parent), source_(options.source) {
  fitToWindow();
  if (source_ == Source::bound) {
    DevicePage::Options o;
    o.onRefreshSelected = [this](const QList<BleDevicePtr>& ticked) { picked_ = ticked; };
    o.excludeDevices = options.excludeDevices;
    o.deviceType = options.deviceType;
    page_ = new DevicePage(std::move(o));
  } else {
    page_ = new ScanDevicePage(
        [this](const QList<std::shared_ptr<BleDevice>>& ticked) {
          QList<BleDevicePtr> kept;
          // Copies are made at each report of ticks, so a scanned device ticked through two
          // reports comes back as the object made at the second one.
          for (const auto& d : ticked) kept << keptCopy(d);
          picked_ = kept;
        },
        options.excludeDevices, options.deviceType);
  }
  body()->addWidget(page_, 1);
  buttons()->addStretch(1);
  QPushButton* ok = style::addDialogButtons(this, buttons(), QStringLiteral("确定")).primary;
  connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
}

void Dialog::confirm() {
  if (picked_.isEmpty()) {
    Loading::toast(QStringLiteral("请选择设备"));
    return;
  }
  // Must be set before accept(), which emits finished; the handler in choose() reads chosen()
  // right then.
  chosen_ = picked_;
  accept();
}

QCoro::Task<std::optional<QList<BleDevicePtr>>> choose(Options options) {
  const bool bound = options.source == Source::bound;
  if (bound)
    clearBoundSelection();
  else
    BlePlusService::to().devices.clear();
  auto* dialog = new Dialog(options);
  Completer<std::optional<QList<BleDevicePtr>>> closed;
  // The result is taken while finished is being emitted, because the dialog deletes itself after
  // closing and can't be asked once the coroutine resumes.
  QObject::connect(dialog, &QDialog::finished, dialog, [closed, dialog](int) mutable { closed.complete(dialog->chosen()); });
  Shell::openOnRoot(dialog);
  std::optional<QList<BleDevicePtr>> chosen = co_await closed.wait();
  if (bound) clearBoundSelection();
  co_return chosen;
}

}  // namespace DevicePicker
