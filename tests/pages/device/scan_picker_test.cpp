// The scanned-device picker: what it lists while a scan runs, its ticks, its scan button, and the
// scan it lets go when it closes.
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "accessibility_check.h"
#include "device_fixture.h"
#include "scan_control.h"
#include "scan_device_page.h"
#include "widgets/paginated_table.h"

namespace {

// Drives the picker page against simulated Bluetooth devices in virtual time. The fixture fills
// the device list, a test builds the page through open() or by hand, and a scan is started on the
// service with scanFor() or by the page's own button. Rows are read back as device ids; ticks go
// straight to the row model, and the callback given by open() appends the reported ids to heard.
// Page and tests share the scan service, so its flags can be set directly to imitate a refresh in
// progress.
SimDeviceSpec sim(const char* name, quint64 address, int rssi, qint64 appear = 0, int battery = 80) {
  SimDeviceSpec s;
  s.name = QString::fromLatin1(name);
  s.address = address;
  s.rssi = rssi;
  s.appearAfterMs = appear;
  s.battery = battery;
  return s;
}

class ScanPickerTest : public DeviceFixture {
 protected:
  void SetUp() override {
    // Signal strength sets the expected order: A1 (-40), C1 (-45), B1 (-50), A2 (-60), then the
    // eleven from -70 down to -80. Changing a value here moves rows that the tests address by
    // index.
    simulatedDevices = {sim("RA_074_A1", 0xA4C138F01101, -40), sim("RD_026_B1", 0xA4C138F02201, -50),
                        sim("RA_074_A2", 0xA4C138F01102, -60), sim("RE_040_C1", 0xA4C138F03301, -45)};
    // Eleven more table cards, weaker, for a second page.
    for (int i = 0; i < 11; ++i) simulatedDevices << sim("RA_074_Z", 0xB0000000A000ull + i, -70 - i, 0);
    // Stronger than the rest but absent until 5000 ms, so a list read after 1500 ms has 15 devices
    // and this one later becomes the sixteenth.
    simulatedDevices << sim("RA_074_LATE", 0xA4C138F0FFFF, -30, 5000);
    DeviceFixture::SetUp();
  }
  void TearDown() override {
    // Destroying the page acts on the scan service, so it comes before the base tears down. It
    // also ends the callback's use of heard, which, declared after page, would otherwise be
    // destroyed first.
    page.reset();
    closeDialogs();
    DeviceFixture::TearDown();
  }

  ScanDevicePage* open(QStringList exclude = {}, std::optional<DeviceType> type = std::nullopt) {
    page = std::make_unique<ScanDevicePage>([this](const QList<std::shared_ptr<BleDevice>>& s) {
      QStringList got;
      for (const auto& d : s) got << d->deviceId();
      heard << got;
    }, std::move(exclude), type);
    return showWidget(page.get());
  }
  // Showing the page starts no scan, so tests that need rows call this after open().
  void scanFor(qint64 ms) {
    runVoid(ble->startScan());
    advance(ms);
  }
  QStringList listed() const {
    QStringList out;
    for (const auto& d : page->rows().rows()) out << d->deviceId();
    return out;
  }
  void tick(int row, bool on) {
    // rows() gives out a const model, hence the cast. The index counts through the whole sorted
    // list, not the visible page.
    const_cast<ListTableModel<std::shared_ptr<BleDevice>>&>(page->rows()).setRowSelected(row, on);
  }

  std::unique_ptr<ScanDevicePage> page;
  QList<QStringList> heard;
};

TEST_F(ScanPickerTest, ListsTheScanOfItsTypeWithoutTheTasksDevicesAndNeverScansByItself) {
  open({QStringLiteral("A4C138F01102")}, DeviceType::RA_074);
  advance(3000);
  EXPECT_FALSE(ble->isScanning.value());
  EXPECT_TRUE(listed().isEmpty());
  scanFor(1500);
  EXPECT_EQ(listed().size(), 12);  // A1 and the eleven; not A2 (in the task), not B1 or C1
  EXPECT_FALSE(listed().contains("A4C138F01102"));
  EXPECT_FALSE(listed().contains("A4C138F02201"));
  EXPECT_EQ(listed().first(), "A4C138F01101");  // strongest signal first
  EXPECT_EQ(a11y::report(page.get()), "");
}

TEST_F(ScanPickerTest, ADeviceAppearingDuringTheScanKeepsThePage) {
  open();
  scanFor(1500);
  // The argument is a row, not a page number: row 10 begins the second page of the 15.
  page->table()->pageTo(10);
  ASSERT_EQ(page->firstRowIndex(), 10);
  advance(5000);  // the late, strong one arrives and goes to the top
  EXPECT_EQ(listed().first(), "A4C138F0FFFF");
  EXPECT_EQ(page->firstRowIndex(), 10);
}

TEST_F(ScanPickerTest, TickAndUntickReportTheWholeSelection) {
  open();
  scanFor(1500);
  tick(0, true);
  tick(1, true);
  tick(0, false);
  // Rows 0 and 1 are A1 (-40) and C1 (-45). The untick reports what is still selected, C1, not the
  // id that was removed.
  EXPECT_EQ(heard, (QList<QStringList>{{"A4C138F01101"}, {"A4C138F01101", "A4C138F03301"}, {"A4C138F03301"}}));
}

TEST_F(ScanPickerTest, AHostCallbackThatThrowsIsLoggedNotPassedOn) {
  page = std::make_unique<ScanDevicePage>([](const QList<std::shared_ptr<BleDevice>>&) { throw std::runtime_error("host broke"); },
                                          QStringList{}, std::nullopt);
  showWidget(page.get());
  scanFor(1500);
  EXPECT_NO_THROW(tick(0, true));
  EXPECT_TRUE(logText.contains("host broke"));
  EXPECT_TRUE(page->rows().isRowSelected(0));
}

TEST_F(ScanPickerTest, SearchOfBlanksListsAllAndPartOfAnAddressFindsTheDevice) {
  open();
  scanFor(1500);
  page->searchField()->setText(QStringLiteral("   "));
  EXPECT_EQ(listed().size(), 15);
  page->searchField()->setText(QStringLiteral("f022"));
  EXPECT_EQ(listed(), QStringList{"A4C138F02201"});
  page->searchField()->setText(QStringLiteral("RE_040"));
  EXPECT_EQ(listed(), QStringList{"A4C138F03301"});
}

TEST_F(ScanPickerTest, ASignalSortHoldsWhileAdvertsKeepComing) {
  open();
  scanFor(1500);
  page->table()->clickHeader(ScanDevicePage::rssi);  // the indicated column: now ascending
  EXPECT_TRUE(page->sortAscending());
  EXPECT_EQ(listed().last(), "A4C138F01101");
  // At 5500 ms the late device (-30) has joined at the strong end, while the eleventh weak card
  // (-70 - 10 = -80, address ending A00A) stays first.
  advance(4000);  // more adverts; the service sorts its own list strongest first again
  EXPECT_EQ(listed().last(), "A4C138F0FFFF");
  EXPECT_EQ(listed().first(), "B0000000A00A");
}

TEST_F(ScanPickerTest, ScanButtonFollowsTheAdapterAndRefusesToStopAHeldScan) {
  open();
  struct State {
    BleAdapterState adapter;
    const char* text;
    bool enabled;
  };
  // Powered on comes last because the click after the loop needs an enabled button.
  for (const State& s : {State{BleAdapterState::unsupported, "蓝牙不支持", false},
                         State{BleAdapterState::poweredOff, "蓝牙未开启", false},
                         State{BleAdapterState::poweredOn, "扫描设备", true}}) {
    central->setAdapterState(s.adapter);
    EXPECT_EQ(page->scanButton()->text(), s.text);
    EXPECT_EQ(page->scanButton()->isEnabled(), s.enabled);
  }
  page->scanButton()->click();
  runUntil([&] { return ble->isScanning.value(); }, 100);
  EXPECT_EQ(page->scanButton()->text(), "停止");

  // A refresh waits for a device: the stop is refused.
  ble->searchingPeripherals << BlePeripheral::fromAddress(0x1);
  page->scanButton()->click();
  // The condition is never true, so this simply runs for its limit and lets the refusal message
  // arrive.
  runUntil([] { return false; }, 10);
  ASSERT_EQ(notices->messages().size(), 1);
  EXPECT_EQ(notices->messages().last().content, ScanControl::kRefreshHolds);
  ble->searchingPeripherals.clear();
  // A battery refresh runs: refused too.
  BleDevicePtr dev = bind(device("RA_074_A1", 0xA4C138F01101));
  dev->update([](BleDevice& x) { x.isBatteryUpdating = true; });
  page->scanButton()->click();
  runUntil([] { return false; }, 10);
  EXPECT_EQ(notices->messages().last().content, ScanControl::kBatteryHolds);
  EXPECT_TRUE(ble->isScanning.value());
  dev->update([](BleDevice& x) { x.isBatteryUpdating = false; });
  // The hold flag alone does not block a stop by hand: the scan ends and the flag is cleared. The
  // refusals above came from the waiting peripheral and the battery update.
  ble->holdScan = true;
  page->scanButton()->click();
  runUntil([&] { return !ble->isScanning.value(); }, 100);
  EXPECT_FALSE(ble->holdScan);
  EXPECT_EQ(page->scanButton()->text(), "扫描设备");
}

TEST_F(ScanPickerTest, ClosingStopsTheScanUnlessARefreshHoldsIt) {
  open();
  scanFor(100);
  ble->holdScan = true;
  page.reset();
  // The stop completes after the page is gone; waiting for it also lets the second half begin with
  // no scan running.
  runUntil([&] { return !ble->isScanning.value(); }, 100);
  EXPECT_FALSE(ble->isScanning.value());

  open();
  scanFor(100);
  ble->searchingPeripherals << BlePeripheral::fromAddress(0x1);
  page.reset();
  advance(100);
  EXPECT_TRUE(ble->isScanning.value());
  EXPECT_FALSE(ble->holdScan);
}

}  // namespace
