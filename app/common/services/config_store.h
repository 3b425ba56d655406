#pragma once

#include <QString>
#include <QList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/font_family.h"
#include "reactive/observable.h"
#include "values/color_seed.h"
#include "values/theme_data.h"

struct AppLocale {
  QString languageCode;
  QString countryCode;
  bool operator==(const AppLocale&) const = default;
};

struct PackageInfo {
  QString version;      // "1.0.1"
  QString buildNumber;  // a text holding an integer, "2"
  bool operator==(const PackageInfo&) const = default;
};

// Program-wide configuration: folders under Documents, version, first run, locale, fonts, theme.
class ConfigStore {
 public:
  using DocumentsFolder = std::function<QString()>;

  // `documentsFolder` asks the platform by default; it may throw.
  explicit ConfigStore(DocumentsFolder documentsFolder = platformDocumentsFolder);

  // Locale, folders, fonts, theme, package information, then the first-run flag (needs StorageService).
  QCoro::Task<> init();

  void switchThemeColor(ColorSeed seed);
  // The "微软雅黑" entry / the first system font (both are that entry).
  FontFamily fontFamilyFallback() const;
  FontFamily defaultFontFamily() const;

  QString documentsPath;
  std::optional<QString> imagePath;
  std::optional<PackageInfo> packageInfo;
  bool isFirstOpen = false;
  AppLocale locale{QStringLiteral("zh"), QStringLiteral("Hans")};
  QList<AppLocale> supportedLocales{{QStringLiteral("zh"), QStringLiteral("Hans")},
                                    {QStringLiteral("en"), QStringLiteral("US")}};
  ObservableList<FontFamily> fonts;
  const QString themeColorKey = QStringLiteral("colorSelected_storage");
  // Changes only through switchThemeColor; the shell applies it to the running application.
  Observable<ThemeData> themeData;
  Observable<ColorSeed> themeColor{ColorSeed::baseColor};

  static ConfigStore& to();

  static QString platformDocumentsFolder();
  // The twelve system fonts, in order.
  static QStringList systemFontNames();
  // Installed fonts that draw each system font name (Chinese names have no font of that name here).
  static QStringList fontSubstitutes(const QString& name);

 private:
  void onInitLocale();
  void initFileStorage();
  void initFont();
  void initTheme();
  void getPlatform();

  DocumentsFolder documentsFolder_;
};
