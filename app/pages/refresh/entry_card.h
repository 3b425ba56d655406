#pragma once
// The card of one entry on the task detail page: the template tile (or the way to choose one), a
// 40-pixel strip that shows the device or, switched, the live progress of the entry's latest attempt,
// and a row of actions with the entry's tick. Cards are made for the entries in view and bound to
// another entry as the grid scrolls.

#include <QColor>
#include <QWidget>
#include <functional>

#include "entities/refresh.h"
#include "reactive/signal.h"
#include "time/scheduler.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class Template;
class TemplateItem;

// The engine's list of logs, heard once per turn however many logs a batch inserts: a card then looks
// its entry's log up again (the engine gives an entry a new log id without telling anyone, and the
// log page removes logs).
class LogListWatch {
 public:
  LogListWatch();
  LogListWatch(const LogListWatch&) = delete;
  LogListWatch& operator=(const LogListWatch&) = delete;
  Signal<> changed;

 private:
  Subscription list_;
  Timer turn_;
};

struct EntryCardActions {
  std::function<void(RefreshContentPtr)> selectTemplate;
  std::function<void(RefreshContentPtr)> selectInfo;
  std::function<void(RefreshContentPtr)> edit;
};

// The strip under the template: device name and id; or "无刷新记录"; or the attempt's bar, percentage
// and status line. The swap button turns the entry's progress view on and off.
class ProgressStrip : public QWidget {
 public:
  enum class Face { device, noLog, progress };

  ProgressStrip(LogListWatch* logs, QWidget* parent = nullptr);
  void bind(const RefreshContentPtr& entry);

  Face face() const { return face_; }
  const RefreshLogPtr& log() const { return log_; }
  QLabel* nameLabel() const { return name_; }
  QLabel* idLabel() const { return id_; }
  QLabel* statusLabel() const { return status_; }
  QLabel* percentLabel() const { return percent_; }
  QToolButton* swapButton() const { return swap_; }
  // The bar's value (0..1) and colour.
  double barValue() const;
  QColor barColour() const;

 private:
  void resolveLog();
  void sync();

  LogListWatch* logs_;
  RefreshContentPtr entry_;
  RefreshLogPtr log_;
  Face face_ = Face::device;
  QStackedWidget* stack_;
  QLabel* name_;
  QLabel* id_;
  QLabel* noLog_;
  QWidget* bar_;
  QLabel* percent_;
  QLabel* status_;
  QColor statusColour_;
  QToolButton* swap_;
  Subscription flag_;
  Subscription device_;
  Subscription logSub_;
};

class EntryCard : public QWidget {
 public:
  EntryCard(LogListWatch* logs, EntryCardActions actions, QWidget* parent = nullptr);

  // Shows `entry` (the same entry again: follows a replaced template or device).
  void bind(const RefreshContentPtr& entry);
  const RefreshContentPtr& entry() const { return entry_; }

  TemplateItem* templateItem() const { return item_; }
  QPushButton* chooseTemplateButton() const { return chooseEmpty_; }
  ProgressStrip* strip() const { return strip_; }
  QToolButton* templateButton() const { return template_; }
  QToolButton* infoButton() const { return info_; }
  QToolButton* editButton() const { return edit_; }
  QCheckBox* tick() const { return tick_; }
  // The focusable controls in their reading order.
  QList<QWidget*> focusOrder() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void syncTemplate();
  void syncTick();

  EntryCardActions actions_;
  RefreshContentPtr entry_;
  std::shared_ptr<Template> shownTemplate_;
  QStackedWidget* top_;
  QWidget* empty_;
  QPushButton* chooseEmpty_;
  TemplateItem* item_ = nullptr;
  ProgressStrip* strip_;
  QToolButton* template_;
  QToolButton* info_;
  QToolButton* edit_;
  QCheckBox* tick_;
  Subscription checked_;
};
