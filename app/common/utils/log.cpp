/*
 * Joins the present parts of an event into one message, frames it as a box and hands it to a
 * replaceable output, stdout by default. The public calls differ only in the logger and level they
 * pass to write, and joining happens before write, so parts are turned into text even when nothing
 * is printed.
 */
#include "utils/log.h"

#include <cstdio>
#include <utility>

namespace {

void printToConsole(log::Logger, log::Level, const QString& framed) {
  const QByteArray bytes = framed.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fputc('\n', stdout);
  // Flushed per event, so a line is not left in the buffer if the process dies.
  std::fflush(stdout);
}

log::Output& output() {
  static log::Output out = printToConsole;
  return out;
}

QString levelLabel(log::Level level) {
  switch (level) {
    case log::Level::warning: return QStringLiteral("WARNING");
    case log::Level::error: return QStringLiteral("ERROR");
    case log::Level::info: break;
  }
  return QStringLiteral("INFO");
}

}  // namespace

// Absent parts leave no blank line: "a", null, "b" gives two lines. A present but empty part still
// counts, which is why `first` is tracked instead of testing `out` for emptiness.
QString log::join(std::initializer_list<LogPart> parts) {
  QString out;
  bool first = true;
  for (const LogPart& p : parts) {
    if (!p.isPresent()) continue;
    if (!first) out += u'\n';
    out += p.text();
    first = false;
  }
  return out;
}

// Borders are kLineWidth characters, one corner plus 119 dashes; longer message lines are not
// wrapped. An empty message still gives one bar line, since split returns one empty string.
QString log::frame(Level level, const QString& message) {
  const QString top = u'┌' + QString(kLineWidth - 1, u'─');
  const QString middle = u'├' + QString(kLineWidth - 1, u'┄');
  const QString bottom = u'└' + QString(kLineWidth - 1, u'─');
  QString out = top + u'\n' + QStringLiteral("│ ") + levelLabel(level) + u'\n' + middle + u'\n';
  for (const QString& line : message.split(u'\n')) out += QStringLiteral("│ ") + line + u'\n';
  return out + bottom;
}

log::Output log::setOutput(Output out) { return std::exchange(output(), std::move(out)); }

void log::write(Logger logger, Level level, const QString& message) {
#ifdef NORVANE_RELEASE_BUILD
  (void)logger;
  (void)level;
  (void)message;
#else
  // Logging never fails visibly.
  try {
    // An empty function set through setOutput silences logging.
    if (output()) output()(logger, level, frame(level, message));
  } catch (...) {
  }
#endif
}

void log::info(const LogPart& m) { write(Logger::main, Level::info, join({m})); }
void log::warn(const LogPart& m) { write(Logger::main, Level::warning, join({m})); }
void log::error(const LogPart& m, const LogPart& b, const LogPart& c) { write(Logger::main, Level::error, join({m, b, c})); }
// Success has no level of its own: the box says INFO, and only the logger argument tells it apart.
void log::success(const LogPart& m) { write(Logger::success, Level::info, join({m})); }
void log::smInfo(const LogPart& m, const LogPart& b, const LogPart& c) { write(Logger::small, Level::info, join({m, b, c})); }
void log::smError(const LogPart& m, const LogPart& b) { write(Logger::small, Level::error, join({m, b})); }
void log::smSuccess(const LogPart& m, const LogPart& b) { write(Logger::success, Level::info, join({m, b})); }
