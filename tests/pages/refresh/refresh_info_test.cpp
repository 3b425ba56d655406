// The task detail page: opening, search and selection, the cards and their strip, the floating bar,
// the pickers, records, deletion and the refresh dialog.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "accessibility_check.h"
#include "card_grid_view.h"
#include "entry_card.h"
#include "info_page.h"
#include "refresh_device_dialog.h"
#include "refresh_rules.h"
#include "store/box_loader.h"
#include "task_fixture.h"
#include "template_grid_model.h"
#include "template_page.h"
#include "widgets/batch_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/select_all_header.h"

namespace {

class RefreshInfoTest : public DetailPageFixture {
 protected:
  EntryCard* card(int row) { return page->cardFor(row); }
  QList<RefreshContentPtr> entries() const { return page->task()->contents; }
  // What the box holds for the task now.
  RefreshPtr stored(const RefreshPtr& t) const { return Refresh::fromJson(textKeyedMap(BoxStore::refreshBox().get(t->id))); }
  // Puts the new log at the front of the engine's list. The entry is not touched: the caller sets
  // its refreshLogId to the same id and then settles, so that the strip looks the log up with the
  // new id in place. The returned object can be updated later to drive the strip.
  RefreshLogPtr addLog(const QString& id, RefreshStatus status, int retries = 0, double progress = 0) {
    RefreshLog l;
    l.id = id;
    l.status = status;
    l.retryCount = retries;
    l.progress = progress;
    RefreshLogPtr p = makeObservable(std::move(l));
    engine->refreshLogs.insert(0, p);
    return p;
  }
};

}  // namespace

TEST_F(RefreshInfoTest, OpeningRebindsEntriesToTheirLiveBoundTwinsAndStoresTheTask) {
  const BleDevicePtr twin = bind(device("RA_074_A", kA, 90, QStringLiteral("主席台")));
  // The task's own snapshot of the device: an old name and battery. Another device was only scanned.
  const BleDevicePtr snapshot = makeObservable(device("RA_074_A", kA, 10, QStringLiteral("旧名")));
  const BleDevicePtr scanned = makeObservable(device("RA_074_S", kB, 55));
  // Entry 0 has a bound device with the same address kA, and entry 1 has none. Opening swaps the
  // first for the bound object and keeps the second as it is.
  const RefreshPtr t = task(DeviceType::RA_074, {snapshot, scanned});
  int writes = 0;
  // Counting starts after the task is set up, so the single write expected below belongs to the
  // opening of the page.
  QObject::connect(&BoxStore::refreshBox(), &zelt::Box::changed, [&](const zelt::BoxEvent&) { ++writes; });
  show(t);
  EXPECT_EQ(t->contents[0]->bleDevice, twin);
  EXPECT_EQ(t->contents[1]->bleDevice, scanned);
  EXPECT_EQ(writes, 1) << "stored on opening";
  // The stored name is the twin's and not 旧名, which shows that the rebinding comes before the
  // write.
  EXPECT_EQ(stored(t)->contents[0]->bleDevice->value().myName(), QStringLiteral("主席台"));
  EXPECT_EQ(card(0)->strip()->nameLabel()->text(), QStringLiteral("主席台"));
  // This device has no name of its own, so its id is checked instead.
  EXPECT_EQ(card(1)->strip()->idLabel()->text(), QStringLiteral("A4C138F01102"));
  EXPECT_TRUE(logText.contains("refreshEntity: ")) << logText.toStdString();

  // A wrong route argument shows the 404 page instead of the detail page.
  AppPages::to().push(QStringLiteral("/refresh/info"), QStringLiteral("not a task"));
  settle();
  EXPECT_EQ(dynamic_cast<RefreshInfoPage*>(navigator->top()), nullptr);
}

TEST_F(RefreshInfoTest, SearchEmptyStatesAndTheSelectAllLineCountTheVisibleEntries) {
  const TemplatePtr hall = addTemplate("Hall Card", 800, 480);
  const RefreshPtr empty = task(DeviceType::RA_074, {});
  show(empty);
  EXPECT_EQ(page->body()->currentIndex(), 0);
  EXPECT_EQ(page->emptyTitle()->text(), QStringLiteral("暂无设备"));

  const RefreshPtr t = task(DeviceType::RA_074, {bind(device("RA_074_A", kA, 50, QStringLiteral("主席台"))),
                                                 bind(device("RA_074_B", kB, 50)), bind(device("RA_074_C", kC, 50))});
  // Entry B alone gets a template, so the keyword "hall" can find it only through the template's
  // name.
  t->contents[1]->template_ = hall->copy();
  show(t);
  struct Case {
    const char* keyword;
    QStringList ids;
  };
  // The keywords hit the template name, the device's own name, its id and its advertised name,
  // each without regard to case: "f01103" finds A4C138F01103. The keyword without a match stands
  // last on purpose, as the checks after the loop look at the page it leaves behind.
  for (const Case& c : {Case{"", {"A4C138F01101", "A4C138F01102", "A4C138F01103"}}, Case{"hall", {"A4C138F01102"}},
                        Case{"主席", {"A4C138F01101"}}, Case{"f01103", {"A4C138F01103"}}, Case{"ra_074_b", {"A4C138F01102"}},
                        Case{"无此设备", {}}}) {
    page->setKeyword(QString::fromUtf8(c.keyword));
    QStringList ids;
    for (const RefreshContentPtr& e : page->visibleContents()) ids << e->bleDevice->value().deviceId();
    EXPECT_EQ(ids, c.ids) << c.keyword;
  }
  EXPECT_EQ(page->body()->currentIndex(), 0);
  // The same empty page as for a task without devices, but with another title, since here the
  // search is what hides the entries.
  EXPECT_EQ(page->emptyTitle()->text(), QStringLiteral("无搜索设备或者模板内容"));

  // With B hidden by the search, its tick counts nowhere on the line.
  t->contents[1]->checked.set(true);
  page->setKeyword("ra_074");
  t->contents[0]->checked.set(true);
  page->setKeyword("主席");
  // The total counts the task's three entries, while the ticked number counts visible ones: A and
  // B are ticked, but the search shows A alone. The box is therefore fully checked, and turns
  // partial once the search is lifted and the unticked C is back.
  EXPECT_EQ(page->header()->text(), QStringLiteral("全选，共 3 个设备,已选 1 个设备"));
  EXPECT_EQ(page->header()->boxState(), Qt::Checked);
  page->setKeyword("");
  EXPECT_EQ(page->header()->boxState(), Qt::PartiallyChecked);
  page->header()->box()->click();  // mixed: every visible entry ticked
  EXPECT_EQ(page->selectedContents().size(), 3);
  page->header()->box()->click();  // full: all cleared
  EXPECT_TRUE(page->selectedContents().isEmpty());
  QTest::mouseClick(card(2)->tick(), Qt::LeftButton);
  EXPECT_TRUE(t->contents[2]->checked.value());
  EXPECT_EQ(page->header()->text(), QStringLiteral("全选，共 3 个设备,已选 1 个设备"));
}

TEST_F(RefreshInfoTest, TheFloatingBarFollowsTheSelectionAndItsRules) {
  const TemplatePtr hall = addTemplate("Hall", 800, 480);
  const RefreshPtr t =
      task(DeviceType::RA_074, {bind(device("RA_074_A", kA, 50)), bind(device("RA_074_B", kB, 50))}, hall);
  // Entry B has no template, which is what blocks the refresh button as soon as B is ticked.
  t->contents[1]->template_.reset();
  show(t);
  BatchBar* bar = page->bar();
  advance(400);
  EXPECT_FALSE(bar->isVisible());

  t->contents[0]->checked.set(true);
  // The clock is moved by hand: at 150 ms the bar is visible but still on its way, and 160 ms more
  // take it to 310, past the 300 ms of the slide.
  advance(150);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_LT(bar->gap(), BatchBar::kShownGap) << "still sliding";
  advance(160);
  EXPECT_EQ(bar->gap(), BatchBar::kShownGap) << "in within 300 ms";
  EXPECT_TRUE(bar->button("editAction")->isEnabled());
  EXPECT_TRUE(bar->button("refreshAction")->isEnabled());

  t->contents[1]->checked.set(true);
  EXPECT_FALSE(bar->button("editAction")->isEnabled()) << "two entries";
  EXPECT_FALSE(bar->button("refreshAction")->isEnabled()) << "one has no template";

  // The switch: some show progress, so all switch to it; then all show it, so all go back.
  t->contents[0]->showProgress.set(true);
  bar->button("toggleAction")->click();
  EXPECT_TRUE(t->contents[0]->showProgress.value() && t->contents[1]->showProgress.value());
  bar->button("toggleAction")->click();
  EXPECT_FALSE(t->contents[0]->showProgress.value() || t->contents[1]->showProgress.value());
  EXPECT_EQ(card(0)->strip()->face(), ProgressStrip::Face::device);

  bar->button("clearAction")->click();
  EXPECT_TRUE(page->selectedContents().isEmpty());
  // The bar also slides out, so it is still visible for a while after the selection is cleared;
  // the test waits past the 300 ms again.
  advance(310);
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(RefreshInfoTest, TheStatusLineCountsRetriesUntilTheAttemptSucceeds) {
  using S = RefreshStatus;
  struct Case {
    S status;
    int retries;
    const char* line;
  };
  // The retry count stands before the status while it is above zero and the attempt has not
  // succeeded. Two retries give "2/6 重试中", none gives the bare status, and a success after three
  // retries drops the count.
  for (const Case& c : {Case{S::retrying, 2, "2/6 重试中"}, Case{S::connectFailed, 6, "6/6 连接失败"},
                        Case{S::transferring, 0, "数据传输中"}, Case{S::transferSuccess, 3, "刷新成功"},
                        Case{S::transferSuccess, 0, "刷新成功"}}) {
    RefreshLog l;
    l.status = c.status;
    l.retryCount = c.retries;
    EXPECT_EQ(RefreshRules::statusLine(l), QString::fromUtf8(c.line));
  }
  // 0.426 is 42.6 percent and is rounded to 43; cutting off the decimals would give 42.
  EXPECT_EQ(RefreshRules::percentText(0.426), QStringLiteral("43%"));
}

TEST_F(RefreshInfoTest, TheStripFollowsTheEntrysLogThroughTheListOfLogs) {
  const RefreshPtr t = task(DeviceType::RA_074, {bind(device("RA_074_A", kA, 50))}, addTemplate("Hall", 800, 480));
  show(t);
  ProgressStrip* strip = card(0)->strip();
  EXPECT_EQ(strip->face(), ProgressStrip::Face::device);
  EXPECT_EQ(strip->swapButton()->toolTip(), QStringLiteral("显示刷新进度"));
  strip->swapButton()->click();
  // Swapping works without a log as well: the strip then has a face that stands for the missing
  // log. The button's label names what the next press will show.
  EXPECT_EQ(strip->face(), ProgressStrip::Face::noLog);
  EXPECT_EQ(strip->swapButton()->accessibleName(), QStringLiteral("显示设备信息"));

  // A first attempt, retrying: the bar in red, the retry count before the status.
  const RefreshLogPtr first = addLog("log-1", RefreshStatus::retrying, 2, 0.5);
  t->contents[0]->refreshLogId = "log-1";
  settle();
  ASSERT_EQ(strip->face(), ProgressStrip::Face::progress);
  EXPECT_EQ(strip->statusLabel()->text(), QStringLiteral("2/6 重试中"));
  EXPECT_EQ(strip->percentLabel()->text(), QStringLiteral("50%"));
  EXPECT_EQ(strip->barColour(), QColor(0xF4, 0x43, 0x36));
  // Polishing first applies any pending style, so the palette read here is the one the label is
  // painted with.
  auto textColour = [&] {
    strip->statusLabel()->ensurePolished();
    return strip->statusLabel()->palette().color(QPalette::WindowText);
  };
  EXPECT_EQ(textColour(), QColor(0xF4, 0x43, 0x36));
  // Only the progress changes here, and the status text must keep its red through such an update.
  first->update([](RefreshLog& l) { l.progress = 0.6; });
  EXPECT_EQ(textColour(), QColor(0xF4, 0x43, 0x36));
  first->update([](RefreshLog& l) {
    l.status = RefreshStatus::transferring;
    l.progress = 0.75;
  });
  // The retry count is still 2 in the log, so it stays in front of the new status, while bar and
  // text leave the red of retrying.
  EXPECT_EQ(strip->statusLabel()->text(), QStringLiteral("2/6 数据传输中"));
  EXPECT_EQ(strip->percentLabel()->text(), QStringLiteral("75%"));
  EXPECT_EQ(strip->barColour(), QColor(0x21, 0x96, 0xF3));
  EXPECT_EQ(textColour(), QColor(Qt::black));

  // A second refresh gives the entry a new log id without a word: the list of logs tells.
  addLog("log-2", RefreshStatus::scanning);
  t->contents[0]->refreshLogId = "log-2";
  settle();
  // log-1 is still in the list, so the strip has to look up its log by the entry's id and cannot
  // hold on to the one it had.
  EXPECT_EQ(strip->log()->value().id, QStringLiteral("log-2"));
  EXPECT_EQ(strip->statusLabel()->text(), QStringLiteral("扫描设备中"));
  // The log page deletes it.
  engine->refreshLogs.removeIf([](const RefreshLogPtr& l) { return l->value().id == QLatin1String("log-2"); });
  settle();
  // The entry still names log-2. With that log gone the strip shows the face without a log and
  // does not fall back to log-1.
  EXPECT_EQ(strip->face(), ProgressStrip::Face::noLog);
}

TEST_F(RefreshInfoTest, TheFacesOfferedAreThoseEverySelectedTypeSupports) {
  auto entryOf = [](const char* name, quint64 address) {
    return std::make_shared<RefreshContent>(makeObservable(device(QString::fromUtf8(name), address)), nullptr);
  };
  const auto card = entryOf("RA_074_A", kA), label = entryOf("RD_026_B", kB), seven = entryOf("RE_040_C", kC),
             unknown = entryOf("XX_999", kC);
  struct Case {
    QList<RefreshContentPtr> entries;
    QList<Side> faces;
  };
  // The result is the intersection over the entries: A, B, AB for the card and A for the label
  // leave A. An unknown type supports no face, so it empties the result even next to a card.
  for (const Case& c : {Case{{card}, {Side::a, Side::b, Side::ab}}, Case{{label}, {Side::a}}, Case{{card, label}, {Side::a}},
                        Case{{card, seven}, {Side::a}}, Case{{unknown}, {}}, Case{{card, unknown}, {}}})
    EXPECT_EQ(RefreshRules::offeredFaces(c.entries), c.faces);

  // No shared face: no radio, and "执行任务 " always asks for one.
  const TemplatePtr hall = addTemplate("Hall", 800, 480);
  // The entry gets a template, so a missing one cannot be what holds the dialog back.
  unknown->template_ = hall->copy();
  auto* dialog = new RefreshDeviceDialog(task(DeviceType::RA_074, {}), {unknown});
  dialog->show();
  EXPECT_TRUE(dialog->faceButtons().isEmpty());
  dialog->executeButton()->click();
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择刷新面"));
  EXPECT_TRUE(dialog->isVisible());
  dialog->reject();
}

TEST_F(RefreshInfoTest, ExecuteStartsTheBatchOnTheChosenFaceOnlyWithBluetoothOn) {
  const RefreshPtr t = task(DeviceType::RA_074, {bind(device("RA_074_A", kA, 50)), bind(device("RA_074_B", kB, 50))},
                            addTemplate("Hall", 800, 480));
  show(t);
  page->selectAllVisible(true);
  page->bar()->button("refreshAction")->click();
  settle();
  auto* d = dialog<RefreshDeviceDialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->centreLabel()->text(), QStringLiteral("共 2 个设备"));
  QStringList labels;
  for (QRadioButton* r : d->faceButtons()) labels << r->text();
  EXPECT_EQ(labels, QStringList({"A", "B", "AB"}));
  EXPECT_EQ(a11y::report(d), "");

  d->executeButton()->click();
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择刷新面"));
  // Index 2 is "AB", as the labels above show; the logs are checked for that side at the end.
  d->faceButtons()[2]->click();
  central->setAdapterState(BleAdapterState::poweredOff);
  settle();
  d->executeButton()->click();
  EXPECT_EQ(loading->current()->text, QStringLiteral("蓝牙未打开"));
  // With Bluetooth off the press ends in a message: no log was created. The dialog stays open with
  // its face chosen, so the next press needs no new choice.
  EXPECT_TRUE(engine->refreshLogs.isEmpty());

  central->setAdapterState(BleAdapterState::poweredOn);
  settle();
  d->executeButton()->click();
  settle();
  EXPECT_EQ(dialog<RefreshDeviceDialog>(), nullptr);
  ASSERT_EQ(engine->refreshLogs.size(), 2);
  for (const RefreshContentPtr& e : t->contents) {
    EXPECT_TRUE(e->showProgress.value());
    // refreshLog() is dereferenced on the following line, so an entry without a log id has to end
    // the test here.
    ASSERT_TRUE(e->refreshLogId.has_value());
    EXPECT_EQ(e->refreshLog()->value().side, Side::ab);
  }
  // Stored and live ids agree only if the task is written after the batch has handed out its log
  // ids.
  EXPECT_EQ(stored(t)->contents[1]->refreshLogId, t->contents[1]->refreshLogId) << "the new log ids are stored";
  EXPECT_EQ(card(0)->strip()->face(), ProgressStrip::Face::progress);
}
