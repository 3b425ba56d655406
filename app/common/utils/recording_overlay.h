#pragma once

#include <QList>
#include <optional>

#include "time/scheduler.h"
#include "utils/loading.h"
#include "utils/notices.h"

// Stand-ins for the shell's overlay and notice bar: they record every call and keep what would be
// showing, closing timed messages after the style's display time on the scheduler.
class RecordingLoading : public LoadingOverlay {
 public:
  enum class Op { applyStyle, show, success, error, info, toast, dismiss, dismissBusy };
  struct Call {
    Op op;
    QString text;
    bool operator==(const Call&) const = default;
  };

  explicit RecordingLoading(Scheduler& scheduler = Scheduler::instance()) : timer_(scheduler) {}

  void applyStyle(const LoadingStyle& style) override;
  void show(const QString& status) override;
  void showSuccess(const QString& text) override;
  void showError(const QString& text) override;
  void showInfo(const QString& text) override;
  void toast(const QString& text) override;
  void dismiss() override;
  void dismissBusy() override;

  const QList<Call>& calls() const { return calls_; }
  // What shows now (op show, success, error, info or toast), if anything.
  std::optional<Call> current() const { return current_; }
  std::optional<LoadingStyle> style() const { return style_; }
  void clear() { calls_.clear(); }

 private:
  void present(Op op, const QString& text, bool timed);

  Timer timer_;
  QList<Call> calls_;
  std::optional<Call> current_;
  std::optional<LoadingStyle> style_;
};

class RecordingNotices : public NoticePresenter {
 public:
  void notice(const Notice& n) override { notices_.append(n); }
  void message(const MessageDialog& d) override { messages_.append(d); }

  const QList<Notice>& notices() const { return notices_; }
  const QList<MessageDialog>& messages() const { return messages_; }
  void clear() {
    notices_.clear();
    messages_.clear();
  }

 private:
  QList<Notice> notices_;
  QList<MessageDialog> messages_;
};
