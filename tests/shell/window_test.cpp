#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <thread>

#include "accessibility_check.h"
#include "app_exit.h"
#include "ble/simulated_central.h"
#include "bluetooth_status.h"
#include "services/ble_plus_service.h"
#include "desktop/instance_channel.h"
#include "desktop/tray.h"
#include "desktop/window_control.h"
#include "lottie_view.h"
#include "main_window.h"
#include "settings_dialog.h"
#include "shell_fixture.h"
#include "shell_setup.h"
#include "sidebar.h"
#include "home_page.h"
#include "title_bar.h"
#include "win/win_layer.h"

namespace {

struct FakeTray : Tray {
  bool available = true;
  QString tooltip;
  QMenu* menu = nullptr;
  std::function<void()> click;
  bool isAvailable() const override { return available; }
  void install(const QIcon&, const QString& tip, QMenu* m, std::function<void()> onClick) override {
    tooltip = tip;
    menu = m;
    click = std::move(onClick);
  }
};

// The real start-up steps of the shell: window, answer to second starts, root page.
class WindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    key_ = QStringLiteral("norvane-shell-test-%1").arg(QCoreApplication::applicationPid());
    qputenv("NORVANE_INSTANCE", key_.toUtf8());
    tray_ = std::make_shared<FakeTray>();
    Registry::instance().put<Tray>(tray_);
    AppExit::setExitHandler([this](int code) { exitCode_ = code; });
    runSync(Shell::initSystemTray());
    runSync(Shell::windowsConfig());
    Shell::runApp();
    window_ = Shell::mainWindow();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isVisible(); }, 2000));
  }
  void TearDown() override {
    delete window_;
    AppExit::setExitHandler({});
    qunsetenv("NORVANE_INSTANCE");
    ShellFixture::TearDown();
  }

  QString key_;
  std::shared_ptr<FakeTray> tray_;
  MainWindow* window_ = nullptr;
  std::optional<int> exitCode_;
};

TEST_F(WindowTest, OpensAt1080By720WithItsTitleAndPages) {
  EXPECT_EQ(window_->size(), QSize(1080, 720));
  EXPECT_EQ(window_->minimumSize(), QSize(1080, 720));
  EXPECT_EQ(window_->windowTitle(), "norvane");
  EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
  ASSERT_NE(window_->home(), nullptr);
  EXPECT_EQ(window_->home()->titleBar()->height(), 40);
  EXPECT_EQ(window_->home()->sidebar()->destinations().size(), 6);
  // The keyboard starts on the chosen tab of the rail.
  QWidget* chosen = window_->home()->sidebar()->destinations()[AppPages::to().currentIndex()];
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == chosen; }, 2000));
}

TEST_F(WindowTest, CloseButtonHidesToTheTrayAndASecondStartShowsTheWindowAgain) {
  window_->home()->titleBar()->findChild<QAbstractButton*>("closeButton")->click();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(exitCode_.has_value());

  bool answered = false;
  const QString socket = QString::fromStdString(nvwin::instanceSocketName(key_.toStdString()));
  std::thread second([&] { answered = requestShow(socket, 5000); });
  const bool shown = QTest::qWaitFor([&] { return window_->isVisible(); }, 5000);
  second.join();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(answered);
  EXPECT_EQ(window_->windowState() & Qt::WindowMinimized, 0);
}

TEST_F(WindowTest, TrayMenuShowsHidesAndEnds) {
  EXPECT_EQ(tray_->tooltip, "Velmora");
  ASSERT_NE(tray_->menu, nullptr);
  const QList<QAction*> items = tray_->menu->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), "显示主界面");
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->text(), "隐藏");
  EXPECT_EQ(items[3]->text(), "退出");

  AppPages::to().currentIndex.set(3);
  items[2]->trigger();
  EXPECT_FALSE(window_->isVisible());
  tray_->click();  // a click brings it back with its tabs as they were
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->home()->pager()->currentIndex(), 3);
  items[2]->trigger();
  items[0]->trigger();
  EXPECT_TRUE(window_->isVisible());

  items[3]->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode_.has_value(); }, 2000));
  EXPECT_EQ(*exitCode_, 0);
}

TEST_F(WindowTest, WithoutATrayClosingEndsTheProgram) {
  tray_->available = false;
  window_->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode_.has_value(); }, 2000));
  EXPECT_EQ(*exitCode_, 0);
}

TEST_F(WindowTest, RailSelectsTabsAndThemeMenuStoresTheChoice) {
  Sidebar* rail = window_->home()->sidebar();
  rail->destinations()[4]->click();
  EXPECT_EQ(AppPages::to().currentIndex(), 4);
  EXPECT_EQ(window_->home()->pager()->currentIndex(), 4);
  EXPECT_TRUE(rail->destinations()[4]->isSelected());
  EXPECT_FALSE(rail->destinations()[0]->isSelected());

  std::unique_ptr<QMenu> menu(rail->buildThemeMenu());
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 9);
  EXPECT_EQ(items[0]->text(), "M3 Baseline");
  EXPECT_FALSE(items[0]->isEnabled());  // the current colour
  EXPECT_TRUE(items[8]->isEnabled());
  items[8]->trigger();
  EXPECT_EQ(ConfigStore::to().themeColor(), ColorSeed::pink);
  EXPECT_EQ(StorageService::to().getString("colorSelected_storage"), "pink");
  std::unique_ptr<QMenu> again(rail->buildThemeMenu());
  EXPECT_TRUE(again->actions()[0]->isEnabled());
  EXPECT_FALSE(again->actions()[8]->isEnabled());
}

TEST_F(WindowTest, SettingsDialogFollowsTheBluetoothState) {
  QPointer<SettingsDialog> d = openSettingsDialog(window_);
  EXPECT_EQ(d->width(), 500);
  EXPECT_EQ(d->picture(), SettingsDialog::Picture::off);  // no Bluetooth service: unknown
  EXPECT_EQ(d->stateText(), "未知");
  d->reject();
  QTest::qWaitFor([&] { return !d; }, 1000);

  // The real Bluetooth service over the simulated adapter.
  auto central = std::make_shared<SimulatedCentral>(QList<SimDeviceSpec>{}, QByteArray("k"), Scheduler::instance());
  BlePlusService& ble = BlePlusService::registerService(std::make_shared<BlePlusService>(central));
  bindBluetoothStatus();
  d = openSettingsDialog(window_);
  struct Case {
    BleAdapterState state;
    bool scanning;
    SettingsDialog::Picture picture;
    const char* text;
  } cases[] = {
      {BleAdapterState::poweredOff, false, SettingsDialog::Picture::off, "已关闭"},
      {BleAdapterState::poweredOn, true, SettingsDialog::Picture::scanning, "正在扫描中..."},
      {BleAdapterState::poweredOn, false, SettingsDialog::Picture::on, "已开启"},
      {BleAdapterState::unauthorized, false, SettingsDialog::Picture::off, "未授权"},
      {BleAdapterState::unsupported, false, SettingsDialog::Picture::off, "不支持"},
      {BleAdapterState::unknown, false, SettingsDialog::Picture::off, "未知"},
  };
  for (const auto& c : cases) {
    central->setAdapterState(c.state);
    ble.isScanning.set(c.scanning);
    EXPECT_EQ(d->picture(), c.picture) << c.text;
    EXPECT_EQ(d->stateText(), c.text);
  }
  d->reject();
}

TEST_F(WindowTest, SettingsDialogIsWorkedFromTheKeyboard) {
  QPointer<SettingsDialog> d = openSettingsDialog(window_);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
  EXPECT_EQ(a11y::report(d), "");
  auto* update = d->findChild<QAbstractButton*>("checkUpdateRow");
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->accessibleName(), "检查更新");
  // Tab walks the dialog's controls until it lands on the row; Enter then presses it.
  d->activateWindow();
  QWidget* start = d->findChild<QWidget*>("closeButton");
  start->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 4 && QApplication::focusWidget() != update; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), update);
  QSignalSpy pressed(update, &QAbstractButton::clicked);
  QTest::keyClick(update, Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 1);
  d->reject();
}

TEST(ToolkitTexts, FollowTheUiLocale) {
  // The file dialog's and standard buttons' own texts: Chinese for the default locale, English for en/US.
  EXPECT_TRUE(Shell::installToolkitTranslations({QStringLiteral("zh"), QStringLiteral("Hans")}));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
  Shell::installToolkitTranslations({QStringLiteral("en"), QStringLiteral("US")});
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(ScanAnimation, OurOwnAnimationDecodesAndDraws) {
  for (const char* asset : {"assets/lottie/bluetooth_scan.lottie", "assets/lottie/bluetooth_scan.json"}) {
    SCOPED_TRACE(asset);
    LottieView view;
    ASSERT_TRUE(view.load(loadAnimationAsset(asset), asset));
    EXPECT_GT(view.frameCount(), 30u);
    const QImage frame = view.renderFrame(20, QSize(200, 200));
    int painted = 0;
    for (int y = 0; y < frame.height(); y += 4)
      for (int x = 0; x < frame.width(); x += 4) painted += qAlpha(frame.pixel(x, y)) > 0;
    EXPECT_GT(painted, 100);
    EXPECT_EQ(qAlpha(frame.pixel(100, 100)), 255);  // the rune's disc in the middle
  }
}

TEST(Logo, IconHasTheSizesTheShellDraws) {
  const QIcon icon(":/assets/icons/logo.ico");
  for (int size : {16, 30, 32, 256}) EXPECT_FALSE(icon.pixmap(size, size).isNull()) << size;
}

TEST(InstanceServer, RequestBeforeTheWindowExistsShowsItOnceItDoes) {
  const QString key = QStringLiteral("norvane-pending-test-%1").arg(QCoreApplication::applicationPid());
  InstanceServer server(key);
  ASSERT_TRUE(server.listen());
  bool answered = false;
  std::thread second([&] { answered = requestShow(key, 5000); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsReceived() == 1; }, 5000));
  second.join();
  EXPECT_TRUE(answered);
  int shows = 0;
  server.setShowHandler([&] { ++shows; });
  EXPECT_EQ(shows, 1);
  server.setShowHandler([&] { ++shows; });
  EXPECT_EQ(shows, 1);  // once
}

}  // namespace
