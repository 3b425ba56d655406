#pragma once
// "/device/search": scans for devices, shows the discovered ones as a grid of cards or a list, filters
// them, marks those already bound and opens the bind dialog for the others. It holds the shared scan
// while it is open and lets it go when it closes.

#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "discovered_views.h"
#include "reactive/signal.h"
#include "time/scheduler.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;
class CrossFade;
class LottieView;

// The route's page controller; nothing looks it up.
struct SearchDeviceLogic {};

// The scanning banner: the animation and "正在扫描设备..." while scanning, else the tip card; the
// two cross-fade over 600 ms as the scanning flag changes.
class ScanAnimation : public QWidget {
 public:
  explicit ScanAnimation(QWidget* parent = nullptr);
  bool showsScanning() const;
  LottieView* animation() const { return animation_; }

 private:
  void sync();
  CrossFade* fade_;
  LottieView* animation_;
  Subscription scanningSub_;
};

// The icon button that morphs between a list symbol and a grid symbol.
class ViewToggleButton : public QToolButton {
 public:
  explicit ViewToggleButton(QWidget* parent = nullptr);
  // 0: the list symbol (the page shows the grid); 1: the grid symbol.
  void animateTo(double progress);
  double progress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double progress_ = 0;
  QVariantAnimation* animation_;
};

class SearchDevicePage : public QWidget {
 public:
  explicit SearchDevicePage(QWidget* parent = nullptr);
  ~SearchDevicePage() override;

  bool isGrid() const { return grid_; }
  void toggleView();
  // Opens the bind dialog for a discovered device.
  void openBind(const DiscoveredPtr& device);

  QPushButton* scanButton() const { return scanButton_; }
  QLineEdit* filterField() const { return filter_; }
  ViewToggleButton* viewToggle() const { return toggle_; }
  DiscoveredModel* model() const { return model_; }
  DiscoveredView* gridView() const { return gridView_; }
  DiscoveredView* listView() const { return listView_; }
  CrossFade* views() const { return views_; }
  ScanAnimation* banner() const { return banner_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void syncScanButton();
  void scheduleRefresh();

  bool grid_ = true;
  bool started_ = false;
  DiscoveredModel* model_;
  QPushButton* scanButton_;
  QLineEdit* filter_;
  ViewToggleButton* toggle_;
  CrossFade* views_;
  DiscoveredView* gridView_;
  DiscoveredView* listView_;
  ScanAnimation* banner_;
  Timer refreshTimer_;
  Subscription devicesSub_;
  Subscription boundSub_;
  Subscription stateSub_;
  Subscription scanningSub_;
};
