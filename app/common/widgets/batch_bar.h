#pragma once
// The floating bar of batch actions over the bottom of a grid: shown while listed items are ticked,
// it slides in from out of sight to just above the grid's lower edge, and back out, over 500 ms.
// The template list and the record grid give it their own actions.

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>
#include <functional>

#include "time/scheduler.h"

class QToolButton;

struct BatchAction {
  QString objectName;
  QString toolTip;  // also the accessible name: the buttons show only their icon
  char16_t icon;
  QColor hover;     // background under the pointer; invalid: the default grey
  std::function<void()> run;
  QColor colour = {};  // of the icon; invalid: the default dark grey
};

class BatchBar : public QFrame {
 public:
  static constexpr int kHeight = 50;
  static constexpr int kSlideMs = 500;
  static constexpr int kShownGap = 20;    // lower edge this far above the host's lower edge
  static constexpr int kHiddenGap = -200; // ... or this far below it, out of sight

  // Lies over `host` (its parent, outside any layout), centred, following the host's size.
  BatchBar(QList<BatchAction> actions, QWidget* host);

  // The length of a slide (kSlideMs unless set).
  void setSlideMs(int ms) { slideMs_ = ms; }
  // Slides in (true) or out; a change in the middle of a slide turns from where the bar is.
  void setShown(bool shown);
  bool isShown() const { return target_ == kShownGap; }
  // Where the bar's lower edge is now, above the host's lower edge (negative: below it).
  int gap() const { return gap_; }
  QToolButton* button(const QString& objectName) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void step();
  void place();

  QList<QToolButton*> buttons_;
  int gap_ = kHiddenGap;
  int from_ = kHiddenGap;
  int target_ = kHiddenGap;
  qint64 startMs_ = 0;
  int slideMs_ = kSlideMs;
  Timer frame_;
};
