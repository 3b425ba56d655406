// The search page (scan, filter, the two views, the bound marks) and the bind dialog (suggested name,
// validation, the bind flow and its failure).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accessibility_check.h"
#include "bind_dialog.h"
#include "cross_fade.h"
#include "device_fixture.h"
#include "device_widgets.h"
#include "search_device_page.h"

namespace {

// Exercises the search page on a simulated scan and the bind dialog on a device built by hand,
// both in virtual time. SearchPageTest shows a page that starts its own scan, then reads the
// filtered rows from the model behind the views. BindDialogTest opens dialogs directly and follows
// a bind through the loading messages, the device box and the bound list. That bound list links
// the two halves: the page's marks and its bind buttons depend on it, so page tests insert into it
// instead of running the dialog.
SimDeviceSpec sim(const char* name, quint64 address, int rssi) {
  SimDeviceSpec s;
  s.name = QString::fromLatin1(name);
  s.address = address;
  s.rssi = rssi;
  s.battery = 77;
  s.version = 4;
  return s;
}

class SearchPageTest : public DeviceFixture {
 protected:
  void SetUp() override {
    // Listed strongest first, so model row 0 is Hall, row 1 Desk and row 2 Door; the tests below
    // rely on these indexes.
    simulatedDevices = {sim("RA_074_Hall", 0xA4C138F01101, -40), sim("RD_026_Desk", 0xA4C138F0AB02, -50),
                        sim("RE_040_Door", 0xA4C138F03301, -60)};
    DeviceFixture::SetUp();
  }
  void TearDown() override {
    // Leaving the page stops its scan and clears the hold on the service, so it must go while the
    // fixture's services still exist.
    page.reset();
    closeDialogs();
    DeviceFixture::TearDown();
  }
  SearchDevicePage* open() {
    page = std::make_unique<SearchDevicePage>();
    showWidget(page.get());
    advance(1500);  // the scan starts after the first frame; the devices advertise
    return page.get();
  }
  QStringList shown() const {
    QStringList out;
    for (const auto& d : page->model()->rows()) out << d->deviceId();
    return out;
  }

  std::unique_ptr<SearchDevicePage> page;
};

TEST_F(SearchPageTest, OpensOnAnEmptyListStartsAndHoldsTheScan) {
  // A leftover from an earlier scan; constructing the page is enough to empty the list, before
  // anything is shown.
  ble->devices.append(std::make_shared<BleDevice>(device("RA_074_OLD", 0x1)));
  // Built by hand because open() would already run past the first frame, and the state before it
  // is checked here.
  page = std::make_unique<SearchDevicePage>();
  EXPECT_TRUE(ble->devices.isEmpty());
  EXPECT_FALSE(ble->isScanning.value());  // not before the first frame
  showWidget(page.get());
  advance(1500);
  EXPECT_TRUE(ble->isScanning.value());
  EXPECT_TRUE(ble->holdScan);
  EXPECT_EQ(shown().size(), 3);
  EXPECT_EQ(page->scanButton()->text(), "停止搜索");
  EXPECT_TRUE(page->banner()->showsScanning());
  EXPECT_EQ(a11y::report(page.get()), "");
  // Leaving stops the scan.
  page.reset();
  advance(10);
  EXPECT_FALSE(ble->isScanning.value());
  EXPECT_FALSE(ble->holdScan);
}

TEST_F(SearchPageTest, AFailedStartAsksToCheckBluetooth) {
  // Set before open(), since the page tries to start its scan while open() advances the time.
  central->setAdapterState(BleAdapterState::poweredOff);
  open();
  ASSERT_EQ(notices->messages().size(), 1);
  EXPECT_EQ(notices->messages().first(), (MessageDialog{"提示", "请检查蓝牙是否开启"}));
  EXPECT_EQ(page->scanButton()->text(), "蓝牙未开启");
  EXPECT_FALSE(page->scanButton()->isEnabled());
  EXPECT_FALSE(ble->holdScan);
}

TEST_F(SearchPageTest, FilterMatchesTheNameInAnyCaseAndTheAddress) {
  open();
  struct Case {
    const char* filter;
    QStringList expected;
  };
  // Each filter replaces the one before, so the cases also show that rows hidden by one filter
  // return for the next.
  for (const Case& c : {Case{"", {"A4C138F01101", "A4C138F0AB02", "A4C138F03301"}}, Case{"hall", {"A4C138F01101"}},
                        Case{"DESK", {"A4C138F0AB02"}}, Case{"rd_026", {"A4C138F0AB02"}},
                        Case{"f0ab", {"A4C138F0AB02"}},     // part of the address, as the hint invites
                        Case{"a4c138f033", {"A4C138F03301"}}, Case{"nothing", {}}}) {
    page->filterField()->setText(QString::fromUtf8(c.filter));
    EXPECT_EQ(shown(), c.expected) << c.filter;
  }
  // The clear button appears with text and empties the field.
  page->filterField()->setText(QStringLiteral("x"));
  // The cast gives access to clearButton(). It is unchecked, so it holds only while the page
  // really creates a FilterField here.
  auto* field = static_cast<FilterField*>(page->filterField());
  EXPECT_TRUE(field->clearButton()->isVisible());
  EXPECT_EQ(a11y::report(page.get()), "");
  field->clearButton()->click();
  EXPECT_TRUE(page->filterField()->text().isEmpty());
  EXPECT_EQ(shown().size(), 3);
}

TEST_F(SearchPageTest, ABindMarksTheCardAtOnceAndTheViewToggleReturnsToTheGrid) {
  open();
  const QModelIndex first = page->model()->index(0);
  EXPECT_FALSE(first.data(DiscoveredModel::bound).toBool());
  // A copy goes into the bound list, so the mark cannot depend on both lists sharing one object.
  // No time is advanced before the next check: the model has to answer from the bound list at
  // once.
  bound->bleDevices.insert(0, makeObservable(BleDevice(*page->model()->at(0))));
  EXPECT_TRUE(first.data(DiscoveredModel::bound).toBool());
  EXPECT_TRUE(first.data(Qt::AccessibleTextRole).toString().endsWith("已绑定"));

  EXPECT_TRUE(page->isGrid());
  page->viewToggle()->click();
  EXPECT_FALSE(page->isGrid());
  EXPECT_EQ(page->views()->currentWidget(), page->listView());
  // Checked straight after the click, with no time advanced, while the fade is still under way.
  EXPECT_NE(page->views()->fadingPicture(), nullptr);  // the old view fades out
  page->viewToggle()->click();
  EXPECT_TRUE(page->isGrid());
  EXPECT_EQ(page->views()->currentWidget(), page->gridView());
}

TEST_F(SearchPageTest, BindButtonOpensTheDialogOnlyForUnboundDevices) {
  open();
  DiscoveredView* grid = page->gridView();
  const QModelIndex i = page->model()->index(1);
  // The button is addressed by its rectangle within the view, so the click goes to the viewport at
  // that spot rather than to a button widget.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->buttonRect(i).center());
  auto* dialog = openDialog<BindDeviceAlertDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->facts()->valueText("蓝牙名称"), "RD_026_Desk");
  EXPECT_EQ(dialog->facts()->valueText("设备类型"), "标签(2.66寸)");
  EXPECT_EQ(dialog->facts()->valueText("宽x高"), "296x152");
  EXPECT_EQ(a11y::report(dialog), "");
  // Removed now, because the search for an open dialog further down must find none.
  delete dialog;
  // A bound device's button does nothing; the keyboard presses the current card's button.
  bound->bleDevices.insert(0, makeObservable(BleDevice(*page->model()->at(1))));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->buttonRect(i).center());
  EXPECT_EQ(openDialog<BindDeviceAlertDialog>(), nullptr);
  grid->setFocus();
  // Row 2 is still unbound; on row 1, bound above, the key press would not show whether the
  // keyboard works.
  grid->setCurrentIndex(page->model()->index(2));
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_NE(openDialog<BindDeviceAlertDialog>(), nullptr);
}

TEST_F(SearchPageTest, LeavingWhileARefreshWaitsClearsTheHoldButTheScanGoesOn) {
  open();
  // One waiting peripheral stands for a refresh that still needs the scan. Leaving gives up the
  // page's own hold but must not stop the scan under that refresh.
  ble->searchingPeripherals << BlePeripheral::fromAddress(0x1);
  page.reset();
  advance(10);
  EXPECT_FALSE(ble->holdScan);
  EXPECT_TRUE(ble->isScanning.value());
}

// ---------------------------------------------------------------------------------------- bind dialog

class BindDialogTest : public DeviceFixture {
 protected:
  void TearDown() override {
    closeDialogs();
    DeviceFixture::TearDown();
  }
  std::shared_ptr<BleDevice> discovered(const char* name = "RA_074_A1") {
    // The final 5 ends up as createTime, which lets the bind test tell the original object from
    // the stored copy.
    return std::make_shared<BleDevice>(device(QString::fromLatin1(name), 0xA4C138F01101, 90, {}, 5));
  }
  // The caller does not own the dialog: it deletes itself when a bind flow ends, and
  // closeDialogs() in TearDown deals with those still open. Use a QPointer where it may vanish
  // during the test.
  BindDeviceAlertDialog* openDialogFor(std::shared_ptr<BleDevice> d) {
    auto* dialog = new BindDeviceAlertDialog(std::move(d));
    dialog->show();
    return dialog;
  }
};

TEST_F(BindDialogTest, SuggestsMyTypeNameAndTheClockFromItsSixthDigit) {
  struct Case {
    const char* name;
    const char* expected;
  };
  for (const Case& c : {Case{"RA_074_A1", "我的会议桌牌_89600123"}, Case{"RB_074_A1", "我的会议桌牌_89600123"},
                        Case{"RD_026_B1", "我的标签_89600123"}, Case{"RE_040_C1", "我的七彩标签_89600123"}})
    EXPECT_EQ(suggestedDeviceName(*discovered(c.name), 1735689600123), c.expected) << c.name;
  // Two openings at different times suggest different names.
  auto* first = openDialogFor(discovered());
  // Moves the clock by 1234 ms, which changes the last digits and so the suffix.
  advance(1234);
  auto* second = openDialogFor(discovered());
  EXPECT_NE(first->form()->myName(), second->form()->myName());
  EXPECT_EQ(second->form()->nameField()->text(), second->form()->myName());
}

TEST_F(BindDialogTest, AnEmptyNameBindsNothingAndBlanksAreAName) {
  auto* dialog = openDialogFor(discovered());
  dialog->form()->nameField()->clear();
  dialog->form()->bindButton()->click();
  EXPECT_EQ(dialog->form()->errorText()->text(), "请输入设备名称");
  // No loading call at all: the empty name is refused before the busy message would show, and the
  // dialog stays open for another try.
  EXPECT_TRUE(loading->calls().isEmpty());
  EXPECT_TRUE(bound->bleDevices.isEmpty());
  EXPECT_TRUE(dialog->isVisible());

  dialog->form()->nameField()->setText(QStringLiteral("   "));
  dialog->form()->bindButton()->click();
  runUntil([&] { return !bound->bleDevices.isEmpty(); }, 100);
  ASSERT_EQ(bound->bleDevices.size(), 1);
  // The three blanks are stored untrimmed; only a truly empty text counts as missing.
  EXPECT_EQ(bound->bleDevices.at(0)->value()._myName, "   ");
}

TEST_F(BindDialogTest, BindStoresThenListsTheDeviceFirstAndTellsTheOperator) {
  // An older bound device is needed for the order to mean something: the new one must land at
  // index 0, ahead of it.
  bind(device("RD_026_OLD", 0xA4C138F09999, 40));
  // From here on this variable hides the fixture's device() helper, so the helper has to be called
  // above this line.
  auto device = discovered();
  QPointer<BindDeviceAlertDialog> dialog = openDialogFor(device);
  // Separates the moment of binding from the moment of opening, so the time checks below prove
  // that the stamps are taken at the bind.
  advance(77);
  const qint64 now = Scheduler::instance().nowMs();
  dialog->form()->nameField()->setText(QStringLiteral("主席台"));
  dialog->form()->bindButton()->click();
  runUntil([&] { return !dialog; }, 100);
  EXPECT_TRUE(dialog.isNull());  // closed and deleted after the flow
  ASSERT_EQ(bound->bleDevices.size(), 2);
  const BleDevice& b = bound->bleDevices.at(0)->value();
  EXPECT_EQ(b.deviceId(), "A4C138F01101");
  EXPECT_EQ(b._myName, "主席台");
  EXPECT_EQ(b.createTime, now);
  EXPECT_EQ(b.updateTime, now);
  EXPECT_TRUE(BoxStore::deviceBox().contains("A4C138F01101"));
  // The result toast is shown before the busy message is dismissed, so that dismissal must leave a
  // toast alone; the failure test checks this.
  EXPECT_EQ(loading->calls(), (QList<RecordingLoading::Call>{{RecordingLoading::Op::show, "绑定中..."},
                                                             {RecordingLoading::Op::toast, "绑定成功"},
                                                             {RecordingLoading::Op::dismissBusy, {}}}));
  // The discovered object itself is left as it was.
  EXPECT_EQ(device->createTime, 5);
}

TEST_F(BindDialogTest, AFailedSaveBindsNothingAndItsToastStays) {
  QPointer<BindDeviceAlertDialog> dialog = openDialogFor(discovered());
  // Closed only after the dialog is open, so that the bind's own write is what fails.
  BoxStore::closeForTests();
  dialog->form()->bindButton()->click();
  // The dialog closes after a failed save too; the toast and the log carry the news.
  runUntil([&] { return !dialog; }, 100);
  EXPECT_TRUE(bound->bleDevices.isEmpty());
  EXPECT_EQ(loading->calls(), (QList<RecordingLoading::Call>{{RecordingLoading::Op::show, "绑定中..."},
                                                             {RecordingLoading::Op::toast, "绑定失败"},
                                                             {RecordingLoading::Op::dismissBusy, {}}}));
  // Still present although dismissBusy was the last call: it ends the busy message, not the
  // failure toast that replaced it.
  ASSERT_TRUE(loading->current().has_value());
  EXPECT_EQ(loading->current()->text, "绑定失败");
  EXPECT_TRUE(logText.contains("绑定失败"));
}

}  // namespace
