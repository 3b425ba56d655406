#pragma once
// Shows one of its pages; a switch fades the old picture out over the new page.

#include <QStackedWidget>

class QVariantAnimation;

class CrossFade : public QStackedWidget {
 public:
  CrossFade(int durationMs, QWidget* parent = nullptr);
  ~CrossFade() override;
  // Shows page `index`, cross-fading when the widget is visible.
  void showPage(int index);
  int duration() const { return duration_; }
  // The fading picture while a fade runs, else null.
  QWidget* fadingPicture() const { return picture_; }

 private:
  int duration_;
  QWidget* picture_ = nullptr;
  QVariantAnimation* animation_ = nullptr;
};
