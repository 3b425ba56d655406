#include "search_device_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <exception>

#include "bind_dialog.h"
#include "cross_fade.h"
#include "device_widgets.h"
#include "lottie_view.h"
#include "scan_control.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "shell_setup.h"
#include "shell_style.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "widgets/accessible.h"

namespace {

const QColor kTipBlue(0x21, 0x96, 0xF3);

// Starts the scan once the page has drawn, and holds it while the page lives.
QCoro::Task<> startSearchScan(QPointer<SearchDevicePage> page) {
  BlePlusService& ble = BlePlusService::to();
  try {
    co_await ble.startScan();
    // Only a page still open holds the scan; one closed meanwhile has let it go already.
    if (page && ble.isScanning.value()) ble.holdScan = true;
  } catch (const std::exception& e) {
    log::error("扫描开启失败", e);
    Notices::message(MessageDialog{QStringLiteral("提示"), QStringLiteral("请检查蓝牙是否开启")});
  }
}

QWidget* tipCard() {
  auto* card = new QFrame;
  card->setObjectName("scanTip");
  card->setStyleSheet("#scanTip { background: white; border: 1px solid #e3e3e3; border-radius: 12px; }");
  auto* l = new QHBoxLayout(card);
  l->setContentsMargins(20, 14, 20, 14);
  l->setSpacing(6);
  auto* icon = new QLabel;
  icon->setPixmap(shell::iconPixmap(DeviceIcons::tips, 22, kTipBlue));
  l->addWidget(icon);
  auto* tip = new QLabel(QStringLiteral("提示: "));
  tip->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kTipBlue.name()));
  l->addWidget(tip);
  l->addWidget(new QLabel(QStringLiteral("\u2003请点击右上角")));
  auto* search = new QLabel;
  search->setPixmap(shell::iconPixmap(DeviceIcons::search, 20, QColor(0x44, 0x47, 0x4e)));
  l->addWidget(search);
  l->addWidget(new QLabel(QStringLiteral("开始搜索设备")));
  l->addStretch(1);
  return card;
}

}  // namespace

// ---------------------------------------------------------------------------------------- banner

ScanAnimation::ScanAnimation(QWidget* parent) : QWidget(parent) {
  setObjectName("scanAnimation");
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  fade_ = new CrossFade(600);
  fade_->setFixedHeight(110);
  auto* scanning = new QWidget;
  auto* sl = new QHBoxLayout(scanning);
  sl->addStretch(1);
  animation_ = new LottieView;
  animation_->setObjectName("scanLottie");
  animation_->setFixedSize(100, 100);
  animation_->load(loadAnimationAsset(QStringLiteral("assets/lottie/bluetooth_scan.json")), QStringLiteral("bluetooth_scan"));
  sl->addWidget(animation_);
  sl->addSpacing(20);
  auto* text = new QLabel(QStringLiteral("正在扫描设备..."));
  text->setObjectName("scanningText");
  QFont f = text->font();
  f.setPixelSize(25);
  text->setFont(f);
  sl->addWidget(text);
  sl->addStretch(1);
  fade_->addWidget(scanning);

  auto* idle = new QWidget;
  auto* il = new QHBoxLayout(idle);
  il->setContentsMargins(0, 0, 0, 0);
  auto* card = tipCard();
  il->addStretch(5);
  il->addWidget(card, 90, Qt::AlignVCenter);
  il->addStretch(5);
  fade_->addWidget(idle);
  l->addWidget(fade_);

  fade_->setCurrentIndex(BlePlusService::to().isScanning.value() ? 0 : 1);
  BlePlusService::to().isScanning.changed.connect(this, [this] { sync(); });
}

bool ScanAnimation::showsScanning() const { return fade_->currentIndex() == 0; }

void ScanAnimation::sync() { fade_->showPage(BlePlusService::to().isScanning.value() ? 0 : 1); }

// ---------------------------------------------------------------------------------------- view toggle

ViewToggleButton::ViewToggleButton(QWidget* parent) : QToolButton(parent) {
  setObjectName("viewToggle");
  setAutoRaise(true);
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(40, 40);
  Accessible::nameByToolTip(this, QStringLiteral("切换列表/网格"));
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(500);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    progress_ = v.toDouble();
    update();
  });
}

void ViewToggleButton::animateTo(double progress) {
  animation_->stop();
  if (!isVisible()) {
    progress_ = progress;
    update();
    return;
  }
  animation_->setStartValue(progress_);
  animation_->setEndValue(progress);
  animation_->start();
}

void ViewToggleButton::paintEvent(QPaintEvent* e) {
  QToolButton::paintEvent(e);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x44, 0x47, 0x4e));
  // Three list bars fold into a 2 x 2 grid of squares as the progress goes from 0 to 1.
  const double t = progress_;
  const QPointF c(width() / 2.0, height() / 2.0);
  const double s = 18;  // symbol size
  for (int i = 0; i < 4; ++i) {
    const int col = i % 2, row = i / 2;
    // Grid: squares of 8 with a gap of 2.
    const QRectF grid(c.x() - s / 2 + col * 10, c.y() - s / 2 + row * 10, 8, 8);
    // List: bars 18 wide, 4 high, at rows 0, 7, 14 (the fourth merges with the third).
    const int bar = std::min(i, 2);
    const QRectF list(c.x() - s / 2, c.y() - s / 2 + bar * 7, s, 4);
    const QRectF r(list.left() + (grid.left() - list.left()) * t, list.top() + (grid.top() - list.top()) * t,
                   list.width() + (grid.width() - list.width()) * t, list.height() + (grid.height() - list.height()) * t);
    p.drawRoundedRect(r, 1.5, 1.5);
  }
}

// ---------------------------------------------------------------------------------------- page

SearchDevicePage::SearchDevicePage(QWidget* parent) : QWidget(parent), refreshTimer_(Scheduler::instance()) {
  setObjectName("searchDevicePage");
  BlePlusService& ble = BlePlusService::to();
  // Each opening starts from an empty list.
  ble.devices.clear();

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  auto* bar = new AppBar(QStringLiteral("添加设备"), this);
  scanButton_ = new QPushButton;
  scanButton_->setObjectName("scanButton");
  scanButton_->setCursor(Qt::PointingHandCursor);
  scanButton_->setFocusPolicy(Qt::StrongFocus);
  scanButton_->setFlat(true);
  connect(scanButton_, &QPushButton::clicked, this, [] { ScanControl::toggle(); });
  bar->addAction(scanButton_);
  l->addWidget(bar);

  auto* content = new QVBoxLayout;
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(10);
  banner_ = new ScanAnimation;
  content->addWidget(banner_);

  auto* filterRow = new QWidget;
  auto* fl = new QHBoxLayout(filterRow);
  fl->setContentsMargins(20, 0, 20, 0);
  filter_ = new FilterField(QStringLiteral("输入设备名称/MAC地址筛选"));
  filter_->setObjectName("filterField");
  filter_->setFixedHeight(40);
  toggle_ = new ViewToggleButton;
  fl->addStretch(1);
  fl->addWidget(filter_, 2);
  fl->addStretch(1);
  fl->addWidget(toggle_);
  content->addWidget(filterRow);

  model_ = new DiscoveredModel(this);
  views_ = new CrossFade(500);
  gridView_ = new DiscoveredView(DiscoveredView::Kind::grid, model_);
  listView_ = new DiscoveredView(DiscoveredView::Kind::list, model_);
  views_->addWidget(listView_);
  views_->addWidget(gridView_);
  views_->setCurrentWidget(gridView_);
  for (DiscoveredView* v : {gridView_, listView_}) v->onBind = [this](const DiscoveredPtr& d) { openBind(d); };
  content->addWidget(views_, 1);
  l->addLayout(content, 1);

  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) { model_->setFilter(text); });
  connect(toggle_, &QToolButton::clicked, this, [this] { toggleView(); });

  // Adverts arrive many times a second: the views re-read the list at most once a turn.
  devicesSub_ = ble.devices.listen([this] { scheduleRefresh(); });
  boundSub_ = BleDeviceService::to().bleDevices.listen([this] { model_->refreshBound(); });
  stateSub_ = ble.state.listen([this] { syncScanButton(); });
  scanningSub_ = ble.isScanning.listen([this] { syncScanButton(); });
  style::followTheme(this, [this] { syncScanButton(); });
}

SearchDevicePage::~SearchDevicePage() {
  devicesSub_.reset();
  boundSub_.reset();
  stateSub_.reset();
  scanningSub_.reset();
  refreshTimer_.cancel();
  ScanControl::release();
}

void SearchDevicePage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (started_) return;
  started_ = true;
  Scheduler::instance().schedule(0, [page = QPointer<SearchDevicePage>(this)] {
    if (page) startSearchScan(page);
  });
}

void SearchDevicePage::scheduleRefresh() {
  if (refreshTimer_.isActive()) return;
  refreshTimer_.start(0, [this] { model_->refresh(); });
}

void SearchDevicePage::syncScanButton() {
  const ColorScheme& cs = shell::theme().colorScheme;
  const QColor primary = QColor::fromRgba(cs.primary);
  const QColor grey(0x9E, 0x9E, 0x9E);
  const auto [glyph, text, enabled] =
      ScanControl::face(DeviceIcons::search, QStringLiteral("点击搜索"), QStringLiteral("停止搜索"));
  const QColor colour = enabled ? primary : grey;
  scanButton_->setText(text);
  scanButton_->setIcon(shell::icon(glyph, 20, colour));
  scanButton_->setEnabled(enabled);
  scanButton_->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 6px 14px; border: none; border-radius: 18px; }"
                                            "QPushButton:hover { background: rgba(0,0,0,0.05); }")
                                 .arg(colour.name()));
}

void SearchDevicePage::toggleView() {
  // The icon runs backward from the grid, forward from the list; then the flag flips.
  toggle_->animateTo(grid_ ? 1.0 : 0.0);
  grid_ = !grid_;
  views_->showPage(views_->indexOf(grid_ ? static_cast<QWidget*>(gridView_) : listView_));
}

void SearchDevicePage::openBind(const DiscoveredPtr& device) {
  if (!device) return;
  auto* dialog = new BindDeviceAlertDialog(device);
  Shell::openOnRoot(dialog);
}
