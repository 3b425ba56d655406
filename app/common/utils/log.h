#pragma once

#include <QDebug>
#include <QString>
#include <charconv>
#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// One part of a log line: absent (null) or its text form.
class LogPart {
 public:
  LogPart() = default;
  LogPart(std::nullptr_t) {}
  LogPart(const char* s) : present_(s != nullptr), text_(s ? QString::fromUtf8(s) : QString()) {}
  template <typename T>
    requires(!std::same_as<std::remove_cvref_t<T>, LogPart> && !std::is_pointer_v<std::remove_cvref_t<T>>)
  LogPart(const T& v) {
    if constexpr (requires { v.has_value(); *v; }) {
      if (v.has_value()) *this = LogPart(*v);
    } else {
      present_ = true;
      text_ = textOf(v);
    }
  }

  bool isPresent() const { return present_; }
  const QString& text() const { return text_; }

 private:
  template <typename T>
  static QString textOf(const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::same_as<U, bool>) {
      return v ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_convertible_v<const T&, QString>) {
      return QString(v);
    } else if constexpr (std::same_as<U, std::string> || std::same_as<U, std::string_view>) {
      return QString::fromUtf8(v.data(), qsizetype(v.size()));
    } else if constexpr (std::is_arithmetic_v<U>) {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, v);
      return QString::fromLatin1(buf, r.ptr - buf);
    } else if constexpr (std::derived_from<U, std::exception>) {
      return QString::fromUtf8(v.what());
    } else if constexpr (requires { { v.toString() } -> std::convertible_to<QString>; }) {
      return v.toString();
    } else {
      QString s;
      QDebug(&s).noquote().nospace() << v;
      return s;
    }
  }

  bool present_ = false;
  QString text_;
};

// Developer log lines through three console loggers (main, small, success), each event printed as a
// framed box. Nothing is printed in a release build.
class log {
 public:
  enum class Logger { main, small, success };
  enum class Level { info, warning, error };

  static void info(const LogPart& message);
  static void warn(const LogPart& message);
  static void error(const LogPart& message, const LogPart& second = {}, const LogPart& third = {});
  static void success(const LogPart& message);
  static void smInfo(const LogPart& message, const LogPart& second = {}, const LogPart& third = {});
  static void smError(const LogPart& message, const LogPart& second = {});
  static void smSuccess(const LogPart& message, const LogPart& second = {});

  // The present parts in order, each followed by a line break except the last.
  template <typename... Parts>
    requires(sizeof...(Parts) <= 10)
  static QString getString(const Parts&... parts) {
    return join({LogPart(parts)...});
  }
  static QString join(std::initializer_list<LogPart> parts);

  // The framed box of one event, as printed (without the final line break).
  static QString frame(Level level, const QString& message);

  // Where framed events go (the console by default). Returns the previous output; tests capture lines.
  using Output = std::function<void(Logger, Level, const QString& framed)>;
  static Output setOutput(Output out);

  static constexpr int kLineWidth = 120;

 private:
  static void write(Logger logger, Level level, const QString& message);
};
