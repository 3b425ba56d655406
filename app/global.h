#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

// The start-up sequence: everything before the root page is shown, in a fixed order. Each step
// completes before the next starts; a failure ends the sequence with that error.
class Global {
 public:
  // Where the run keeps its data; empty fields mean the platform's own places (tests set them).
  struct Options {
    QString preferencesFile;                  // the StorageService's file
    std::function<QString()> documentsFolder;  // ConfigStore's documents folder and the boxes' parent
  };

  // Command-line arguments handed over by the runner (the application does not read them).
  static QStringList arguments;

  static QCoro::Task<> init(Options options = {});

  // Steps of init, in their order.
  static QCoro::Task<> initSystemTray();
  static QCoro::Task<> windowsConfig();
  static QCoro::Task<> initServices(Options options);
  static QCoro::Task<> initServicesData();
  static void initTimeAgo();

  // Names of the steps and services done so far in this run, in order (for the start-up log and tests).
  static const QStringList& completedSteps();

 private:
  static void done(const QString& step);
};
