#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <zelt/zelt.h>

#include "global.h"
#include "reactive/registry.h"
#include "run_sync.h"
#include "services/config_store.h"
#include "services/info_service.h"
#include "services/storage_service.h"
#include "services/template_seeding.h"
#include "services/template_service.h"
#include "store/box_store.h"
#include "utils/log.h"
#include "utils/time_ago.h"

namespace {

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = log::setOutput([this](log::Logger, log::Level, const QString& f) { lines << f; });
    reset();
  }
  void TearDown() override {
    reset();
    log::setOutput(previous);
  }
  static void reset() {
    BoxStore::closeForTests();
    Registry::instance().clear();
  }

  Global::Options options() const {
    return {tmp.filePath("prefs.ini"), [this] { return tmp.filePath("Documents"); }};
  }
  QString db() const { return tmp.filePath("Documents/Table Files/db"); }

  QTemporaryDir tmp;
  log::Output previous;
  QStringList lines;
};

}  // namespace

TEST_F(Startup, RunsItsStepsInOrderAndRegistersEachServiceAfterItsInit) {
  test::runSync(Global::init(options()));

  EXPECT_EQ(Global::completedSteps(), (QStringList{"Loading", "SystemTray", "WindowsConfig", "AppPages", "BoxStore",
                                                   "StorageService", "ConfigStore", "BlePlusService", "BleDeviceService", "TemplateService", "InfoService", "RefreshLogsService", "ServicesData",
                                                   "TimeAgo"}));
  EXPECT_TRUE(Registry::instance().has<StorageService>());
  EXPECT_TRUE(Registry::instance().has<ConfigStore>());
  EXPECT_TRUE(Registry::instance().has<InfoService>());
  for (const char* f : {"devicebox", "folderbox", "templatebox", "infobox", "refreshbox", "refreshlogbox"}) {
    EXPECT_TRUE(QFile::exists(QDir(db()).filePath(QString(f) + ".zelt"))) << f;
    EXPECT_TRUE(QFile::exists(QDir(db()).filePath(QString(f) + ".lock"))) << f;
  }
  EXPECT_TRUE(QDir(tmp.filePath("Documents/Table Files/Image")).exists());
  EXPECT_EQ(lines.filter("Zelt init success, time: ").size(), 1);
  EXPECT_EQ(TimeAgo::defaultLocale(), "zh_CN");
  EXPECT_EQ(TimeAgo::format(0, 3 * 60'000), "3分钟前");
}

TEST_F(Startup, OnlyTheFirstStartIsAFirstRunAndThePreferenceIsWrittenEveryTime) {
  test::runSync(Global::init(options()));
  EXPECT_TRUE(ConfigStore::to().isFirstOpen);
  EXPECT_EQ(QSettings(tmp.filePath("prefs.ini"), QSettings::IniFormat).value("storage_first_open_app"), "true");
  EXPECT_EQ(TemplateService::to().templates.size(), 11);
  EXPECT_EQ(BoxStore::templateBox().length(), 11);

  reset();
  test::runSync(Global::init(options()));
  EXPECT_FALSE(ConfigStore::to().isFirstOpen);
  EXPECT_EQ(TemplateService::to().templates.size(), 11);  // from the box, not seeded again

  // Any value, even empty, counts as present; the start writes "true" again.
  reset();
  QSettings(tmp.filePath("prefs.ini"), QSettings::IniFormat).setValue("storage_first_open_app", "");
  test::runSync(Global::init(options()));
  EXPECT_FALSE(ConfigStore::to().isFirstOpen);
  EXPECT_EQ(StorageService::to().getString("storage_first_open_app"), "true");
}

TEST_F(Startup, AHeldBoxStopsStartUpBeforeAnyServiceIsMade) {
  zelt::Zelt other;  // another instance holding the first box
  other.init(db());
  other.openBox("deviceBox");

  EXPECT_THROW(test::runSync(Global::init(options())), zelt::BoxError);
  EXPECT_EQ(Global::completedSteps(), (QStringList{"Loading", "SystemTray", "WindowsConfig", "AppPages"}));
  EXPECT_FALSE(Registry::instance().has<StorageService>());
  EXPECT_FALSE(Registry::instance().has<InfoService>());
}

TEST_F(Startup, ADamagedPreferenceFileOrRecordDoesNotHideTheRestOfTheBoxes) {
  // A broken attendee record is dropped at start; the good one stays and is loaded.
  {
    zelt::Zelt z;
    z.init(db());
    zelt::Box& info = z.openBox("infoBox");
    info.put("good", ValueMap{{"id", "good"}, {"createTime", 1}});
    info.put("bad", ValueMap{{"id", "bad"}});
  }
  test::runSync(Global::init(options()));
  ASSERT_EQ(InfoService::to().infos.size(), 1);
  EXPECT_EQ(InfoService::to().infos[0]->id, "good");
  EXPECT_FALSE(BoxStore::infoBox().contains("bad"));
}

namespace {

struct FakeTemplates : TemplateSeedTarget {
  QStringList builtIn{"sys-1", "sys-2", "sys-3"};
  QStringList copies;
  int notified = 0;
  QStringList builtInTemplateIds() const override { return builtIn; }
  void addBuiltInCopy(const QString& id) override { copies << id; }
  void notifyTemplates() override { ++notified; }
};

}  // namespace

TEST_F(Startup, SeedingCopiesOnlyBuiltInTemplatesTheBoxDoesNotHold) {
  QTemporaryDir dir;
  zelt::Zelt z;
  z.init(dir.path());
  zelt::Box& templates = z.openBox("templateBox");
  templates.put("sys-2", ValueMap{{"id", "sys-2"}, {"name", "用户改过的"}});

  FakeTemplates target;
  EXPECT_EQ(seedBuiltInTemplates(target, templates), (QStringList{"sys-1", "sys-3"}));
  EXPECT_EQ(target.copies, (QStringList{"sys-1", "sys-3"}));
  EXPECT_EQ(target.notified, 1);
  EXPECT_EQ(templates.get("sys-2").toMap().value("name"), Value("用户改过的"));
}
