// The dashboard: its counts and taps, and the two charts' points.
#include <QBarSet>
#include <QChart>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QTest>

#include "accessibility_check.h"
#include "dashboard_stats.h"
#include "entities/refresh.h"
#include "main_page.h"
#include "page_fixture.h"

namespace {

// The id joins time and status name, so two logs with the same time and status share an id.
// withStatuses passes time 1 for each log, so three successes there have one id, and an expected
// share of 75 rests on list entries being counted, not distinct ids.
RefreshLogPtr logAt(qint64 createTime, RefreshStatus status = RefreshStatus::transferSuccess) {
  RefreshLog l;
  l.id = QString::number(createTime) + status.name();
  l.status = status;
  l.createTime = createTime;
  return makeObservable(std::move(l));
}

QList<RefreshLogPtr> withStatuses(const QList<RefreshStatus>& statuses) {
  QList<RefreshLogPtr> out;
  for (RefreshStatus s : statuses) out << logAt(1, s);
  return out;
}

QStringList texts(const QList<ChartData>& points) {
  QStringList out;
  for (const ChartData& p : points) out << QStringLiteral("%1 %2").arg(p.x).arg(p.y);
  return out;
}

qint64 berlin(int y, int m, int d, int h, int min) {
  return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin")).toMSecsSinceEpoch();
}

}  // namespace

TEST(DashboardStats, StatusSharesInDeclarationOrder) {
  using S = RefreshStatus;
  // Three of four logs are successes, which gives 75 and 25. The failure comes first in the result
  // although a success was logged first and more often, so neither input order nor size decides
  // the order.
  EXPECT_EQ(texts(DashboardStats::statusShares(
                withStatuses({S::transferSuccess, S::transferFailed, S::transferSuccess, S::transferSuccess}))),
            QStringList({"数据传输失败 25", "刷新成功 75"}));
  // An empty list still yields one placeholder point of 100.
  EXPECT_EQ(texts(DashboardStats::statusShares({})), QStringList({"暂无数据 100"}));
  const QList<ChartData> thirds = DashboardStats::statusShares(withStatuses({S::notFound, S::scanning, S::scanning}));
  ASSERT_EQ(thirds.size(), 2);
  EXPECT_EQ(thirds[0].x, "扫描设备中");
  EXPECT_DOUBLE_EQ(thirds[0].y, 200.0 / 3);  // not rounded
  EXPECT_FALSE(thirds[0].color.has_value());
}

TEST(DashboardStats, WeekCountsByLocalCalendarDateAcrossDaylightSaving) {
  const QTimeZone zone("Europe/Berlin");
  // The zone data comes from the machine. Without it the test stops here instead of failing later
  // on puzzling dates.
  ASSERT_TRUE(zone.isValid());
  struct Case {
    const char* name;
    qint64 now;
    QStringList days;
  };
  // Just after midnight behind a spring-forward day, and late on a fall-back day: stepping back by
  // 24 hours from "now" would skip 03-31, or give 10-27 twice.
  const QList<Case> cases = {
      {"spring", berlin(2024, 4, 1, 0, 30), {"03-26", "03-27", "03-28", "03-29", "03-30", "03-31", "04-01"}},
      {"autumn", berlin(2024, 10, 27, 23, 30), {"10-21", "10-22", "10-23", "10-24", "10-25", "10-26", "10-27"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The date has to be taken in the zone under test: 00:30 on 04-01 in Berlin is 22:30 on 03-31
    // in UTC, a day earlier.
    const QDate today = QDateTime::fromMSecsSinceEpoch(c.now, zone).date();
    auto at = [&](int daysBack, int h, int m) {
      // addDays steps calendar dates, so a day of 23 or 25 hours still counts as one: six back
      // from 04-01 is 03-26.
      const QDate d = today.addDays(-daysBack);
      return logAt(berlin(d.year(), d.month(), d.day(), h, m));
    };
    // Today 00:05 and 01:30 (inside an hour that a DST day may lack or repeat: still today), yesterday
    // 23:59, the short or long DST day itself twice, six days back once, seven days back nowhere.
    const QList<RefreshLogPtr> logs = {at(0, 0, 5), at(0, 1, 30), at(1, 23, 59), at(1, 2, 30),
                                       at(6, 0, 0), at(7, 23, 59)};
    const QList<ChartData> week = DashboardStats::weekCounts(logs, c.now, zone);
    QStringList days;
    QList<double> counts;
    for (const ChartData& p : week) days << p.x, counts << p.y;
    EXPECT_EQ(days, c.days);
    // Five of the six logs are counted, and the one from seven days back is dropped. In the spring
    // case today's 01:30 log is later than "now" (00:30) and still counts, because the date
    // decides and not the moment.
    EXPECT_EQ(counts, QList<double>({1, 0, 0, 0, 0, 2, 2}));
    EXPECT_EQ(week.first().color, 0xFF03A9F4u);  // six days ago: light blue
    EXPECT_EQ(week.last().color, 0xFFF44336u);   // today: red
  }
}

class DashboardPage : public PageFixture {};

TEST_F(DashboardPage, TilesCountAndOpenTheirTabsAndTheTaskCountFollowsTheBox) {
  // The task is stored before the page exists, so the first count of 1 shows that a new page reads
  // what is already there.
  BoxStore::refreshBox().put(QStringLiteral("t1"), Value(ValueMap{}));
  const qsizetype userTemplates = templates->templates.size();
  MainPage page;
  page.resize(1080, 720);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  EXPECT_EQ(a11y::report(&page), "");
  EXPECT_EQ(page.tile(0)->count(), 0);
  EXPECT_EQ(page.tile(1)->count(), userTemplates);
  EXPECT_EQ(page.tile(3)->count(), 1);

  // From here the page stays open while the store changes, so the tile has to follow by itself.
  BoxStore::refreshBox().put(QStringLiteral("t2"), Value(ValueMap{}));
  EXPECT_EQ(page.tile(3)->count(), 2);
  BoxStore::refreshBox().removeAll({QStringLiteral("t1"), QStringLiteral("t2")});
  EXPECT_EQ(page.tile(3)->count(), 0);

  for (int i = 0; i < 4; ++i) {
    QTest::mouseClick(page.tile(i), Qt::LeftButton);
    EXPECT_EQ(AppPages::to().currentIndex(), i + 1) << page.tile(i)->text().toStdString();
  }
  // The loop leaves the index at 4. Starting again from 0 means the 3 below can only come from the
  // Space key on tile 2.
  AppPages::to().currentIndex.set(0);
  page.tile(2)->setFocus();
  QTest::keyClick(page.tile(2), Qt::Key_Space);
  EXPECT_EQ(AppPages::to().currentIndex(), 3);
}

TEST_F(DashboardPage, ChartsShowThePointsWithTheirTitles) {
  // The logs carry the fixture's current time, so they fall on the week chart's last day.
  for (RefreshStatus s : {RefreshStatus::transferSuccess, RefreshStatus::transferFailed, RefreshStatus::transferSuccess,
                          RefreshStatus::transferSuccess})
    engine->refreshLogs.append(logAt(vs->nowMs(), s));
  MainPage page;
  page.resize(1080, 720);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

  EXPECT_EQ(page.statusChart()->title(), "刷新情况统计");
  // value(0) gives null for an empty list and qobject_cast passes null on, so a chart without
  // series fails the assertion below instead of crashing.
  auto* pie = qobject_cast<QPieSeries*>(page.statusChart()->series().value(0));
  ASSERT_NE(pie, nullptr);
  ASSERT_EQ(pie->count(), 2);
  EXPECT_EQ(pie->slices()[0]->label(), "数据传输失败");
  EXPECT_DOUBLE_EQ(pie->slices()[0]->value(), 25);
  EXPECT_DOUBLE_EQ(pie->holeSize(), 0.5);
  ASSERT_EQ(page.statusLegend()->count(), 2);
  EXPECT_EQ(page.statusLegend()->item(0)->text(), "数据传输失败");
  EXPECT_EQ(page.statusLegend()->item(1)->toolTip(), "刷新成功 : 75%");

  EXPECT_EQ(page.weekChart()->title(), "近一周刷新次数统计");
  EXPECT_FALSE(page.weekChart()->legend()->isVisible());
  auto* bars = qobject_cast<QStackedBarSeries*>(page.weekChart()->series().value(0));
  ASSERT_NE(bars, nullptr);
  // For a bar series count() is the number of bar sets, not of columns: there is one set for each
  // day, and today's set has its value at index 6.
  ASSERT_EQ(bars->count(), 7);
  // Today's column is the last, red, holding the four attempts.
  EXPECT_EQ(bars->barSets().last()->at(6), 4);
  EXPECT_EQ(bars->barSets().last()->color(), QColor(0xF4, 0x43, 0x36));

  // Coming back to the tab takes the logs anew.
  engine->refreshLogs.clear();
  page.hide();
  page.show();
  EXPECT_EQ(page.statusPoints().first().x, "暂无数据");
}
