#include "global.h"

#include <QDir>
#include <memory>

#include "app_pages.h"
#include "reactive/registry.h"
#include "register_pages.h"
#include "services/ble_central_factory.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "services/config_store.h"
#include "services/info_service.h"
#include "services/refresh_logs.h"
#include "services/storage_service.h"
#include "services/template_seeding.h"
#include "services/template_service.h"
#include "shell_setup.h"
#include "store/box_store.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "utils/time_ago.h"

QStringList Global::arguments;

namespace {

QStringList& steps() {
  static QStringList s;
  return s;
}

constexpr auto kFirstOpenKey = "storage_first_open_app";

// Constructed, its init awaited, and only then registered: later services may rely on it.
template <typename S>
QCoro::Task<> initThenRegister(std::shared_ptr<S> service) {
  co_await service->init();
  Registry::instance().put(std::move(service));
}

}  // namespace

const QStringList& Global::completedSteps() { return steps(); }
void Global::done(const QString& step) { steps() << step; }

QCoro::Task<> Global::init(Options options) {
  steps().clear();
  // 1. The toolkit is up: the application object exists before init runs.

  // 2. The overlay's style, once for the whole run.
  Loading::init();
  done(QStringLiteral("Loading"));

  // 3, 4. Tray and window; the window's ready-to-show actions run alongside the later steps.
  co_await initSystemTray();
  co_await windowsConfig();

  // 5. AppPages (row 1), registered at once.
  // Every area's pages join the route table before the shell builds its stacks.
  registerPages(Registry::instance().put(std::make_shared<AppPages>()));
  done(QStringLiteral("AppPages"));

  // 6. The six boxes, before any service is made.
  if (options.documentsFolder)
    BoxStore::init(QDir(options.documentsFolder()).filePath(QStringLiteral("Table Files/db")));
  else
    BoxStore::init();
  done(QStringLiteral("BoxStore"));

  // 7. Rows 2 to 8.
  co_await initServices(options);

  // 8. First-run seeding and the first-open preference.
  co_await initServicesData();

  // 9. Relative-time texts.
  initTimeAgo();
}

QCoro::Task<> Global::initSystemTray() {
  co_await Shell::initSystemTray();
  done(QStringLiteral("SystemTray"));
  co_return;
}

QCoro::Task<> Global::windowsConfig() {
  co_await Shell::windowsConfig();
  done(QStringLiteral("WindowsConfig"));
  co_return;
}

QCoro::Task<> Global::initServices(Options options) {
  // 2. Preferences.
  // Services are made into locals first: GCC 12 destroys a temporary of a conditional expression
  // inside a co_await twice.
  auto storage = std::make_shared<StorageService>(options.preferencesFile);
  co_await initThenRegister(std::move(storage));
  done(QStringLiteral("StorageService"));

  // 3. Configuration (reads the preferences through the registry).
  auto config = options.documentsFolder ? std::make_shared<ConfigStore>(options.documentsFolder)
                                        : std::make_shared<ConfigStore>();
  co_await initThenRegister(std::move(config));
  done(QStringLiteral("ConfigStore"));

  // 4. BlePlusService: constructed and registered at once; its start-up hook (the adapter's event
  //    subscriptions) runs synchronously here. NORVANE_BLE=simulated selects the simulated central.
  auto central = co_await createBleCentral();
  BlePlusService::registerService(std::make_shared<BlePlusService>(central));
  done(QStringLiteral("BlePlusService"));

  // 5. Bound devices.
  auto devices = std::make_shared<BleDeviceService>();
  co_await initThenRegister(std::move(devices));
  done(QStringLiteral("BleDeviceService"));

  // 6. User templates and the built-in ones.
  auto templates = std::make_shared<TemplateService>();
  co_await initThenRegister(std::move(templates));
  done(QStringLiteral("TemplateService"));

  // 7. Attendee records.
  auto info = std::make_shared<InfoService>();
  co_await initThenRegister(std::move(info));
  done(QStringLiteral("InfoService"));

  // 8. The refresh engine with its worker pool, last: it uses every service above.
  auto logs = std::make_shared<RefreshLogsService>();
  co_await initThenRegister(std::move(logs));
  done(QStringLiteral("RefreshLogsService"));
}

QCoro::Task<> Global::initServicesData() {
  if (ConfigStore::to().isFirstOpen) {
    seedBuiltInTemplates(Registry::instance().find<TemplateService>(), BoxStore::templateBox());
  }
  // Written on every start, seeded or not.
  if (!StorageService::to().setString(kFirstOpenKey, QStringLiteral("true")))
    log::error(QStringLiteral("write preference error: storage_first_open_app"));
  done(QStringLiteral("ServicesData"));
  co_return;
}

void Global::initTimeAgo() {
  TimeAgo::setLocaleMessages(QStringLiteral("zh_CN"), TimeAgo::chinese());
  TimeAgo::setDefaultLocale(QStringLiteral("zh_CN"));
  done(QStringLiteral("TimeAgo"));
}
