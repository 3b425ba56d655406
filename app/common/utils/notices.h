#pragma once

#include <QRgb>
#include <QString>
#include <memory>
#include <optional>

// A transient notice bar with a title ("提示", "校验失败", a device id) and a text; closes by itself.
struct Notice {
  enum class Position { top, bottom };
  // Backgrounds taken from the current theme.
  enum class Tone { plain, primaryContainer, errorContainer };
  // A glyph before the title.
  enum class Icon { none, info, error };

  QString title;
  QString message;
  Position position = Position::bottom;
  qint64 durationMs = 2000;
  int maxWidth = 400;
  std::optional<QRgb> background;  // a fixed colour, before the tone
  Tone tone = Tone::plain;
  Icon icon = Icon::none;

  bool operator==(const Notice&) const = default;
};

// A dialog with a centred title, scrollable content and one closing button.
struct MessageDialog {
  QString title;
  QString content;
  QString button = QStringLiteral("确定");

  bool operator==(const MessageDialog&) const = default;
};

// Implemented by the shell (notice bar, root-navigator dialogs); tests use RecordingNotices.
class NoticePresenter {
 public:
  virtual ~NoticePresenter() = default;
  virtual void notice(const Notice& n) = 0;
  // Opens the dialog and returns at once.
  virtual void message(const MessageDialog& d) = 0;
};

// The facade back ends call. Without an installed presenter the calls do nothing.
class Notices {
 public:
  static void install(std::shared_ptr<NoticePresenter> presenter);
  static NoticePresenter* presenter();

  static void notice(const Notice& n);
  static void notice(const QString& title, const QString& message);
  static void message(const MessageDialog& d);
};
