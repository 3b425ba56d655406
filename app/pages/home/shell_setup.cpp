#include "shell_setup.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include "app_pages.h"
#include "bluetooth_status.h"
#include "desktop/instance_channel.h"
#include "desktop/title_bar_theme.h"
#include "desktop/tray.h"
#include "desktop/url_opener.h"
#include "desktop/file_dialogs.h"
#include "desktop/window_control.h"
#include "app_exit.h"
#include "global_back.h"
#include "home_page.h"
#include "loading_overlay.h"
#include "main_window.h"
#include "notice_bar.h"
#include "reactive/registry.h"
#include "services/config_store.h"
#include "shell_style.h"
#include "update_check.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "win/win_layer.h"

namespace Shell {

namespace {

struct State {
  QPointer<MainWindow> window;
  std::unique_ptr<InstanceServer> instance;
  std::unique_ptr<QMenu> trayMenu;
  std::unique_ptr<TitleBarThemeFilter> themeFilter;
  std::unique_ptr<BindingScope> rootScope;
  Subscription themeSub;
  std::unique_ptr<Timer> updateTimer;
};

State& state() {
  static State s;
  return s;
}

void showWindow() {
  if (auto* w = Registry::instance().tryFind<WindowControl>()) w->show();
}

// Shares the observer-owned objects with the registry without handing it ownership.
template <typename T>
std::shared_ptr<T> unowned(T* p) {
  return std::shared_ptr<T>(p, [](T*) {});
}

// Runs `fn` once, when `target` has drawn its first frame.
class FirstFrame : public QObject {
 public:
  FirstFrame(QWidget* target, std::function<void()> fn) : QObject(target), fn_(std::move(fn)) { target->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && fn_) QTimer::singleShot(0, this, [this] {
        if (auto f = std::exchange(fn_, nullptr)) f();
        deleteLater();
      });
    return false;
  }

 private:
  std::function<void()> fn_;
};

// Qt objects must go before the application object does; the statics that hold them outlive it.
void shutdown() {
  State& s = state();
  s.updateTimer.reset();
  s.themeSub.reset();
  delete s.window;
  s.rootScope.reset();
  s.instance.reset();
  s.themeFilter.reset();
  Registry& r = Registry::instance();
  r.remove<WindowControl>();
  r.remove<Tray>();
  s.trayMenu.reset();
}

void shutdownOnQuit() {
  static bool connected = false;
  if (std::exchange(connected, true)) return;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { shutdown(); });
}

}  // namespace

void applyTheme() {
  const ThemeData& t = shell::theme();
  const ColorScheme& cs = t.colorScheme;
  QPalette pal = QApplication::palette();
  pal.setColor(QPalette::Window, shell::rgb(cs.surface));
  pal.setColor(QPalette::WindowText, shell::rgb(cs.onSurface));
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, shell::rgb(cs.onSurface));
  pal.setColor(QPalette::Button, shell::rgb(cs.surface));
  pal.setColor(QPalette::ButtonText, shell::rgb(cs.primary));
  pal.setColor(QPalette::Highlight, shell::rgb(cs.primary));
  pal.setColor(QPalette::HighlightedText, shell::rgb(cs.onPrimary));
  QApplication::setPalette(pal);
  if (!t.fontFamily.isEmpty()) {
    QFont::insertSubstitutions(t.fontFamily, ConfigStore::fontSubstitutes(t.fontFamily));
    QFont f = QApplication::font();
    f.setFamily(t.fontFamily);
    QApplication::setFont(f);
  }
  // A widget under a style sheet keeps the palette it was polished with: setting its outermost
  // sheet again polishes the whole subtree with the new one.
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->styleSheet().isEmpty()) continue;
    QWidget* up = w->parentWidget();
    while (up && up->styleSheet().isEmpty()) up = up->parentWidget();
    if (!up) w->setStyleSheet(w->styleSheet());
  }
  // The whole program redraws in the new theme.
  for (QWidget* w : QApplication::allWidgets()) w->update();
}

MainWindow* mainWindow() { return state().window; }

QSize windowSize() {
  const QWidget* w = state().window;
  return w ? w->size() : QSize(kWindowWidth, kWindowHeight);
}

void openOnRoot(QDialog* dialog) {
  if (!dialog) return;
  MainWindow* w = state().window;
  if (w && dialog->parentWidget() != w) dialog->setParent(w, dialog->windowFlags() | Qt::Dialog);
  dialog->setModal(true);
  if (!dialog->testAttribute(Qt::WA_Resized)) dialog->adjustSize();
  if (w) dialog->move(w->geometry().center() - dialog->rect().center());
  dialog->open();
}

QCoro::Task<> initSystemTray() {
  shutdownOnQuit();
  // The system's tray, unless one was put already (tests).
  Registry& r = Registry::instance();
  if (!r.has<Tray>()) r.put<Tray>(std::make_shared<QtTray>());
  Tray* tray = &r.find<Tray>();
  state().trayMenu = std::make_unique<QMenu>();
  QMenu* menu = state().trayMenu.get();
  QObject::connect(menu->addAction(QStringLiteral("显示主界面")), &QAction::triggered, menu, [] { showWindow(); });
  menu->addSeparator();
  QObject::connect(menu->addAction(QStringLiteral("隐藏")), &QAction::triggered, menu, [] {
    if (auto* w = Registry::instance().tryFind<WindowControl>()) w->hide();
  });
  QObject::connect(menu->addAction(QStringLiteral("退出")), &QAction::triggered, menu, [] { AppExit::quit(0); });
  // The tray's title and tooltip are both the product name.
  tray->install(QIcon(QStringLiteral(":/assets/icons/logo.ico")), QStringLiteral("Velmora"), menu, [] { showWindow(); });
  if (!tray->isAvailable()) log::warn("no system tray: closing the window ends the program");
  co_return;
}

QCoro::Task<> windowsConfig() {
  shutdownOnQuit();
  State& s = state();
  delete s.window;  // a start-up run again (tests) replaces the window
  s.instance.reset();
  auto* w = new MainWindow;
  s.window = w;
  w->winId();
  if (!w->windowHandle()) throw std::runtime_error("the main window cannot be created");

  Registry& r = Registry::instance();
  r.put<WindowControl>(std::make_shared<QtWindowControl>(w));
  if (!r.has<UrlOpener>()) r.put<UrlOpener>(std::make_shared<QtUrlOpener>());
  if (!r.has<FileDialogs>()) r.put<FileDialogs>(std::make_shared<QtFileDialogs>());
  Loading::install(unowned<LoadingOverlay>(w->overlay()));
  Notices::install(unowned<NoticePresenter>(w->noticeBar()));
  auto* back = new GlobalBack(w->noticeBar(), w);
  qApp->installEventFilter(back);
  GlobalBack::install(back);
  s.themeFilter = std::make_unique<TitleBarThemeFilter>();
  qApp->installNativeEventFilter(s.themeFilter.get());

  // A second start asks for the window; before it exists the request waits here.
  s.instance =
      std::make_unique<InstanceServer>(QString::fromStdString(nvwin::instanceSocketName(nvwin::instanceKey())));
  if (!s.instance->listen()) log::warn("single-instance channel not listening: " + s.instance->serverName());

  // Ready to show: size, centre, minimum size, then show with the focus; alongside the later steps.
  QTimer::singleShot(0, w, [w] {
    if (w->isFullScreen() || w->isMaximized() || w->isMinimized()) w->showNormal();
    w->resize(kWindowWidth, kWindowHeight);
    if (QScreen* screen = w->screen()) {
      const QRect area = screen->availableGeometry();
      w->move(area.center() - QPoint(kWindowWidth / 2, kWindowHeight / 2));
    }
    w->setMinimumSize(kWindowWidth, kWindowHeight);
    TitleBarThemeFilter::apply(w);
    showWindow();
    state().instance->setShowHandler([] { showWindow(); });
  });
  co_return;
}

bool installToolkitTranslations(const AppLocale& locale) {
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  auto* t = new QTranslator(qApp);
  const QLocale l(locale.languageCode + u'_' + locale.countryCode);
  if (!t->load(l, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    if (locale.languageCode != QStringLiteral("en"))
      log::warn("no toolkit translation for " + l.name() + ": its dialogs stay in English");
    return false;
  }
  QCoreApplication::installTranslator(t);
  installed = t;
  return true;
}

void runApp() {
  State& s = state();
  MainWindow* w = s.window;
  if (!w) return;
  if (auto* cfg = Registry::instance().tryFind<ConfigStore>()) {
    installToolkitTranslations(cfg->locale);
    s.themeSub = cfg->themeData.listen([] { applyTheme(); });
  }
  applyTheme();
  bindBluetoothStatus();
  const RouteSpec root = AppPages::routes().first();
  s.rootScope = std::make_unique<BindingScope>();
  if (root.binding) root.binding(*s.rootScope);
  auto* home = static_cast<HomePage*>(root.page());
  // The prevent-close setting of the home page.
  w->setPreventClose(true);
  w->setHome(home);
  s.updateTimer = std::make_unique<Timer>();
  new FirstFrame(home, [] {
    state().updateTimer->start(kUpdateDelayMs, [] {
      log::smInfo("check update 检查更新 ====================================");
      UpdateCheck::start(false);
    });
  });
}

}  // namespace Shell
