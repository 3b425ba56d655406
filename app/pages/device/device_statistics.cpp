/*
 * Turns the refresh logs into the counts and the doughnut of one device and lays them out beside
 * the battery panel. Two plain functions do the counting and know nothing of widgets. The count
 * and chart widgets fetch the list through engineLogs in their constructors, call their function
 * once and keep the result, so a log that arrives later changes nothing in a widget already open.
 */
#include "device_statistics.h"

#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QRegularExpression>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "device_battery_panel.h"
#include "reactive/registry.h"
#include "services/refresh_logs.h"
#include "shell_style.h"
#include "time/scheduler.h"
#include "widgets/accessible.h"

namespace {

// In seconds, multiplied by 1000 where they meet millisecond times. They are 64-bit because the
// month then gives 2,592,000,000, more than a 32-bit int holds.
constexpr qint64 kDay = 86400, kWeek = 604800, kMonth = 2592000;

const QList<RefreshLogPtr>& engineLogs() {
  // Gives the returned reference a list that outlives the call when no log service is registered;
  // the widgets then show zero counts and the no-data ring.
  static const QList<RefreshLogPtr> none;
  auto* engine = Registry::instance().tryFind<RefreshLogsService>();
  return engine ? engine->refreshLogs.items() : none;
}

QLabel* boldText(const QString& text, int px) {
  auto* l = new QLabel(text);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setBold(true);
  l->setFont(f);
  return l;
}

// The doughnut's legend under it: the entries side by side, wrapping; two rows show and the others
// scroll (Qt's own legend cuts the entries' texts off when they do not fit).
class ChartLegend : public QListWidget {
 public:
  ChartLegend() {
    setObjectName("refreshLegend");
    setAccessibleName(QStringLiteral("刷新情况图例"));
    Accessible::nameScrollBars(this, QStringLiteral("刷新情况图例"));
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSpacing(3);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIconSize(QSize(10, 10));
    setStyleSheet("QListWidget { background: white; font-size: 12px; }");
    setFixedHeight(30);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QListWidget::resizeEvent(e);
    fitRows();
  }

 private:
  // Repeats the view's wrapping by hand to learn how many rows the entries need. Setting margins
  // or height can bring another resize event, but the sums use only the widget's own width and the
  // entries' sizes, so the next pass finds the same values and it settles.
  void fitRows() {
    if (count() == 0) return;
    const int avail = std::max(1, width() - 40);
    int rows = 1, x = 0, oneRow = 0;
    for (int i = 0; i < count(); ++i) {
      const int w = sizeHintForIndex(model()->index(i, 0)).width() + 2 * spacing();
      // At width 340, 300 px are left between margins of 20. Four entries of 90 reach 270 after
      // the third, and the fourth would make 360, so it opens row two. Testing x > 0 keeps an
      // entry wider than the line from counting an empty row before it.
      if (x > 0 && x + w > avail) ++rows, x = 0;
      x += w;
      oneRow += w;
    }
    // One row is centred under the doughnut.
    const int left = rows == 1 ? std::max(20, (width() - oneRow) / 2) : 20;
    setViewportMargins(left, 0, 20, 0);
    setFixedHeight(std::min(rows, 2) * (sizeHintForRow(0) + 2 * spacing()) + 6);
  }
};

QString shareText(double y) { return QString::number(y, 'f', 2).remove(QRegularExpression("\\.?0+$")); }

}  // namespace

RefreshCounts countRefreshes(const QList<RefreshLogPtr>& logs, const QString& deviceId, const std::function<qint64()>& now) {
  RefreshCounts c;
  for (const RefreshLogPtr& l : logs) {
    const RefreshLog& v = l->value();
    if (v.deviceId != deviceId) continue;
    ++c.total;
    // The windows nest: a log from two hours ago adds one to day, week and month, one from ten
    // days ago only to the month.
    if (v.createTime > now() - kDay * 1000) ++c.day;
    if (v.createTime > now() - kWeek * 1000) ++c.week;
    if (v.createTime > now() - kMonth * 1000) ++c.month;
  }
  return c;
}

QList<ChartData> refreshChartData(const QList<RefreshLogPtr>& logs, const QString& deviceId) {
  int counts[RefreshStatus::count] = {};
  int total = 0;
  for (const RefreshLogPtr& l : logs) {
    const RefreshLog& v = l->value();
    if (v.deviceId != deviceId) continue;
    // The status value is the array index, so the values must lie between 0 and count - 1.
    ++counts[int(RefreshStatus::Value(v.status))];
    ++total;
  }
  QList<ChartData> out;
  for (RefreshStatus s : RefreshStatus::values()) {
    const int n = counts[int(RefreshStatus::Value(s))];
    // The cast comes first because int division would cut a share below one to 0. With 8 logs
    // split 6 and 2 the points are 75 and 25. A count above 0 means the total is above 0 too, so
    // this never divides by zero.
    if (n > 0) out.append(ChartData{s.label(), double(n) / total * 100, std::nullopt});
  }
  if (out.isEmpty()) out.append(ChartData{QStringLiteral("暂无数据"), 100, std::nullopt});
  return out;
}

// ---------------------------------------------------------------------------------------- counts

RefreshCount::RefreshCount(const BleDevicePtr& device, QWidget* parent) : QWidget(parent) {
  setObjectName("refreshCount");
  counts_ = countRefreshes(engineLogs(), device->value().deviceId(), [] { return Scheduler::instance().nowMs(); });
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(10);
  l->addWidget(new QLabel(QStringLiteral("刷新次数")));
  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("共计：")));
  auto* totalRow = new QHBoxLayout;
  totalRow->addStretch(1);
  auto* total = boldText(QString::number(counts_.total), 40);
  total->setObjectName("totalCount");
  totalRow->addWidget(total, 0, Qt::AlignBottom);
  totalRow->addWidget(boldText(QStringLiteral("次"), 16), 0, Qt::AlignBottom);
  totalRow->addStretch(1);
  left->addStretch(1);
  left->addLayout(totalRow);
  left->addStretch(1);
  row->addLayout(left, 3);
  auto* right = new QVBoxLayout;
  right->setSpacing(5);
  right->addStretch(1);
  auto line = [&](const char* name, const QString& label, int n) {
    auto* t = new QLabel(label + QString::number(n) + QStringLiteral("次"));
    t->setObjectName(name);
    right->addWidget(t);
  };
  line("dayCount", QStringLiteral("今日："), counts_.day);
  line("weekCount", QStringLiteral("本周："), counts_.week);
  line("monthCount", QStringLiteral("本月："), counts_.month);
  row->addLayout(right, 2);
  l->addLayout(row, 1);
}

// ---------------------------------------------------------------------------------------- chart

PieDataLabels::PieDataLabels(const BleDevicePtr& device, QWidget* parent) : QWidget(parent) {
  setObjectName("refreshChart");
  points_ = refreshChartData(engineLogs(), device->value().deviceId());
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("刷新情况统计"));
  QFont tf = chart->titleFont();
  tf.setPixelSize(16);
  tf.setBold(true);
  chart->setTitleFont(tf);
  chart->setMargins(QMargins(10, 10, 10, 10));
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::SeriesAnimations);
  chart->setAnimationDuration(1500);
  series_ = new QPieSeries;
  series_->setHoleSize(0.5);
  series_->setPieSize(0.8);
  for (const ChartData& p : points_) {
    QPieSlice* slice = series_->append(p.x, p.y);
    slice->setLabel(p.x);
    slice->setLabelVisible(true);
    slice->setLabelPosition(QPieSlice::LabelOutside);
    slice->setLabelArmLengthFactor(0.12);
  }
  connect(series_, &QPieSeries::hovered, this, [](QPieSlice* slice, bool state) {
    if (state)
      QToolTip::showText(QCursor::pos(), slice->label() + QStringLiteral(" : ") + shareText(slice->value()) + u'%');
    else
      QToolTip::hideText();
  });
  // The chart takes ownership of the series here and its theme colours the slices. The legend's
  // swatches read those colours, so they must be made after this call.
  chart->addSeries(series_);
  chart->legend()->setVisible(false);
  legend_ = new ChartLegend;
  for (QPieSlice* slice : series_->slices()) {
    QPixmap swatch(10, 10);
    swatch.fill(slice->color());
    auto* item = new QListWidgetItem(QIcon(swatch), slice->label(), legend_);
    item->setToolTip(slice->label() + QStringLiteral(" : ") + shareText(slice->value()) + u'%');
    item->setFlags(Qt::ItemIsEnabled);
  }
  view_ = new QChartView(chart);
  view_->setObjectName("chartView");
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setAccessibleName(QStringLiteral("刷新情况统计"));
  // The drawing stays out of the tab order; the keyboard reaches the same entries through the
  // legend, which does take focus.
  view_->setFocusPolicy(Qt::NoFocus);
  view_->setMinimumHeight(220);
  l->addWidget(view_, 1);
  l->addWidget(legend_);
}

// ---------------------------------------------------------------------------------------- statistics

DeviceRefreshStatistics::DeviceRefreshStatistics(const BleDevicePtr& device, QWidget* parent) : QWidget(parent) {
  setObjectName("deviceStatistics");
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(12);
  l->addWidget(boldText(QStringLiteral("刷新信息"), 18));
  auto* cards = new QHBoxLayout;
  cards->setSpacing(20);
  auto* countCard = new QFrame;
  countCard->setObjectName("countCard");
  // The colour is read inside the callback, so each run uses the theme of that moment. name()
  // yields #rrggbb without alpha, and the #countCard selector keeps the background off the widgets
  // inside.
  style::followTheme(countCard, [countCard] {
    countCard->setStyleSheet(QStringLiteral("#countCard { background: %1; border-radius: 12px; }")
                                 .arg(QColor::fromRgba(shell::theme().colorScheme.secondaryContainer).name()));
  });
  auto* cl = new QVBoxLayout(countCard);
  cl->setContentsMargins(20, 20, 20, 20);
  count_ = new RefreshCount(device);
  cl->addWidget(count_);
  auto* batteryCard = new QFrame;
  batteryCard->setObjectName("batteryCard");
  batteryCard->setStyleSheet("#batteryCard { background: white; border: 1px solid #e3e3e3; border-radius: 12px; }");
  auto* bl = new QVBoxLayout(batteryCard);
  bl->setContentsMargins(20, 20, 20, 20);
  battery_ = new DeviceBatteryPanel(device);
  bl->addWidget(battery_);
  cards->addWidget(countCard, 1);
  cards->addWidget(batteryCard, 1);
  l->addLayout(cards);
  chart_ = new PieDataLabels(device);
  l->addWidget(chart_, 1);
}
