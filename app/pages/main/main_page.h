#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "entities/chart_data.h"

class QChart;
class QListWidget;
class QChartView;
class QLabel;
class QPieSeries;
class QStackedBarSeries;

// One of the dashboard's four count tiles: icon, title and arrow, the count with "个"; a press opens
// its tab.
class CountTile : public QAbstractButton {
 public:
  CountTile(const QString& title, char16_t icon, QRgb tint, int tab, QWidget* parent = nullptr);

  void setCount(qsizetype count);
  qsizetype count() const { return count_; }
  int tab() const { return tab_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  char16_t icon_;
  QRgb tint_;
  int tab_;
  qsizetype count_ = 0;
};

// The first tab: a welcome line, the four count tiles and the two charts over the attempt logs (the
// share of each status, and the attempts of the last seven days). It only reads. The charts and the
// first three counts are taken when the tab is shown; the task count follows its box live.
class MainPage : public QWidget {
 public:
  explicit MainPage(QWidget* parent = nullptr);

  CountTile* tile(int i) const { return tiles_.value(i); }
  const QList<ChartData>& statusPoints() const { return statusPoints_; }
  const QList<ChartData>& weekPoints() const { return weekPoints_; }
  QChart* statusChart() const;
  QChart* weekChart() const;
  QListWidget* statusLegend() const { return legend_; }
  // Takes the counts and the charts anew, as a new dashboard would.
  void reload();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void buildStatusChart();
  void buildWeekChart();
  void placeWeekLabels();
  void layoutRows();

  QList<CountTile*> tiles_;
  QWidget* tileRow_ = nullptr;
  QWidget* chartRow_ = nullptr;
  QWidget* statusCard_ = nullptr;
  QListWidget* legend_ = nullptr;
  QChartView* statusView_ = nullptr;
  QChartView* weekView_ = nullptr;
  QStackedBarSeries* weekSeries_ = nullptr;
  QList<class QGraphicsSimpleTextItem*> weekLabels_;
  QList<ChartData> statusPoints_;
  QList<ChartData> weekPoints_;
  bool shownOnce_ = false;
};
