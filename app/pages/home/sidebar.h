#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "reactive/signal.h"

class QMenu;

// One destination of the rail: icon above its label.
class RailDestination : public QAbstractButton {
 public:
  RailDestination(int index, const QString& title, char16_t icon, char16_t selectedIcon, QWidget* parent = nullptr);
  void setSelected(bool s);
  bool isSelected() const { return selected_; }
  QSize sizeHint() const override { return {100, 64}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int index_;
  char16_t icon_, selectedIcon_;
  bool selected_ = false;
};

// The navigation rail: one destination per menu entry, then the theme-colour and settings buttons.
class Sidebar : public QWidget {
 public:
  explicit Sidebar(QWidget* parent = nullptr);
  ~Sidebar() override;

  // The theme-colour menu as it would open now (one action per seed colour).
  QMenu* buildThemeMenu();
  QAbstractButton* themeButton() const { return theme_; }
  QAbstractButton* settingsButton() const { return settings_; }
  QList<RailDestination*> destinations() const { return destinations_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void sync();

  QList<RailDestination*> destinations_;
  QAbstractButton* theme_;
  QAbstractButton* settings_;
  Subscription indexSub_, themeSub_;
};

// The tab index and the pager follow a chosen destination at once, without animation.
void selectTab(int index);
