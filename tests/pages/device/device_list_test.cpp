// The device list and its picker mode: which rows it lists, how it pages, sorts and reports ticks,
// its header buttons, and deletion.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "accessibility_check.h"
#include "device_filter.h"
#include "device_fixture.h"
#include "device_format.h"
#include "device_page.h"
#include "device_routes.h"
#include "device_widgets.h"
#include "widgets/confirm_dialog.h"
#include "home_page.h"
#include "tab_navigator.h"
#include "widgets/paginated_table.h"

namespace {

QStringList ids(const QList<BleDevicePtr>& rows) {
  QStringList out;
  for (const BleDevicePtr& d : rows) out << d->value().deviceId();
  return out;
}

class DeviceListTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    a = bind(device("RA_074_A1", 0xA4C138F01101, 90, QStringLiteral("我的桌牌"), 4000));
    b = bind(device("RD_026_B1", 0xA4C138F0AB02, 30, QStringLiteral("Hall ab"), 3000));
    c = bind(device("RE_040_C1", 0xA4C138F03303, 20, QStringLiteral("AB lobby"), 2000));
    // Stored long ago by another program: no known type, no name, no battery or version.
    d = bind(device(std::nullopt, 0xA4C138F04404, std::nullopt, {}, 1000));
  }
  void TearDown() override {
    page.reset();
    closeDialogs();
    DeviceFixture::TearDown();
  }

  DevicePage* open(DevicePage::Options options = {}) {
    page = std::make_unique<DevicePage>(std::move(options));
    return showWidget(page.get());
  }
  QTableView* view() { return page->table()->view(); }
  QString cell(int pageRow, int column) {
    return view()->model()->index(pageRow, column + 1).data().toString();
  }
  void tick(int sourceRow, bool on = true) { const_cast<ListTableModel<BleDevicePtr>&>(page->rows()).setRowSelected(sourceRow, on); }

  BleDevicePtr a, b, c, d;
  std::unique_ptr<DevicePage> page;
};

TEST_F(DeviceListTest, ListsBySearchExclusionAndTypeAsTyped) {
  struct Case {
    const char* keyword;
    QStringList exclude;
    std::optional<DeviceType> type;
    QStringList expected;
  };
  const QString A = a->value().deviceId(), B = b->value().deviceId(), C = c->value().deviceId(), D = d->value().deviceId();
  const Case cases[] = {
      {"", {}, std::nullopt, {A, B, C, D}},
      {"   ", {}, std::nullopt, {A, B, C, D}},  // blanks search nothing
      {"f011", {}, std::nullopt, {A}},          // the address, lower-cased
      {"ab", {}, std::nullopt, {B}},            // B's address holds AB; C's name holds it only in upper case
      {"AB", {}, std::nullopt, {B, C}},         // C by its name as typed, B by its address
      {"Hall", {}, std::nullopt, {B}},
      {"hall", {}, std::nullopt, {}},           // names compare case-sensitively
      {"", {B}, std::nullopt, {A, C, D}},
      {"", {}, DeviceType::RD_026, {B}},
      {"", {}, DeviceType::RA_074, {A}},        // the device of no known type only under "全部"
      {"ab", {}, DeviceType::RE_040, {}},
      {"--", {}, std::nullopt, {D}},            // its name shows as "--"
  };
  for (const Case& k : cases) {
    DeviceFilter f{QString::fromUtf8(k.keyword), k.exclude, k.type};
    bool untouched = false;
    EXPECT_EQ(ids(f.apply(bound->bleDevices.items(), [](const BleDevicePtr& p) -> const BleDevice& { return p->value(); },
                          &untouched)),
              k.expected)
        << k.keyword;
    EXPECT_EQ(untouched, !f.searching() && k.exclude.isEmpty() && !k.type) << k.keyword;
  }
  // An empty registry lists nothing and skips the search.
  bound->bleDevices.clear();
  EXPECT_TRUE(DeviceFilter{QStringLiteral("ab")}.apply(bound->bleDevices.items(), [](const BleDevicePtr& p) -> const BleDevice& {
                return p->value();
              }).isEmpty());
}

TEST_F(DeviceListTest, PageShowsTheRegistryAndFollowsItsFiltersAndChanges) {
  open();
  EXPECT_EQ(ids(page->rows().rows()), ids(bound->bleDevices.items()));
  page->searchField()->setText(QStringLiteral("AB"));
  EXPECT_EQ(ids(page->rows().rows()), (QStringList{b->value().deviceId(), c->value().deviceId()}));
  page->searchField()->clear();
  page->typeBox()->activated(page->typeBox()->findText(QStringLiteral("标签（2.66寸）")));
  EXPECT_EQ(ids(page->rows().rows()), QStringList{b->value().deviceId()});
  EXPECT_EQ(page->typeBox()->count(), 4);
  EXPECT_EQ(page->typeBox()->itemText(1), "会议桌牌（7.4寸）");
  page->typeBox()->activated(0);  // "全部"
  // A bind elsewhere lists the device at once.
  bound->bleDevices.insert(0, makeObservable(device("RA_074_N", 0xA4C138F05505, 70, QStringLiteral("新"))));
  EXPECT_EQ(cell(0, DevicePage::name), "新");
}

TEST_F(DeviceListTest, TypingOrChoosingATypeJumpsToThePageOneARegistryChangeDoesNot) {
  for (int i = 0; i < 25; ++i) bind(device("RA_074_X", 0xB00000000000ull + i, 60, QStringLiteral("桌牌%1").arg(i)));
  open();
  auto toPage3 = [&] {
    page->table()->pageTo(20);
    ASSERT_EQ(page->firstRowIndex(), 20);
  };
  toPage3();
  bound->bleDevices.prepend(makeObservable(device("RA_074_Y", 0xC00000000001, 60)));
  EXPECT_EQ(page->firstRowIndex(), 20);
  page->searchField()->setText(QStringLiteral("桌牌"));
  EXPECT_EQ(page->firstRowIndex(), 0);
  toPage3();
  page->typeBox()->activated(1);
  EXPECT_EQ(page->firstRowIndex(), 0);
}

TEST_F(DeviceListTest, BatteryCellColoursItsPercentageAndShowsItsTimes) {
  struct Case {
    int level;
    QRgb colour;
  };
  for (const Case& k : {Case{20, 0xFFF1385A}, Case{21, 0xFFFBB32C}, Case{40, 0xFFFBB32C}, Case{41, 0xFF000000}})
    EXPECT_EQ(DeviceFormat::percentColor(k.level), k.colour) << k.level;
  open();
  const QModelIndex cellC = view()->model()->index(2, DevicePage::battery + 1);  // c: 20 %
  EXPECT_EQ(cellC.data().toString(), "20%");
  EXPECT_EQ(cellC.data(Qt::ForegroundRole).value<QColor>().rgba(), 0xFFF1385A);
  EXPECT_EQ(cellC.data(Qt::ToolTipRole).toString(), "更新时间：" + DeviceFormat::dateTime(2000));
  EXPECT_FALSE(cellC.data(TableRole::subtitle).toString().isEmpty());
}

TEST_F(DeviceListTest, StoredDeviceWithoutTypeNameOrBatteryShowsDashes) {
  open();
  const int row = 3;  // d
  EXPECT_EQ(cell(row, DevicePage::name), "--");
  EXPECT_EQ(cell(row, DevicePage::battery), "--");
  EXPECT_EQ(cell(row, DevicePage::type), "--");
  // Sorting by type or battery copes with the missing values.
  page->table()->clickHeader(DevicePage::type);
  page->table()->clickHeader(DevicePage::battery);
  EXPECT_EQ(page->rows().rows().first(), d);
}

TEST_F(DeviceListTest, HeaderButtonsFollowTicksAndAnyBatteryRefresh) {
  open();
  EXPECT_FALSE(page->batteryButton()->isVisible());
  EXPECT_FALSE(page->deleteButton()->isVisible());
  tick(1);
  EXPECT_TRUE(page->batteryButton()->isVisible());
  EXPECT_TRUE(page->deleteButton()->isVisible());
  EXPECT_EQ(page->batteryButton()->text(), "电量更新");
  // A refresh of any bound device, listed or not, holds the button.
  page->searchField()->setText(QStringLiteral("Hall"));
  a->update([](BleDevice& x) { x.isBatteryUpdating = true; });
  EXPECT_EQ(page->batteryButton()->text(), "更新中...");
  EXPECT_FALSE(page->batteryButton()->isEnabled());
  a->update([](BleDevice& x) { x.isBatteryUpdating = false; });
  EXPECT_TRUE(page->batteryButton()->isEnabled());
  tick(0, false);
  EXPECT_FALSE(page->batteryButton()->isVisible());
  EXPECT_FALSE(page->deleteButton()->isVisible());
}

TEST_F(DeviceListTest, BatteryButtonRefreshesTheTickedDevices) {
  open();
  tick(0);
  tick(2);
  page->batteryButton()->click();
  runUntil([&] { return a->value().isBatteryUpdating; }, 1000);
  EXPECT_TRUE(a->value().isBatteryUpdating);
  EXPECT_TRUE(c->value().isBatteryUpdating);
  EXPECT_FALSE(b->value().isBatteryUpdating);
  // Nobody answers: after 60 s the flags clear and the failures are listed.
  runUntil([&] { return !notices->messages().isEmpty(); });
  EXPECT_EQ(notices->messages().last().title, "共2个电量更新失败");
  EXPECT_FALSE(a->value().isBatteryUpdating);
}

TEST_F(DeviceListTest, SortReordersTheRegistryUnlessAFilterIsInForce) {
  open();
  EXPECT_EQ(page->sortColumnIndex(), DevicePage::createTime);
  EXPECT_FALSE(page->sortAscending());
  page->table()->clickHeader(DevicePage::name);  // ascending, by name as text
  EXPECT_TRUE(page->sortAscending());
  const QStringList byName = {d->value().deviceId(), c->value().deviceId(), b->value().deviceId(), a->value().deviceId()};
  EXPECT_EQ(ids(page->rows().rows()), byName);  // "--" < "AB lobby" < "Hall ab" < "我的桌牌"
  EXPECT_EQ(ids(bound->bleDevices.items()), byName);
  // With a search the rows are a copy: the registry keeps its order.
  page->searchField()->setText(QStringLiteral("a"));
  page->table()->clickHeader(DevicePage::battery);
  EXPECT_EQ(ids(page->rows().rows()).first(), d->value().deviceId());
  EXPECT_EQ(ids(bound->bleDevices.items()), byName);
  // A re-list does not sort again.
  page->searchField()->setText(QString());
  EXPECT_EQ(ids(page->rows().rows()), byName);
}

TEST_F(DeviceListTest, PickerHidesManagementListsOnlyItsTypeAndReportsEveryTick) {
  QList<QStringList> heard;
  bind(device("RD_026_B2", 0xA4C138F0AB03, 70));
  DevicePage::Options o;
  o.onRefreshSelected = [&](const QList<BleDevicePtr>& selected) { heard << ids(selected); };
  o.excludeDevices = {b->value().deviceId()};
  o.deviceType = DeviceType::RD_026;
  open(o);
  EXPECT_EQ(page->rows().columnCount(), 5);  // no "操作"
  EXPECT_EQ(page->batteryButton(), nullptr);
  EXPECT_EQ(page->deleteButton(), nullptr);
  EXPECT_EQ(page->addButton(), nullptr);
  EXPECT_EQ(page->typeBox(), nullptr);
  ASSERT_EQ(page->rows().rowCount(), 1);
  const QString other = page->rows().rows().first()->value().deviceId();
  tick(0);
  tick(0);  // unchanged, reported again
  tick(0, false);
  QTest::mouseClick(page->table()->selectAllBox(), Qt::LeftButton);
  EXPECT_EQ(heard, (QList<QStringList>{{other}, {other}, {}, {other}}));
  EXPECT_EQ(a11y::report(page.get()), "");
}

TEST_F(DeviceListTest, DeleteTakesTheTickedDevicesOutOfTheBoxThenTheList) {
  open();
  tick(0);
  tick(1);
  page->deleteButton()->click();
  auto* dialog = openDialog<ConfirmDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "删除设备");
  EXPECT_EQ(a11y::report(dialog), "");
  dialog->confirmButton()->click();
  runUntil([] { return false; }, 10);
  EXPECT_EQ(ids(bound->bleDevices.items()), (QStringList{c->value().deviceId(), d->value().deviceId()}));
  EXPECT_FALSE(BoxStore::deviceBox().contains(a->value().deviceId()));
  EXPECT_TRUE(BoxStore::deviceBox().contains(c->value().deviceId()));
  EXPECT_EQ(loading->calls(), (QList<RecordingLoading::Call>{{RecordingLoading::Op::show, "删除中..."},
                                                             {RecordingLoading::Op::success, "删除成功"},
                                                             {RecordingLoading::Op::dismissBusy, {}}}));
  EXPECT_EQ(openDialog<ConfirmDialog>(), nullptr);
}

TEST_F(DeviceListTest, FailedDeletionKeepsTheListAndItsMessageStaysForItsTime) {
  open();
  tick(0);
  const QStringList before = ids(bound->bleDevices.items());
  BoxStore::closeForTests();  // the box refuses the write
  page->deleteSelected();
  EXPECT_EQ(ids(bound->bleDevices.items()), before);
  EXPECT_EQ(loading->calls().last().op, RecordingLoading::Op::dismissBusy);
  ASSERT_TRUE(loading->current().has_value());
  EXPECT_EQ(loading->current()->text, "删除失败");
  advance(2000);
  EXPECT_FALSE(loading->current().has_value());
}

TEST_F(DeviceListTest, DetailOpensTheDeviceAndAWrongArgumentShowsThe404Page) {
  AppPages& pages = AppPages::to();
  registerDevicePages(pages);
  HomePage home;
  showWidget(&home, {1080, 720});
  pages.currentIndex.set(1);
  QApplication::processEvents();
  TabNavigator* nav = pages.navigator(1);
  auto* list = dynamic_cast<DevicePage*>(nav->top());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(a11y::report(&home), "");
  list->table()->onAction(2, DevicePage::action);
  EXPECT_EQ(nav->routeNames().last(), "/device/info");
  EXPECT_EQ(nav->top()->objectName(), "deviceInfoPage");
  EXPECT_EQ(a11y::report(&home), "");
  nav->pop();
  pages.push(QStringLiteral("/device/info"), std::any(42));
  EXPECT_NE(nav->top()->findChild<QWidget*>("notFound"), nullptr);
  nav->pop();
  pages.push(QStringLiteral("/device/info"), std::any(BleDevicePtr()));
  EXPECT_NE(nav->top()->findChild<QWidget*>("notFound"), nullptr);
  nav->pop();
  // The add button opens the search page on the device tab.
  list->addButton()->click();
  EXPECT_EQ(nav->routeNames().last(), "/device/search");
  EXPECT_EQ(a11y::report(&home), "");
}

}  // namespace
