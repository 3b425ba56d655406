/*
 * Builds the settings dialog: a picture and a label for the Bluetooth state, and a row that starts
 * an update check. The state comes from the status source in the registry; each change it reports
 * runs sync(), which reads the status once and sets picture and label from it, so the two agree.
 * openSettingsDialog() creates the dialog and chooses how it opens by the window it is given.
 */
#include "settings_dialog.h"

#include <QAbstractButton>
#include <QFrame>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "lottie_view.h"
#include "main_window.h"
#include "reactive/registry.h"
#include "services/config_store.h"
#include "shell_setup.h"
#include "shell_style.h"
#include "update_check.h"
#include "widgets/accessible.h"
#include "widgets/style.h"

// The scanning flag counts only with the adapter powered on; with the adapter off, a flag still
// set reads as off. sync() picks the picture by the same rule.
QString bluetoothStateText(const BluetoothStatus& s) {
  switch (s.adapter) {
    case BluetoothStatus::Adapter::poweredOn:
      return s.scanning ? QStringLiteral("正在扫描中...") : QStringLiteral("已开启");
    case BluetoothStatus::Adapter::poweredOff:
      return QStringLiteral("已关闭");
    case BluetoothStatus::Adapter::unauthorized:
      return QStringLiteral("未授权");
    case BluetoothStatus::Adapter::unsupported:
      return QStringLiteral("不支持");
    default:
      return QStringLiteral("未知");
  }
}

namespace {

constexpr int kWidth = 500;
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kBlue(0x21, 0x96, 0xF3);

// A 200 x 200 circle with a 2-pixel border around a Bluetooth glyph of size 100.
class BluetoothBadge : public QWidget {
 public:
  BluetoothBadge(char16_t glyph, QColor colour) : glyph_(glyph), colour_(colour) { setFixedSize(200, 200); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour_, 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the outline, so without the inset of 1 half of the border
    // would fall outside the widget and be cut off.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    // (200 - 100) / 2 = 50 centres the glyph.
    p.drawPixmap(50, 50, shell::iconPixmap(glyph_, 100, colour_));
  }

 private:
  char16_t glyph_;
  QColor colour_;
};

// A row of the list: leading icon, title (and subtitle), trailing widget.
void fillRow(QWidget* row, char16_t glyph, const QString& title, const QString& subtitle, QWidget* trailing) {
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(16, 8, 12, 8);
  l->setSpacing(16);
  auto* icon = new QLabel;
  icon->setPixmap(shell::iconPixmap(glyph, 24, QColor(0x44, 0x47, 0x4e)));
  l->addWidget(icon);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* t = new QLabel(title);
  t->setForegroundRole(QPalette::WindowText);  // inside a button it would take the button's text colour
  QFont f = t->font();
  f.setPixelSize(16);
  t->setFont(f);
  texts->addWidget(t);
  if (!subtitle.isEmpty()) {
    auto* s = new QLabel(subtitle);
    s->setObjectName("subtitle");
    s->setStyleSheet("color: #5f6368;");
    texts->addWidget(s);
  }
  // The texts take the spare width, which pushes the trailing widget to the right edge.
  l->addLayout(texts, 1);
  // The layout makes the row the parent of this widget, so callers create it with new and do not
  // delete it. Null leaves the end of the row empty.
  if (trailing) l->addWidget(trailing);
}

// A row that only displays, with no focus or click handling of its own.
class Row : public QWidget {
 public:
  Row(char16_t glyph, const QString& title, QWidget* trailing) { fillRow(this, glyph, title, {}, trailing); }
};

// A row that acts: a button, so Tab reaches it and Space or Enter presses it like a click.
class TapRow : public QAbstractButton {
 public:
  TapRow(char16_t glyph, const QString& title, const QString& subtitle, QWidget* trailing) {
    // The button's own text is not painted, since paintEvent() draws just the highlight; what the
    // user sees is the label from fillRow().
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Repaints the row when the pointer enters or leaves, which the highlight needs because it
    // depends on underMouse().
    setAttribute(Qt::WA_Hover);
    fillRow(this, glyph, title, subtitle, trailing);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!underMouse() && !hasFocus() && !isDown()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The alpha is out of 255: about 8 percent black with focus, about 5 percent when merely
    // hovered or pressed. Focus decides when both apply.
    p.setBrush(QColor(0, 0, 0, hasFocus() ? 20 : 13));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Handled here so that Enter does not travel on to the dialog, which would give it to its
    // default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      click();
      return;
    }
    QAbstractButton::keyPressEvent(e);
  }
};

// Without a registered source this returns a default status, so the dialog can also be built when
// there is no Bluetooth service.
BluetoothStatus currentStatus() {
  auto* src = Registry::instance().tryFind<BluetoothStatusSource>();
  return src ? src->status.value() : BluetoothStatus{};
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("settingsDialog");
  setWindowTitle(QStringLiteral("系统设置"));
  shell::frameDialog(this);
  setFixedWidth(kWidth);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 16, 24, 16);
  l->setSpacing(12);

  auto* head = new QHBoxLayout;
  auto* title = new QLabel(QStringLiteral("系统设置"));
  QFont tf = title->font();
  tf.setPixelSize(22);
  title->setFont(tf);
  head->addWidget(title, 1);
  head->addWidget(style::dialogCloseButton(this));
  l->addLayout(head);

  picture_ = new QStackedWidget;
  picture_->setFixedHeight(200);
  // The order of the pages is fixed: index 0 is off, 1 scanning and 2 on. sync() and picture()
  // cast between Picture and this index, so a page added or moved here needs the same change in
  // the enum.
  picture_->addWidget(new BluetoothBadge(icons::bluetoothDisabled, kGrey));
  auto* anim = new LottieView;
  anim->setObjectName("scanAnimation");
  // If the asset yields no animation, this page stays blank and the rest of the dialog is
  // unaffected. While another page is current the stack hides this view, which stops its timer.
  anim->load(loadAnimationAsset(QStringLiteral("assets/lottie/bluetooth_scan.lottie")), QStringLiteral("bluetooth_scan"));
  picture_->addWidget(anim);
  picture_->addWidget(new BluetoothBadge(icons::bluetooth, kBlue));
  auto* pictureRow = new QHBoxLayout;
  pictureRow->addStretch(1);
  pictureRow->addWidget(picture_);
  pictureRow->addStretch(1);
  l->addLayout(pictureRow);

  auto* list = new QWidget;
  // 500 * 0.6 = 300 pixels; the stretches on both sides of the list centre it in the dialog.
  list->setFixedWidth(int(kWidth * 0.6));
  auto* ll = new QVBoxLayout(list);
  ll->setContentsMargins(0, 0, 0, 0);
  ll->setSpacing(4);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet("color: #e0e0e0;");
  ll->addWidget(divider);
  state_ = new QLabel;
  state_->setObjectName("bluetoothState");
  ll->addWidget(new Row(icons::bluetooth, QStringLiteral("蓝牙"), state_));
  const auto* cfg = Registry::instance().tryFind<ConfigStore>();
  // A dash stands in for the version when there is no config store or it holds no package info.
  const QString version = cfg && cfg->packageInfo ? cfg->packageInfo->version : QStringLiteral("-");
  auto* chevron = new QLabel;
  chevron->setPixmap(shell::iconPixmap(icons::chevronRight, 24, QColor(0x44, 0x47, 0x4e)));
  auto* update = new TapRow(icons::upload, QStringLiteral("检查更新"), QStringLiteral("当前版本：") + version, chevron);
  connect(update, &QAbstractButton::clicked, this, [] { UpdateCheck::start(true); });
  update->setObjectName("checkUpdateRow");
  ll->addWidget(update);
  auto* listRow = new QHBoxLayout;
  listRow->addStretch(1);
  listRow->addWidget(list);
  listRow->addStretch(1);
  l->addLayout(listRow);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* done = style::dialogButton(QStringLiteral("关闭"), false);
  done->setObjectName("closeButton");
  // Rejects like the global back does, so both ways of closing end with the same result.
  connect(done, &QPushButton::clicked, this, &QDialog::reject);
  actions->addWidget(done);
  l->addLayout(actions);

  // The callback uses this dialog, so its subscription is kept in a member and lasts as long as
  // the dialog.
  if (auto* src = Registry::instance().tryFind<BluetoothStatusSource>()) statusSub_ = src->status.listen([this] { sync(); });
  // Fills in the state at opening; the listener is there for later changes, and without a source
  // this is the only call.
  sync();
}

SettingsDialog::Picture SettingsDialog::picture() const { return Picture(picture_->currentIndex()); }
QString SettingsDialog::stateText() const { return state_->text(); }

void SettingsDialog::sync() {
  const BluetoothStatus s = currentStatus();
  const bool on = s.adapter == BluetoothStatus::Adapter::poweredOn;
  picture_->setCurrentIndex(int(!on ? Picture::off : s.scanning ? Picture::scanning : Picture::on));
  state_->setText(bluetoothStateText(s));
}

SettingsDialog* openSettingsDialog(QWidget* window) {
  auto* d = new SettingsDialog(window);
  // The dialog deletes itself on closing, so the returned pointer must not be used after that.
  d->setAttribute(Qt::WA_DeleteOnClose);
  // A dialog of the main window opens through Shell like the message dialogs; any other parent,
  // null included, takes the plain modal way below.
  if (window && window == static_cast<QWidget*>(Shell::mainWindow())) {
    Shell::openOnRoot(d);
    return d;
  }
  d->setModal(true);
  d->adjustSize();
  // Returns at once instead of waiting for the dialog to close, so the caller gets the pointer
  // while it is still open.
  d->open();
  return d;
}
