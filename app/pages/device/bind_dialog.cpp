/*
 * Shows what a discovered device reports beside a name field, and turns the typed name into a
 * stored entry of the device registry. The dialog hands the shared device to the form, submit()
 * passes it on with the name to submitBind(), and bindDevice() changes only a copy of it. The
 * binding is a coroutine that can outlast the window, so it holds the device and the name itself
 * and reaches the form only through a QPointer. The outcome comes back through onBound, which the
 * dialog sets to close itself.
 */
#include "bind_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "device_format.h"
#include "device_widgets.h"
#include "services/ble_device_service.h"
#include "shell_style.h"
#include "time/scheduler.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "values/asset_files.h"

QString suggestedDeviceName(const BleDevice& device, qint64 nowMs) {
  const std::optional<DeviceType> t = device.type();
  // mid(5) drops the first five digits of the clock, which change too slowly to tell two names
  // apart: 1700000123456 gives "00123456". Without a known type the name is just "我的_00123456".
  return QStringLiteral("我的") + (t ? t->name() : QString()) + u'_' + QString::number(nowMs).mid(5);
}

// Both parameters are taken by value because the coroutine suspends in save(): references to the
// caller's variables could be gone when it resumes.
QCoro::Task<bool> bindDevice(std::shared_ptr<BleDevice> device, QString name) {
  Loading::show(QStringLiteral("绑定中..."));
  bool bound = false;
  try {
    // Works on a copy, so a failed bind leaves the discovered device without name or times, and a
    // second attempt starts from the same data.
    BleDevice copy = *device;
    Scheduler& clock = Scheduler::instance();
    copy.createTime = clock.nowMs();
    copy.updateTime = clock.nowMs();
    copy._myName = name;
    copy.isSelected = false;
    // Stored first: a failed write leaves nothing that looks bound.
    co_await copy.save();
    // The copy is moved into the observable here, so nothing below may read it any more. Position
    // 0 puts the newest bound device first.
    BleDeviceService::to().bleDevices.insert(0, makeObservable(std::move(copy)));
    bound = true;
    Loading::toast(QStringLiteral("绑定成功"));
  } catch (const std::exception& e) {
    // The error ends here: callers learn of a failed bind from the false result, not from an
    // exception.
    log::error("绑定失败", e);
    Loading::toast(QStringLiteral("绑定失败"));
  }
  // Stands after the try block so that the busy indicator closes on success and on a caught
  // failure alike.
  Loading::dismissBusy();
  co_return bound;
}

namespace {

// Runs one bind for the form and reports the result. submit() does not await this task, so an
// exception from the callback has to be caught and logged here; no caller would see it.
QCoro::Task<> submitBind(QPointer<CustomForm> form, std::shared_ptr<BleDevice> device, QString name) {
  const bool bound = co_await bindDevice(std::move(device), std::move(name));
  // The form may have been destroyed while the bind was suspended; the QPointer is null then and
  // there is nobody to tell. The bind itself has still taken effect.
  if (!form || !form->onBound) co_return;
  try {
    form->onBound(bound);
  } catch (const std::exception& e) {
    log::error("bind dialog", e);
  }
}

// The type's picture, contained and centred in whatever height the dialog leaves it.
class TypePicture : public QWidget {
 public:
  explicit TypePicture(const QString& path) : picture_(AssetFiles::load(path)) {
    setMinimumSize(120, 80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Without an image the area stays blank but keeps its place in the layout.
    if (picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits the image in the widget without distorting it: a 400 x 200 picture in a 200 x 200
    // widget becomes 200 x 100 and is drawn from (0, 50).
    const QSize s = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), picture_);
  }

 private:
  QImage picture_;
};

QWidget* batteryAndVersion(const BleDevice& d) {
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(10);
  l->addStretch(1);
  // The trailing blank also keeps the two values apart in the accessible name, which joins both
  // texts.
  auto* battery = new QLabel(DeviceFormat::batteryPercent(d) + u' ');
  battery->setObjectName("batteryValue");
  auto* version = new QLabel(d.versionText());
  version->setObjectName("versionValue");
  l->addWidget(battery);
  l->addWidget(version);
  l->addStretch(1);
  w->setAccessibleName(battery->text() + version->text());
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------------------- form

CustomForm::CustomForm(std::shared_ptr<BleDevice> device, QWidget* parent) : QWidget(parent), device_(std::move(device)) {
  setObjectName("customForm");
  myName_ = suggestedDeviceName(*device_, Scheduler::instance().nowMs());
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(8);
  l->addStretch(1);

  auto* area = new QWidget;
  area->setFixedWidth(350);
  auto* al = new QVBoxLayout(area);
  // The side margins of 55 leave 350 - 110 = 240, just the width of the name field.
  al->setContentsMargins(55, 0, 55, 0);
  al->setSpacing(4);
  auto* label = new QLabel(QStringLiteral("输入设备名称"));
  label->setObjectName("nameLabel");
  label->setStyleSheet("color: #616161; font-size: 12px;");
  al->addWidget(label);
  field_ = new QLineEdit(myName_);
  field_->setObjectName("nameField");
  field_->setAccessibleName(QStringLiteral("输入设备名称"));
  field_->setFixedSize(240, 44);
  field_->setStyleSheet("QLineEdit { border: 1px solid #79747e; border-radius: 4px; padding: 0 10px; background: white; }"
                        "QLineEdit:focus { border: 2px solid palette(highlight); }");
  al->addWidget(field_);
  error_ = new QLabel;
  error_->setObjectName("nameError");
  error_->setStyleSheet("color: #b3261e; font-size: 12px;");
  // The fixed height reserves the error line while it is empty, so a message does not shift the
  // button below.
  error_->setFixedHeight(18);
  al->addWidget(error_);
  auto* areaRow = new QHBoxLayout;
  areaRow->addStretch(1);
  areaRow->addWidget(area);
  areaRow->addStretch(1);
  l->addLayout(areaRow);

  bind_ = new QPushButton(QStringLiteral("绑定设备"));
  bind_->setObjectName("bindButton");
  bind_->setFixedSize(160, 50);
  bind_->setCursor(Qt::PointingHandCursor);
  bind_->setFocusPolicy(Qt::StrongFocus);
  // The colours are read inside the callback, not captured, so each run of it takes those of the
  // theme then in force.
  style::followTheme(bind_, [b = bind_] {
    const ColorScheme& cs = shell::theme().colorScheme;
    b->setIcon(shell::icon(DeviceIcons::deviceHub, 20, QColor::fromRgba(cs.onPrimaryContainer)));
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 25px;"
                                    " font-size: 16px; font-weight: bold; }"
                                    "QPushButton:hover { background: %3; }")
                         .arg(QColor::fromRgba(cs.secondaryContainer).name(), QColor::fromRgba(cs.onPrimaryContainer).name(),
                              QColor::fromRgba(cs.secondaryContainer).darker(106).name()));
  });
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(bind_);
  buttonRow->addStretch(1);
  l->addLayout(buttonRow);
  l->addStretch(1);

  // Keeps myName_ equal to the field. The connection is made after the field got its suggested
  // text, which myName_ holds already.
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    myName_ = text;
    log::info("Form---onChanged");
  });
  connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });
  connect(bind_, &QPushButton::clicked, this, [this] { submit(); });
}

// Return and the button both end up here. busy_ lets one bind through and is not reset afterwards,
// since the end of that bind closes the dialog; an empty name returns before it is set, so the
// operator can try again.
void CustomForm::submit() {
  if (busy_) return;
  // Any text is a name, also one of blanks only; it is stored as typed.
  if (myName_.isEmpty()) {
    error_->setText(QStringLiteral("请输入设备名称"));
    return;
  }
  error_->clear();
  busy_ = true;
  // The returned task is dropped on purpose: the coroutine runs on by itself and reports through
  // onBound.
  submitBind(QPointer<CustomForm>(this), device_, myName_);
}

// ---------------------------------------------------------------------------------------- dialog

BindDeviceAlertDialog::BindDeviceAlertDialog(std::shared_ptr<BleDevice> device, QWidget* parent) : QDialog(parent) {
  setObjectName("bindDialog");
  // The dialog deletes itself once closed, so it has to be created with new, and pointers to it or
  // its form are not valid after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("绑定设备"));
  setWindowFlag(Qt::FramelessWindowHint);
  // The selectors go by object name, so "bindDialog" and "bindBody" must match the names set in
  // this constructor.
  setStyleSheet(QStringLiteral("#bindDialog { background: white; border: 1px solid #c8c8c8; border-radius: 10px; }"
                               "#bindBody { background: #eeeeee; border-radius: 8px; }"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 16, 24, 12);
  l->setSpacing(12);
  l->addWidget(dialogTitleRow(QStringLiteral("绑定设备"), this));

  const BleDevice& d = *device;
  auto* body = new QFrame;
  body->setObjectName("bindBody");
  auto* bl = new QHBoxLayout(body);
  bl->setContentsMargins(16, 10, 16, 16);
  bl->setSpacing(16);

  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  auto* heading = new QLabel(QStringLiteral("设备信息"));
  QFont hf = heading->font();
  hf.setPixelSize(18);
  heading->setFont(hf);
  left->addWidget(heading);
  const std::optional<DeviceType> type = d.type();
  // Stretch factor 1 gives the picture all the height that the heading and the facts leave over.
  left->addWidget(new TypePicture(type ? type->image() : QString()), 1);
  QList<std::pair<QString, QWidget*>> rows = FactsTable::typeRows(d);
  rows.append({QStringLiteral("电量/版本"), batteryAndVersion(d)});
  facts_ = new FactsTable(rows, true);
  auto* factsRow = new QHBoxLayout;
  factsRow->addStretch(1);
  factsRow->addWidget(facts_);
  factsRow->addStretch(1);
  left->addLayout(factsRow);
  bl->addLayout(left, 1);

  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::VLine);
  divider->setStyleSheet("color: #cfcfcf;");
  auto* dividerBox = new QVBoxLayout;
  dividerBox->setContentsMargins(0, 10, 0, 10);
  dividerBox->addWidget(divider);
  bl->addLayout(dividerBox);

  form_ = new CustomForm(device);
  bl->addWidget(form_, 1);
  l->addWidget(body, 1);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* closeButton = new QPushButton(QStringLiteral("关闭"));
  closeButton->setObjectName("closeButton");
  closeButton->setFlat(true);
  closeButton->setCursor(Qt::PointingHandCursor);
  closeButton->setFocusPolicy(Qt::StrongFocus);
  // Closing while a bind runs does not cancel it: the form goes with the dialog, and submitBind()
  // then finds its pointer null.
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
  actions->addWidget(closeButton);
  l->addLayout(actions);

  // The dialog closes once the bind ran, bound or not.
  form_->onBound = [this](bool) { close(); };
  resize(800, 520);
  // With the focus in the field, Return binds under the suggested name without further input.
  form_->nameField()->setFocus();
}
