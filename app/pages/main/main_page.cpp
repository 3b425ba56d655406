#include "main_page.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollArea>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

#include "app_pages.h"
#include "dashboard_stats.h"
#include "enums/refresh_status.h"
#include "reactive/registry.h"
#include "services/ble_device_service.h"
#include "services/info_service.h"
#include "services/refresh_logs.h"
#include "services/template_service.h"
#include "widgets/style.h"
#include "store/box_store.h"
#include "time/scheduler.h"
#include "utils/log.h"

namespace {

constexpr int kGap = 20;

// The length of a service's list; 0 while the service is not registered.
template <typename S, typename List>
qsizetype sizeOf(List S::*list) {
  auto* s = Registry::instance().tryFind<S>();
  return s ? (s->*list).size() : 0;
}

qsizetype storedTasks() {
  try {
    return BoxStore::refreshBox().length();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("dashboard: "), e);
    return 0;
  }
}

QList<RefreshLogPtr> currentLogs() {
  auto* engine = Registry::instance().tryFind<RefreshLogsService>();
  return engine ? engine->refreshLogs.items() : QList<RefreshLogPtr>();
}

// A rounded white card around a chart.
QWidget* card(QWidget* content) {
  auto* c = new QWidget;
  c->setObjectName("chartCard");
  c->setAttribute(Qt::WA_StyledBackground);
  c->setStyleSheet("#chartCard { background: white; border: 1px solid #e3e3e3; border-radius: 12px; }");
  auto* l = new QVBoxLayout(c);
  l->setContentsMargins(8, 8, 8, 8);
  l->addWidget(content);
  return c;
}

QChartView* chartView(QChart* chart, const char* name, const QString& title) {
  chart->setTitle(title);
  QFont tf = chart->titleFont();
  tf.setPixelSize(16);
  tf.setBold(true);
  chart->setTitleFont(tf);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundVisible(false);
  auto* view = new QChartView(chart);
  view->setBackgroundBrush(Qt::white);
  view->setStyleSheet("background: transparent;");
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setFrameShape(QFrame::NoFrame);
  view->setAccessibleName(title);
  view->setFocusPolicy(Qt::NoFocus);
  return view;
}

QString numberText(double v) { return QString::number(v); }

constexpr double kMinLabelledShare = 4;

// Each status keeps one colour wherever it shows: a distinct hue per status, green for success.
QColor sliceColour(const QString& label) {
  static constexpr QRgb kColours[RefreshStatus::count] = {
      0xFF3F51B5, 0xFFB71C1C, 0xFF90CAF9, 0xFFE91E63, 0xFF81C784, 0xFF009688, 0xFFFF5722, 0xFF1976D2,
      0xFF9C27B0, 0xFF00BCD4, 0xFF2196F3, 0xFFF44336, 0xFFFFA000, 0xFF795548, 0xFF4CD964};
  for (RefreshStatus s : RefreshStatus::values())
    if (s.label() == label) return QColor::fromRgba(kColours[int(s)]);
  return QColor(0xBD, 0xBD, 0xBD);  // "暂无数据"
}

}  // namespace

// ---------------------------------------------------------------------------------------- tile

CountTile::CountTile(const QString& title, char16_t icon, QRgb tint, int tab, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), tint_(tint), tab_(tab) {
  setText(title);
  setAccessibleName(title);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 80);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(this, &QAbstractButton::clicked, this, [this] { AppPages::to().currentIndex.set(tab_); });
}

void CountTile::setCount(qsizetype count) {
  count_ = count;
  setAccessibleDescription(QStringLiteral("%1 个").arg(count));
  update();
}

void CountTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor base = QColor::fromRgba(tint_);
  // Two light tones of the tile's hue, corner to corner.
  QLinearGradient tint(box.topLeft(), box.bottomRight());
  QColor a = base, b = base;
  a.setAlphaF(0.10);
  b.setAlphaF(0.28);
  tint.setColorAt(0, a);
  tint.setColorAt(1, b);
  p.setPen(QPen(hasFocus() ? base : QColor(0xE0, 0xE0, 0xE0), hasFocus() ? 2 : 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(box, 10, 10);
  p.setBrush(tint);
  p.drawRoundedRect(box, 10, 10);
  if (underMouse() || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, isDown() ? 20 : 10));
    p.drawRoundedRect(box, 10, 10);
  }

  const int pad = 16;
  const QColor ink(0x1F, 0x1F, 0x1F);
  p.drawPixmap(pad, pad, style::iconPixmap(icon_, 22, base));
  QFont tf = font();
  tf.setPixelSize(16);
  tf.setBold(true);
  p.setFont(tf);
  p.setPen(ink);
  p.drawText(QRect(pad + 30, pad - 2, width() - 2 * pad - 60, 26), Qt::AlignLeft | Qt::AlignVCenter, text());
  p.drawPixmap(width() - pad - 22, pad, style::iconPixmap(icons::chevronRight, 22, QColor(0x75, 0x75, 0x75)));

  QFont nf = font();
  nf.setPixelSize(std::clamp(height() / 3, 20, 44));
  nf.setBold(true);
  QFont uf = font();
  uf.setPixelSize(14);
  const QString number = QString::number(count_);
  const QFontMetrics nm(nf), um(uf);
  const int w = nm.horizontalAdvance(number) + 4 + um.horizontalAdvance(QStringLiteral("个"));
  const int baseline = (height() + pad + 26) / 2 + nm.ascent() / 2 - 4;
  const int x = (width() - w) / 2;
  p.setFont(nf);
  p.setPen(ink);
  p.drawText(x, baseline, number);
  p.setFont(uf);
  p.setPen(QColor(0x61, 0x61, 0x61));
  p.drawText(x + nm.horizontalAdvance(number) + 4, baseline, QStringLiteral("个"));
}

// ---------------------------------------------------------------------------------------- page

MainPage::MainPage(QWidget* parent) : QWidget(parent) {
  setObjectName("mainPage");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("mainScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the tiles and the legend, not the bare column
  outer->addWidget(scroll);
  auto* body = new QWidget;
  body->setObjectName("mainBody");
  scroll->setWidget(body);
  auto* l = new QVBoxLayout(body);
  l->setContentsMargins(kGap, kGap, kGap, kGap);
  l->setSpacing(0);

  auto* welcome = new QLabel(QStringLiteral("欢迎使用，Velmora"));
  welcome->setObjectName("welcome");
  welcome->setAlignment(Qt::AlignCenter);
  QFont wf = welcome->font();
  wf.setPixelSize(24);
  wf.setBold(true);
  welcome->setFont(wf);
  l->addWidget(welcome);
  l->addSpacing(kGap);

  tileRow_ = new QWidget;
  auto* tl = new QHBoxLayout(tileRow_);
  tl->setContentsMargins(0, 0, 0, 0);
  tl->setSpacing(kGap);
  struct Tile {
    const char* title;
    char16_t icon;
    QRgb tint;
    int tab;
  };
  const Tile tiles[] = {{"我的设备", icons::devices, 0xFF2196F3, 1},
                        {"模板", icons::palette, 0xFF4CAF50, 2},
                        {"信息", icons::message, 0xFFFF9800, 3},
                        {"任务", icons::task, 0xFF9C27B0, 4}};
  int i = 0;
  for (const Tile& s : tiles) {
    auto* t = new CountTile(QString::fromUtf8(s.title), s.icon, s.tint, s.tab);
    t->setObjectName(QStringLiteral("tile%1").arg(i++));
    tiles_ << t;
    tl->addWidget(t, 1);
  }
  l->addWidget(tileRow_);
  l->addSpacing(30);

  chartRow_ = new QWidget;
  auto* cl = new QHBoxLayout(chartRow_);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(kGap);
  statusView_ = chartView(new QChart, "statusChart", QStringLiteral("刷新情况统计"));
  weekView_ = chartView(new QChart, "weekChart", QStringLiteral("近一周刷新次数统计"));
  // The doughnut's legend scrolls when its entries overflow the card (Qt's own legend cannot).
  legend_ = new QListWidget;
  legend_->setObjectName("statusLegend");
  legend_->setAccessibleName(QStringLiteral("刷新情况图例"));
  legend_->setFocusPolicy(Qt::StrongFocus);
  legend_->setSelectionMode(QAbstractItemView::NoSelection);
  legend_->setFrameShape(QFrame::NoFrame);
  legend_->setFixedWidth(150);
  legend_->setIconSize(QSize(10, 10));
  legend_->setStyleSheet("QListWidget { background: transparent; font-size: 12px; } QListWidget::item { padding: 3px 0; }");
  auto* statusBox = new QWidget;
  auto* sl = new QHBoxLayout(statusBox);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->setSpacing(0);
  sl->addWidget(statusView_, 1);
  auto* legendColumn = new QVBoxLayout;
  legendColumn->setContentsMargins(0, 48, 8, 16);  // below the chart's title
  legendColumn->addWidget(legend_);
  sl->addLayout(legendColumn);
  statusCard_ = card(statusBox);
  cl->addWidget(statusCard_, 3);
  cl->addWidget(card(weekView_), 2);
  l->addWidget(chartRow_);
  l->addStretch(1);

  connect(weekChart(), &QChart::plotAreaChanged, this, [this] { placeWeekLabels(); });
  // The task count follows its box while the page lives.
  try {
    connect(&BoxStore::refreshBox(), &zelt::Box::changed, this, [this] { tiles_[3]->setCount(storedTasks()); });
  } catch (const std::exception& e) {
    log::error(QStringLiteral("dashboard: "), e);
  }
  reload();
}

QChart* MainPage::statusChart() const { return statusView_->chart(); }
QChart* MainPage::weekChart() const { return weekView_->chart(); }

void MainPage::reload() {
  tiles_[0]->setCount(sizeOf(&BleDeviceService::bleDevices));
  tiles_[1]->setCount(sizeOf(&TemplateService::templates));
  tiles_[2]->setCount(sizeOf(&InfoService::infos));
  tiles_[3]->setCount(storedTasks());
  const QList<RefreshLogPtr> logs = currentLogs();
  statusPoints_ = DashboardStats::statusShares(logs);
  weekPoints_ = DashboardStats::weekCounts(logs, Scheduler::instance().nowMs());
  buildStatusChart();
  buildWeekChart();
}

void MainPage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Coming back to the tab shows the day as it is now, as a newly built dashboard would.
  if (!e->spontaneous() && shownOnce_) reload();
  shownOnce_ = true;
}

void MainPage::buildStatusChart() {
  QChart* chart = statusChart();
  chart->removeAllSeries();
  auto* series = new QPieSeries;
  series->setHoleSize(0.5);
  series->setPieSize(0.8);
  series->setPieStartAngle(0);
  series->setPieEndAngle(360);
  QFont lf = font();
  lf.setPixelSize(12);
  for (const ChartData& d : statusPoints_) {
    QPieSlice* slice = series->append(d.x, d.y);
    slice->setColor(sliceColour(d.x));
    slice->setBorderColor(Qt::white);
    slice->setLabelFont(lf);
    // Labels cannot avoid each other here: thin slices are named by the legend and the tooltip only.
    slice->setLabelVisible(d.y >= kMinLabelledShare || statusPoints_.size() == 1);
    slice->setLabelPosition(QPieSlice::LabelOutside);
    slice->setLabelArmLengthFactor(0.06);
  }
  QObject::connect(series, &QPieSeries::clicked, this, [](QPieSlice* slice) {
    QToolTip::showText(QCursor::pos(), slice->label() + QStringLiteral(" : ") + numberText(slice->value()) + "%");
  });
  chart->addSeries(series);
  chart->legend()->setVisible(false);
  legend_->clear();
  for (QPieSlice* slice : series->slices()) {
    QPixmap swatch(10, 10);
    swatch.fill(slice->color());
    auto* item = new QListWidgetItem(QIcon(swatch), slice->label(), legend_);
    item->setToolTip(slice->label() + QStringLiteral(" : ") + numberText(slice->value()) + "%");
    item->setFlags(Qt::ItemIsEnabled);
  }
}

void MainPage::buildWeekChart() {
  QChart* chart = weekChart();
  for (QGraphicsSimpleTextItem* label : weekLabels_) delete label;
  weekLabels_.clear();
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  // One set per day, each holding only its own day's count, so each column has its own colour.
  weekSeries_ = new QStackedBarSeries;
  weekSeries_->setBarWidth(0.7);
  QStringList days;
  double max = 0;
  for (int i = 0; i < weekPoints_.size(); ++i) {
    const ChartData& d = weekPoints_[i];
    days << d.x;
    max = std::max(max, d.y);
    auto* set = new QBarSet(d.x);
    for (int j = 0; j < weekPoints_.size(); ++j) *set << (j == i ? d.y : 0.0);
    set->setColor(QColor::fromRgba(d.color.value_or(0xFF2196F3)));
    set->setBorderColor(Qt::transparent);
    weekSeries_->append(set);
  }
  QObject::connect(weekSeries_, &QStackedBarSeries::clicked, this, [this](int index, QBarSet*) {
    if (index < 0 || index >= weekPoints_.size()) return;
    const ChartData& d = weekPoints_[index];
    QToolTip::showText(QCursor::pos(), d.x + QStringLiteral(" : ") + numberText(d.y));
  });
  chart->addSeries(weekSeries_);
  chart->legend()->setVisible(false);
  QFont af = font();
  af.setPixelSize(10);
  auto* x = new QBarCategoryAxis;
  x->append(days);
  x->setGridLineVisible(false);
  x->setLabelsFont(af);
  x->setTruncateLabels(false);  // whole dates: they fit their columns, Qt's cut is too eager
  chart->addAxis(x, Qt::AlignBottom);
  weekSeries_->attachAxis(x);
  auto* y = new QValueAxis;
  y->setLabelFormat("%d");
  y->setLineVisible(false);
  y->setMinorTickCount(0);
  // Whole, round steps (1, 2, 5, 10, 20, 50, ...), at most six of them; an empty week still shows
  // a scale of 0 to 5.
  const double reach = std::max(max, 5.0);
  qint64 step = 1;
  for (qint64 scale = 1, k = 0; std::ceil(reach / double(step)) > 6; ++k) {
    step = scale * (k % 3 == 0 ? 2 : k % 3 == 1 ? 5 : 10);
    if (k % 3 == 2) scale *= 10;
  }
  const qint64 steps = qint64(std::ceil(reach / double(step)));
  y->setRange(0, double(steps * step));
  y->setTickCount(int(steps) + 1);
  y->setLabelsFont(af);
  chart->addAxis(y, Qt::AlignLeft);
  weekSeries_->attachAxis(y);
  // Each column carries its count inside, as a whole number.
  QFont lf = font();
  lf.setPixelSize(10);
  for (const ChartData& d : weekPoints_) {
    auto* label = new QGraphicsSimpleTextItem(QString::number(qint64(d.y)), chart);
    label->setFont(lf);
    label->setZValue(100);  // above the columns
    weekLabels_ << label;
  }
  placeWeekLabels();
}

void MainPage::placeWeekLabels() {
  QChart* chart = weekChart();
  for (int i = 0; i < weekLabels_.size() && i < weekPoints_.size(); ++i) {
    const double v = weekPoints_[i].y;
    // Inside the column near its top; above a column too short to hold it (an empty day's 0 on the base line).
    const QPointF top = chart->mapToPosition(QPointF(i, v), weekSeries_);
    const QPointF base = chart->mapToPosition(QPointF(i, 0), weekSeries_);
    const QRectF r = weekLabels_[i]->boundingRect();
    const bool inside = v > 0 && base.y() - top.y() > r.height() + 4;
    const double y = inside ? top.y() + 3 : top.y() - r.height() - 2;
    weekLabels_[i]->setBrush(inside ? QColor(Qt::white) : QColor(0x61, 0x61, 0x61));
    weekLabels_[i]->setPos(top.x() - r.width() / 2, y);
  }
}

void MainPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layoutRows();
}

void MainPage::layoutRows() {
  // Tiles twice as wide as high; the doughnut's card 1.5 times as wide as high, the week chart beside.
  const int inner = std::max(0, width() - 2 * kGap - 16);
  const int tileWidth = (inner - 3 * kGap) / 4;
  tileRow_->setFixedHeight(std::max(80, tileWidth / 2));
  const int doughnutWidth = (inner - kGap) * 3 / 5;
  chartRow_->setFixedHeight(std::max(240, int(doughnutWidth / 1.5)));
}
