/*
 * Runs card_bin as a child process and reads back what it leaves: exit code, error output and
 * files.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built card_bin (CARD_BIN_PATH) as a whole process.
struct ToolRun {
  int code;
  QString err;
};

inline ToolRun cardBin(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(CARD_BIN_PATH), args);
  // A process that failed to start also ends here, as code -1.
  if (!p.waitForFinished(60000)) return {-1, "did not finish"};
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
