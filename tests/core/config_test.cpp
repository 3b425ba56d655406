#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include "reactive/registry.h"
#include "services/config_store.h"
#include "services/storage_service.h"
#include "utils/log.h"
#include "run_sync.h"

namespace {

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    Registry::instance().clear();
    logs = log::setOutput([this](log::Logger, log::Level, const QString& f) { lines << f; });
  }
  void TearDown() override {
    log::setOutput(logs);
    Registry::instance().clear();
  }

  QString prefsFile() const { return tmp.filePath("prefs.ini"); }
  QString documents() const { return tmp.filePath("Documents"); }

  void writePrefs(const QList<std::pair<QString, QString>>& entries) {
    QSettings s(prefsFile(), QSettings::IniFormat);
    for (const auto& [k, v] : entries) s.setValue(k, v);
  }

  // The start-up steps of the two services, in their order.
  ConfigStore& start(ConfigStore::DocumentsFolder docs = {}) {
    auto storage = std::make_shared<StorageService>(prefsFile());
    test::runSync(storage->init());
    Registry::instance().put(storage);
    auto config = std::make_shared<ConfigStore>(docs ? docs : [this] { return documents(); });
    test::runSync(config->init());
    return Registry::instance().put(config);
  }

  QTemporaryDir tmp;
  log::Output logs;
  QStringList lines;
};

}  // namespace

TEST_F(Preferences, StoredTextsSelectLocaleSeedAndFirstRun) {
  struct Case {
    QList<std::pair<QString, QString>> prefs;
    AppLocale locale;
    ColorSeed seed;
    bool firstOpen;
  } cases[] = {
      {{}, {"zh", "Hans"}, ColorSeed::baseColor, true},
      {{{"colorSelected_storage", "pink"}}, {"zh", "Hans"}, ColorSeed::pink, true},
      {{{"colorSelected_storage", "purple"}}, {"zh", "Hans"}, ColorSeed::baseColor, true},
      {{{"colorSelected_storage", "deepOrange"}, {"language_code", "en"}}, {"en", "US"}, ColorSeed::deepOrange, true},
      {{{"language_code", "fr"}}, {"zh", "Hans"}, ColorSeed::baseColor, true},
      {{{"language_code", "zh"}, {"storage_first_open_app", "true"}}, {"zh", "Hans"}, ColorSeed::baseColor, false},
      {{{"storage_first_open_app", ""}}, {"zh", "Hans"}, ColorSeed::baseColor, false},
      {{{"storage_first_open_app", "false"}}, {"zh", "Hans"}, ColorSeed::baseColor, false},
  };
  for (const Case& c : cases) {
    QFile::remove(prefsFile());
    Registry::instance().clear();
    writePrefs(c.prefs);
    const ConfigStore& config = start();
    SCOPED_TRACE(c.prefs.isEmpty() ? QString("none").toStdString() : c.prefs.first().second.toStdString());
    EXPECT_EQ(config.locale, c.locale);
    EXPECT_EQ(config.themeColor(), c.seed);
    EXPECT_EQ(config.themeData().colorScheme, ColorScheme::fromSeed(ColorSeed(c.seed).color()));
    EXPECT_EQ(config.isFirstOpen, c.firstOpen);
  }
}

TEST_F(Preferences, StorageReadsAbsentKeysAsEmptyAndKeepsWrittenTextsAcrossRuns) {
  auto storage = std::make_shared<StorageService>(prefsFile());
  test::runSync(storage->init());
  EXPECT_EQ(storage->getString("language_code"), "");
  EXPECT_FALSE(storage->hasKey("language_code"));
  EXPECT_TRUE(storage->setString("storage_first_open_app", "true"));
  EXPECT_TRUE(storage->setString("colorSelected_storage", ""));

  StorageService again(prefsFile());
  test::runSync(again.init());
  EXPECT_EQ(again.getString("storage_first_open_app"), "true");
  EXPECT_TRUE(again.hasKey("colorSelected_storage"));
}

TEST_F(Preferences, SwitchingTheSeedStoresItsNameAndRebuildsTheTheme) {
  ConfigStore& config = start();
  int themeChanges = 0;
  auto sub = config.themeData.listen([&] { ++themeChanges; });
  config.switchThemeColor(ColorSeed::teal);
  EXPECT_EQ(config.themeColor(), ColorSeed::teal);
  EXPECT_EQ(themeChanges, 1);
  EXPECT_EQ(config.themeData().colorScheme.primaryContainer, toneOf(0xFF009688, 90));
  EXPECT_EQ(StorageService::to().getString("colorSelected_storage"), "teal");

  Registry::instance().clear();
  EXPECT_EQ(start().themeColor(), ColorSeed::teal);
}

TEST_F(Preferences, FoldersAreCreatedUnderDocumentsEvenWhenItIsMissing) {
  const ConfigStore& config = start();
  EXPECT_EQ(config.documentsPath, documents());
  const QString tableFiles = QDir(documents()).filePath("Table Files");
  EXPECT_EQ(config.imagePath, QDir(tableFiles).filePath("Image"));
  EXPECT_TRUE(QDir(tableFiles).exists("Image"));
  EXPECT_TRUE(QDir(tableFiles).exists("db"));

  // Image removed later: the next start brings it back.
  ASSERT_TRUE(QDir(QDir(tableFiles).filePath("Image")).removeRecursively());
  Registry::instance().clear();
  start();
  EXPECT_TRUE(QDir(tableFiles).exists("Image"));
}

TEST_F(Preferences, AFolderFailureIsLoggedAndTheRestOfInitGoesOn) {
  const ConfigStore& config = start([]() -> QString { throw std::runtime_error("no documents"); });
  EXPECT_FALSE(config.imagePath);
  EXPECT_EQ(config.fonts.size(), 12);
  EXPECT_TRUE(config.packageInfo);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains("获取本地文档目录失败: no documents"));

  // A file where "Table Files" should be: creating the folders fails the same way.
  lines.clear();
  QDir().mkpath(documents());
  QFile f(QDir(documents()).filePath("Table Files"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  Registry::instance().clear();
  EXPECT_FALSE(start().imagePath);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains("获取本地文档目录失败: "));
}

TEST_F(Preferences, VersionAndBuildNumberComeFromTheBuild) {
  const ConfigStore& config = start();
  ASSERT_TRUE(config.packageInfo);
  EXPECT_EQ(config.packageInfo->version, "1.0.1");
  EXPECT_EQ(config.packageInfo->buildNumber, "2");
}

TEST_F(Preferences, TwelveSystemFontsInOrderEachDrawnByAnInstalledFont) {
  const ConfigStore& config = start();
  const QStringList names{"微软雅黑", "仿宋", "大标宋体", "宋体", "小标宋体", "思源",
                          "方正魏碑", "楷体", "粗宋简", "魏碑", "黑体", "Times New Roma"};
  ASSERT_EQ(config.fonts.size(), names.size());
  for (qsizetype i = 0; i < names.size(); ++i) {
    const FontFamily& f = config.fonts[i];
    EXPECT_EQ(f, (FontFamily{names[i], names[i], true, std::nullopt}));
    // Families may carry their foundry: "Nimbus Roman [urw]".
    const QString drawn = QFontInfo(QFont(names[i])).family().section(" [", 0, 0);
    EXPECT_TRUE(ConfigStore::fontSubstitutes(names[i]).contains(drawn)) << names[i].toStdString() << " -> "
                                                                         << drawn.toStdString();
  }
  EXPECT_EQ(config.fontFamilyFallback().value, "微软雅黑");
  EXPECT_EQ(config.defaultFontFamily().value, "微软雅黑");
  EXPECT_EQ(config.fonts[0].toString(), "FontFamily{name: 微软雅黑, label: 微软雅黑, isSystem: true, path: null}");
}

TEST_F(Preferences, ConfigStoreNeedsTheStorageServiceRegisteredFirst) {
  ConfigStore config([this] { return documents(); });
  EXPECT_THROW(test::runSync(config.init()), std::logic_error);
}
