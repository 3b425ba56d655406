/*
 * Brings up the program's configuration at start-up and keeps the chosen theme colour in step with
 * storage. init runs the private steps one after another, and the locale, theme and first-run
 * steps read StorageService, which must be registered by then. Fonts are filled in once and then
 * searched by the two font getters, which throw until that has happened. A folder failure is
 * logged and start-up goes on, and unknown stored values fall back to defaults.
 */
#include "services/config_store.h"

#include <QDir>
#include <QFont>
#include <QStandardPaths>
#include <stdexcept>

#include "reactive/registry.h"
#include "services/storage_service.h"
#include "utils/log.h"

#ifndef NORVANE_VERSION
#error "NORVANE_VERSION comes from CMake"
#endif

namespace {

constexpr auto kFirstOpenKey = "storage_first_open_app";
constexpr auto kLanguageKey = "language_code";

// mkpath also creates missing parents. A plain file at this path does not count as an existing
// folder, so mkpath then fails and this throws.
void makeFolder(const QString& path) {
  if (QDir(path).exists()) return;
  if (!QDir().mkpath(path)) throw std::runtime_error("cannot create folder " + path.toStdString());
}

}  // namespace

ConfigStore::ConfigStore(DocumentsFolder documentsFolder) : documentsFolder_(std::move(documentsFolder)) {}

QString ConfigStore::platformDocumentsFolder() {
  const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (path.isEmpty()) throw std::runtime_error("the platform reports no documents folder");
  return path;
}

// Order and spelling both matter: defaultFontFamily returns the first entry, and fontSubstitutes
// compares these exact strings.
QStringList ConfigStore::systemFontNames() {
  return {"微软雅黑", "仿宋", "大标宋体", "宋体", "小标宋体", "思源", "方正魏碑", "楷体", "粗宋简", "魏碑", "黑体", "Times New Roma"};
}

QStringList ConfigStore::fontSubstitutes(const QString& name) {
  static const QStringList sans{"Noto Sans CJK SC", "Droid Sans Fallback"};
  static const QStringList serif{"Noto Serif CJK SC", "Noto Sans CJK SC"};
  if (name == QStringLiteral("Times New Roma")) return {"Nimbus Roman", "DejaVu Serif", "Noto Serif CJK SC"};
  if (name == QStringLiteral("微软雅黑") || name == QStringLiteral("思源") || name == QStringLiteral("黑体")) return sans;
  return serif;  // the Song, Fangsong, Kai and Weibei faces: the closest installed are serif
}

// Nothing here suspends, so with QCoro's eager start all steps have run when the call returns.
QCoro::Task<> ConfigStore::init() {
  onInitLocale();
  initFileStorage();
  initFont();
  initTheme();
  getPlatform();
  isFirstOpen = !StorageService::to().hasKey(kFirstOpenKey);
  co_return;
}

// Only the language code is compared: "en" selects en/US, while an empty or unsupported code such
// as "fr" leaves the zh/Hans default.
void ConfigStore::onInitLocale() {
  const QString code = StorageService::to().getString(kLanguageKey);
  if (code.isEmpty()) return;
  for (const AppLocale& l : supportedLocales) {
    if (l.languageCode == code) {
      locale = l;
      return;
    }
  }
}

void ConfigStore::initFileStorage() {
  try {
    documentsPath = documentsFolder_();
    const QString tableFiles = QDir(documentsPath).filePath(QStringLiteral("Table Files"));
    makeFolder(tableFiles);
    for (const QString& sub : {QStringLiteral("Image"), QStringLiteral("db")}) {
      const QString path = QDir(tableFiles).filePath(sub);
      // Set before the folder is made, so it holds the path even when makeFolder throws; it stays
      // empty only if an earlier step failed.
      if (sub == QStringLiteral("Image")) imagePath = path;
      makeFolder(path);
    }
  } catch (const std::exception& e) {
    log::error(QStringLiteral("获取本地文档目录失败: ") + QString::fromUtf8(e.what()));
  }
}

void ConfigStore::initFont() {
  QList<FontFamily> all;
  for (const QString& name : systemFontNames()) {
    QFont::insertSubstitutions(name, fontSubstitutes(name));
    all.append(FontFamily{name, name, true, std::nullopt});
  }
  // One update appends the whole batch, so observers do not see a half-filled list.
  fonts.update([&](QList<FontFamily>& list) { list.append(all); });
}

void ConfigStore::initTheme() {
  const QString stored = StorageService::to().getString(themeColorKey);
  if (!stored.isEmpty()) themeColor.set(ColorSeed::fromName(stored).value_or(ColorSeed::baseColor));
  // Built from themeColor after the fallback, so the two observables agree even when nothing was
  // stored.
  themeData.set(ThemeData::fromSeed(themeColor().color()));
}

void ConfigStore::switchThemeColor(ColorSeed seed) {
  themeColor.set(seed);
  // Stores the name that initTheme turns back into a seed through ColorSeed::fromName at the next
  // start.
  StorageService::to().setString(themeColorKey, seed.name());
  themeData.set(ThemeData::fromSeed(seed.color()));
}

void ConfigStore::getPlatform() {
  packageInfo = PackageInfo{QStringLiteral(NORVANE_VERSION), QString::number(NORVANE_BUILD_NUMBER)};
}

FontFamily ConfigStore::fontFamilyFallback() const {
  for (const FontFamily& f : fonts)
    if (f.value == QStringLiteral("微软雅黑")) return f;
  throw std::logic_error("fonts not initialised");
}

FontFamily ConfigStore::defaultFontFamily() const {
  for (const FontFamily& f : fonts)
    if (f.isSystem) return f;
  throw std::logic_error("fonts not initialised");
}

ConfigStore& ConfigStore::to() { return Registry::instance().find<ConfigStore>(); }
