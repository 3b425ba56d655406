#include "utils/recording_overlay.h"

void RecordingLoading::applyStyle(const LoadingStyle& style) {
  style_ = style;
  calls_.append({Op::applyStyle, {}});
}

void RecordingLoading::present(Op op, const QString& text, bool timed) {
  calls_.append({op, text});
  current_ = Call{op, text};
  timer_.cancel();
  if (timed) timer_.start(style_ ? style_->displayTimeMs : LoadingStyle{}.displayTimeMs, [this] { current_.reset(); });
}

void RecordingLoading::show(const QString& status) { present(Op::show, status, false); }
void RecordingLoading::showSuccess(const QString& text) { present(Op::success, text, true); }
void RecordingLoading::showError(const QString& text) { present(Op::error, text, true); }
void RecordingLoading::showInfo(const QString& text) { present(Op::info, text, true); }
void RecordingLoading::toast(const QString& text) { present(Op::toast, text, true); }

void RecordingLoading::dismiss() {
  calls_.append({Op::dismiss, {}});
  timer_.cancel();
  current_.reset();
}

void RecordingLoading::dismissBusy() {
  calls_.append({Op::dismissBusy, {}});
  if (current_ && current_->op == Op::show) current_.reset();
}
