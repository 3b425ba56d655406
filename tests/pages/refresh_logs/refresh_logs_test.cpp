// The attempt log page: its columns and sort keys, the search, live cells and deletion.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accessibility_check.h"
#include "entities/ble_device.h"
#include "entities/template.h"
#include "page_fixture.h"
#include "refresh_logs_page.h"
#include "refresh_logs_source.h"
#include "services/template_service.h"
#include "widgets/confirm_dialog.h"
#include "widgets/paginated_table.h"

namespace {

using S = RefreshStatus;
namespace T = RefreshLogsTable;

// Short literal form of an attempt log, from which the tests build their lists. The tests without
// a page sort, filter and read cells on the source model alone; the page tests put the same logs
// into the engine's list and watch the table, the search and the deletion follow. Rows are written
// as positional aggregates, so the member order matters, and an empty start or end stands for a
// time not yet set.
struct LogRow {
  const char* id;
  const char* device;
  const char* address;
  const char* templ;
  std::optional<qint64> start;
  std::optional<qint64> end;
  RefreshStatus status = S::transferSuccess;
  qint64 created = 1000;
};

// Builds a fresh observable log, so a test can change it in place through update() and expect the
// models to notice. The template always measures 296 by 152, which is where the expected subtitle
// 296x152 comes from.
RefreshLogPtr makeLog(const LogRow& s) {
  RefreshLog l;
  l.id = s.id;
  l.deviceName = s.device;
  l.deviceId = s.address;
  l.template_ = std::make_shared<Template>(QStringLiteral("t-") + s.id, 296, 152, 1);
  l.template_->name.set(s.templ);
  l.startTime = s.start;
  l.endTime = s.end;
  l.status = s.status;
  l.createTime = s.created;
  return makeObservable(std::move(l));
}

QStringList idsOf(const QList<RefreshLogPtr>& logs) {
  QStringList out;
  for (const RefreshLogPtr& l : logs) out << l->value().id;
  return out;
}

// The values give each sortable column distinct keys. For the start time they are 3000 for a, 0
// for the unset b and 1000 for c, so ascending order is b, c, a. Changing a value here shifts the
// expectations of several tests.
const QList<LogRow> kLogs = {
    {"a", "会议室门牌", "A4C138F0AB12", "座签", 3000, 9000, S::notFound},
    {"b", "Alpha", "A4C138F01102", "ab12 标签", std::nullopt, std::nullopt, S::transferSuccess},
    {"c", "前台", "A4C138F01103", "欢迎牌", 1000, 4000, S::connectFailed},
};

// Each call makes new log objects, so status changes or ticks made by one test do not leak into
// another.
QList<RefreshLogPtr> logs(const QList<LogRow>& rows = kLogs) {
  QList<RefreshLogPtr> out;
  for (const LogRow& s : rows) out << makeLog(s);
  return out;
}

}  // namespace

TEST(RefreshLogsSource, EachColumnSortsByItsKey) {
  struct Case {
    T::Column column;
    // The descending order is expected to be the exact reverse, which holds only because no two
    // rows share a key. Text follows code points: Alpha comes first, then 会 (U+4F1A) before 前
    // (U+524D).
    QStringList ascending;
  };
  // Unset times count as 0; the status sorts by member name (connectFailed, notFound, transferSuccess),
  // not by its label.
  const QList<Case> cases = {{T::device, {"b", "a", "c"}},
                             {T::templ, {"b", "a", "c"}},
                             {T::start, {"b", "c", "a"}},
                             {T::end, {"b", "c", "a"}},
                             {T::status, {"c", "a", "b"}}};
  auto source = T::makeSource();
  // Checks the model's signals and indexes during every change and aborts on a violation. It is
  // declared after the source so that it is destroyed first.
  QAbstractItemModelTester tester(source.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.column));
    // Puts the rows back to a, b, c, so no case starts from the order the previous one left.
    source->setRows(logs());
    ASSERT_TRUE(source->isSortable(c.column));
    source->sortBy(c.column, true);
    EXPECT_EQ(idsOf(source->rows()), c.ascending);
    source->sortBy(c.column, false);
    QStringList descending = c.ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(idsOf(source->rows()), descending);
  }
}

TEST(RefreshLogsSource, CellsShowTimesAndTheStatusInItsColour) {
  auto source = T::makeSource();
  source->setRows(logs());
  auto text = [&](int row, T::Column c, int role = Qt::DisplayRole) { return source->index(row, c).data(role); };
  EXPECT_EQ(text(0, T::device).toString(), "会议室门牌");
  EXPECT_EQ(text(0, T::device, TableRole::subtitle).toString(), "A4C138F0AB12");
  EXPECT_EQ(text(0, T::templ, TableRole::subtitle).toString(), "296x152");
  EXPECT_EQ(text(0, T::start).toString(), T::timeText(3000));
  // Display and sorting differ here: b shows its creation time 1000, the same as the start of c,
  // yet sorts before c because its unset start counts as 0.
  EXPECT_EQ(text(1, T::start).toString(), T::timeText(1000)) << "no start time: the creation time";
  // The end time has no such fallback, since a creation time would look like a finished attempt.
  EXPECT_EQ(text(1, T::end).toString(), "--");
  EXPECT_EQ(text(1, T::end, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

  const QColor green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36), black(Qt::black);
  const std::map<RefreshStatus::Value, QColor> colours = {
      {S::binGenerating, black}, {S::binGenerateFailed, red}, {S::scanning, black},   {S::notFound, red},
      {S::queueing, black},      {S::connecting, black},      {S::connectFailed, red}, {S::discovering, black},
      {S::discoverFailed, red},  {S::connected, black},       {S::transferring, black}, {S::transferFailed, red},
      {S::retrying, red},        {S::bluetoothIsTurnedOff, red}, {S::transferSuccess, green}};
  // Makes the test fail when a status is added without an expected colour in the map.
  ASSERT_EQ(colours.size(), size_t(RefreshStatus::count));
  for (const auto& [status, colour] : colours) {
    // Changes the log itself and sets no rows again, so the cell must read the live value. The
    // init capture is there because a C++17 lambda cannot capture a structured binding by name.
    source->rows()[0]->update([s = status](RefreshLog& l) { l.status = s; });
    EXPECT_EQ(text(0, T::status).toString(), RefreshStatus(status).label());
    EXPECT_EQ(text(0, T::status, Qt::ForegroundRole).value<QColor>(), colour) << RefreshStatus(status).name().toStdString();
    // Measures with the font the cell itself reports, so a larger or bolder font also counts
    // against the 100 pixel limit.
    EXPECT_LE(QFontMetrics(text(0, T::status, Qt::FontRole).value<QFont>()).horizontalAdvance(RefreshStatus(status).label()),
              100);
  }
}

TEST(RefreshLogsSource, SearchMatchesAddressDeviceNameAndTemplateNameInAnyCase) {
  const QList<RefreshLogPtr> all = logs();
  struct Case {
    const char* keyword;
    QStringList found;
  };
  // The address of a ends in AB12, so the lower case keyword also shows that case is ignored. A
  // keyword of blanks behaves like an empty one and keeps all rows.
  const QList<Case> cases = {{"ab12", {"a", "b"}},  // the address of a, the template name of b
                             {"ALPHA", {"b"}},      // a device name
                             {"门牌", {"a"}},
                             {"   ", {"a", "b", "c"}},
                             {"", {"a", "b", "c"}},
                             {"nothing", {}}};
  for (const Case& c : cases) EXPECT_EQ(idsOf(T::filter(all, c.keyword)), c.found) << c.keyword;
}

// Shows the real page over the engine's list. The list and the storage box are separate, so
// deletion tests have to check both.
class RefreshLogsPageTest : public PageFixture {
 protected:
  // The ASSERT returns only from this helper; a test goes on even if the window never appeared.
  void open() {
    page = std::make_unique<RefreshLogsPage>();
    page->resize(1000, 700);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  }
  // Stores the finished logs, as the engine does, and lists them all.
  void listAndStore(const QList<RefreshLogPtr>& list) {
    // Running logs are listed but get no stored record, so a test must not look for them in the
    // box.
    for (const RefreshLogPtr& l : list)
      if (!T::isRunning(l->value().status)) BoxStore::refreshLogBox().put(l->value().id, l->value().toJson());
    engine->refreshLogs.assign(list);
  }
  // Returns null once the dialog is hidden, so the tests also use it to check that the dialog
  // closed.
  ConfirmDialog* confirmDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<ConfirmDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
  // Finds the row by id because the table's order changes with sorting. An unknown id ticks
  // nothing and reports nothing.
  void tick(const QString& id) {
    for (int r = 0; r < page->source()->rowCount(); ++r)
      if (page->source()->rows()[r]->value().id == id) page->source()->setRowSelected(r, true);
  }
  // Due callbacks, Qt's events and deferred deletions, without moving the clock.
  void settle() {
    // The order counts: due callbacks may post events, and those may call deleteLater().
    // processEvents() does not deliver such deletions when no event loop is running, hence the
    // explicit last call.
    vs->advance(0);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::unique_ptr<RefreshLogsPage> page;
};

TEST_F(RefreshLogsPageTest, DeletingSkipsRunningLogsWhichStayTicked) {
  // One finished and one running log, so a single deletion shows both outcomes.
  listAndStore(logs({{"done", "A", "A4C138F01101", "t", 1, 2, S::transferSuccess},
                     {"busy", "B", "A4C138F01102", "t", 1, std::nullopt, S::transferring}}));
  open();
  EXPECT_EQ(a11y::report(page.get()), "");
  EXPECT_FALSE(page->deleteButton()->isVisible());
  tick("done");
  tick("busy");
  EXPECT_TRUE(page->deleteButton()->isVisible());
  EXPECT_EQ(page->deleteButton()->toolTip(), "注意：正在执行任务的数据不会被删除！");

  QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
  ConfirmDialog* dialog = confirmDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "删除设备");
  // The deletion itself only has to be complete after settle(), so nothing is checked between the
  // two.
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(confirmDialog(), nullptr);
  EXPECT_EQ(idsOf(engine->refreshLogs.items()), QStringList({"busy"}));
  EXPECT_FALSE(BoxStore::refreshLogBox().contains(QStringLiteral("done")));
  EXPECT_EQ(idsOf(page->source()->rows()), QStringList({"busy"}));
  // Index 0 is the busy log now that the other is gone. Its tick survives, which is also why the
  // delete button stays visible.
  EXPECT_TRUE(engine->refreshLogs[0]->value().selected);
  EXPECT_TRUE(page->deleteButton()->isVisible());
  // The busy ring went; the result stays for its display time.
  ASSERT_TRUE(loading->current().has_value());
  EXPECT_EQ(loading->current()->text, "删除成功");
}

TEST_F(RefreshLogsPageTest, AFailedDeletionKeepsEveryLogAndSaysSo) {
  listAndStore(logs({{"done", "A", "A4C138F01101", "t", 1, 2, S::transferSuccess}}));
  open();
  tick("done");
  // Comes after listAndStore(), whose write must succeed for the box to hold the log at all.
  io->failFromNow();
  page->openDeleteDialog();
  ASSERT_NE(confirmDialog(), nullptr);
  QTest::mouseClick(confirmDialog()->confirmButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(confirmDialog(), nullptr);
  // A failed deletion must leave list, box and tick as they were, so the user can press delete
  // again without selecting anew.
  EXPECT_EQ(idsOf(engine->refreshLogs.items()), QStringList({"done"}));
  EXPECT_TRUE(BoxStore::refreshLogBox().contains(QStringLiteral("done")));
  EXPECT_TRUE(engine->refreshLogs[0]->value().selected);
  ASSERT_TRUE(loading->current().has_value());
  EXPECT_EQ(loading->current()->op, RecordingLoading::Op::error);
  EXPECT_EQ(loading->current()->text, "删除失败");
  EXPECT_TRUE(logText.contains("delete refresh logs error"));
}

TEST_F(RefreshLogsPageTest, SortingWithoutSearchOrdersTheEnginesListAndWithSearchOnlyTheRows) {
  listAndStore(logs());
  open();
  // The page opens with the latest start first, so the click on the status column below is a
  // change of column and begins ascending.
  EXPECT_EQ(page->table()->sortColumn(), T::start);
  EXPECT_FALSE(page->table()->sortAscending());

  page->table()->clickHeader(T::status);
  // Without a keyword the sort reorders the engine's own list, not just the view of it.
  EXPECT_EQ(idsOf(engine->refreshLogs.items()), QStringList({"c", "a", "b"}));
  EXPECT_EQ(idsOf(page->source()->rows()), QStringList({"c", "a", "b"}));

  page->searchField()->setFocus();
  // Matches the addresses of b and c, ending in 01102 and 01103, but not that of a, which goes on
  // with 0AB12.
  QTest::keyClicks(page->searchField(), "a4c138f011");
  EXPECT_EQ(idsOf(page->source()->rows()), QStringList({"c", "b"}));
  page->table()->clickHeader(T::status);  // descending now
  EXPECT_EQ(idsOf(page->source()->rows()), QStringList({"b", "c"}));
  // The list keeps the order of the first click: while a search is active, only the found rows are
  // sorted.
  EXPECT_EQ(idsOf(engine->refreshLogs.items()), QStringList({"c", "a", "b"}));
}

TEST_F(RefreshLogsPageTest, ARunningLogRepaintsItsRowOnlyAndANewBatchComesOnTop) {
  listAndStore(logs());
  open();
  QList<QPair<int, int>> changed;
  // Context object for the connections. It is declared after the list the lambdas write to, so
  // they are disconnected before that list dies, while the page lives on.
  QObject listening;
  // Each data change is noted as its first and last row; a model reset is noted as the pair -1,
  // -1.
  QObject::connect(page->table()->pageModel(), &QAbstractItemModel::dataChanged, &listening,
                   [&](const QModelIndex& a, const QModelIndex& b) { changed << qMakePair(a.row(), b.row()); });
  QObject::connect(page->table()->pageModel(), &QAbstractItemModel::modelReset, &listening,
                   [&] { changed << qMakePair(-1, -1); });
  const RefreshLogPtr second = page->source()->rows()[1];
  second->update([](RefreshLog& l) { l.status = S::retrying; });
  // Exactly one signal for row 1 alone; a reset or a wider range would repaint rows that did not
  // change.
  EXPECT_EQ(changed, (QList<QPair<int, int>>{{1, 1}}));
  // The page model's columns lie one to the right of the source's, hence the added 1.
  const QModelIndex cell = page->table()->pageModel()->index(1, 1 + T::status);
  EXPECT_EQ(cell.data().toString(), "重试中");

  changed.clear();
  // Two inserts in the same turn, each at the front, so the later one must end up on top.
  engine->refreshLogs.insert(0, makeLog({"new", "N", "A4C138F01109", "t", std::nullopt, std::nullopt, S::scanning, 5000}));
  engine->refreshLogs.insert(0, makeLog({"newer", "N", "A4C138F0110A", "t", std::nullopt, std::nullopt, S::scanning, 5000}));
  EXPECT_TRUE(changed.isEmpty()) << "the table follows once per turn";
  settle();
  // The new logs have no start time, which sorts as 0, so ordering them by start descending would
  // have put them last. They stay where they were inserted.
  EXPECT_EQ(idsOf(page->source()->rows()).mid(0, 2), QStringList({"newer", "new"}));
  // Both inserts are merged into a single reset.
  EXPECT_EQ(changed.count(qMakePair(-1, -1)), 1);
}

class RefreshLogsLive : public RefreshLogsPageTest {
 protected:
  // The simulated device is registered before the base SetUp() runs, so it is present from the
  // start. PageFixture::SetUp() is called directly, so a SetUp() added to RefreshLogsPageTest
  // would be skipped here.
  void SetUp() override {
    SimDeviceSpec label;
    label.name = QStringLiteral("RD_026_01");
    label.address = 0xA4C138F01101ULL;
    label.replyDelayMs = 0;
    simulatedDevices = {label};
    PageFixture::SetUp();
  }
};

TEST_F(RefreshLogsLive, TheStatusAndEndCellsFollowARealAttempt) {
  // Opened before the batch exists, so the recorder can be connected in time for the first status.
  open();
  const SimulatedDevice* sim = central->device(0xA4C138F01101ULL);
  // Built from the simulated device's own advertisement and address, so that the attempt finds it.
  auto device = makeObservable(BleDevice(sim->advertisement(), 0, QString(), BlePeripheral::fromAddress(0xA4C138F01101ULL), -50, 0));
  auto entry = std::make_shared<RefreshContent>(device, templates->getDeviceDefaultTemplate(DeviceType::RD_026).first()->copy());
  QStringList shown;
  QObject listening;
  auto* pageModel = page->table()->pageModel();
  // Reads row 0, the only log in this test. Repeats are dropped because a data change may concern
  // another cell and would list the same status twice.
  auto record = [&] {
    const QString s = pageModel->index(0, 1 + T::status).data().toString();
    if (shown.isEmpty() || shown.last() != s) shown << s;
  };
  QObject::connect(pageModel, &QAbstractItemModel::dataChanged, &listening, record);
  QObject::connect(pageModel, &QAbstractItemModel::modelReset, &listening, record);
  engine->createRefreshBatch({entry}, Side::a);
  settle();
  EXPECT_EQ(pageModel->index(0, 1 + T::end).data().toString(), "--");
  // Runs until the log itself reports success; if that never happens, the assertion stops the test
  // before the end time is dereferenced.
  ASSERT_TRUE(runUntil([&] { return entry->refreshLog()->value().status == S::transferSuccess; }));
  // The whole sequence is compared, so a skipped, added or reordered status fails the test. The
  // device is scanned for and queued before its bin file is generated.
  EXPECT_EQ(shown, QStringList({"扫描设备中", "排队中", "bin文件生成中", "正在连接", "连接成功", "服务获取中", "数据传输中",
                                "刷新成功"}));
  EXPECT_EQ(pageModel->index(0, 1 + T::end).data().toString(), T::timeText(*entry->refreshLog()->value().endTime));
}
