#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "entities/ble_device.h"
#include "entities/info.h"
#include "entities/refresh.h"
#include "entities/refresh_log.h"
#include "entities/template.h"
#include "reactive/registry.h"
#include "services/refresh_logs.h"
#include "store/box_store.h"

namespace {

TemplatePtr labelTemplate(QList<BlockPtr> blocks = {}) {
  auto t = std::make_shared<Template>(QStringLiteral("t-1"), 296, 152, 1700000000000);
  for (auto& b : blocks) t->blocks.append(b);
  return t;
}

BlockPtr textBlock(const QString& key, const QString& value) {
  return std::make_shared<TextBlock>(KeyValueForm(key, BlockType::text, value), QSizeF(100.0, 40.0));
}

ValueMap logMap() {
  RefreshLog l;
  l.id = QStringLiteral("log-1");
  l.template_ = labelTemplate({textBlock(QStringLiteral("姓名"), QStringLiteral("张三"))});
  l.deviceName = QStringLiteral("会议室");
  l.deviceId = QStringLiteral("A4C138F0112B");
  l.status = RefreshStatus::transferSuccess;
  l.progress = 1;
  l.side = Side::ab;
  l.createTime = 1700000000123;
  l.startTime = 1700000001000;
  return l.toJson();
}

ValueMap with(ValueMap m, const char* key, Value v) {
  m.insert(key, std::move(v));
  return m;
}

ValueMap without(ValueMap m, const char* key) {
  m.remove(key);
  return m;
}

ValueMap deviceMap() {
  BleAdvertisement ad;
  ad.name = QStringLiteral("RD_026_01");
  ad.manufacturerSpecificData = {ManufacturerData{0x5A02, {}}};
  return BleDevice(ad, 1700000000000, QStringLiteral("前台"), BlePeripheral::fromAddress(0xA4C138F0112BULL), -50,
                   1700000000000)
      .toJson();
}

}  // namespace

TEST(RefreshLogModel, MapFormKeepsKeyOrderAndKinds) {
  const ValueMap m = logMap();
  QStringList keys;
  for (const Value& k : m.keys()) keys << k.toText();
  EXPECT_EQ(keys, QStringList({"id", "template", "deviceName", "deviceId", "status", "progress", "side", "createTime",
                               "startTime", "endTime"}));
  EXPECT_TRUE(m.value("progress").isFloat());
  EXPECT_EQ(m.value("status"), Value("transferSuccess"));
  EXPECT_EQ(m.value("side"), Value("ab"));
  EXPECT_TRUE(m.value("endTime").isNull());

  const RefreshLog back = RefreshLog::fromJson(m);
  EXPECT_EQ(back.toJson(), m);
  EXPECT_FALSE(back.endTime.has_value());
  EXPECT_EQ(back.retryCount, 0);
  EXPECT_FALSE(back.selected);
}

TEST(RefreshLogModel, DecodingRules) {
  const ValueMap good = logMap();
  struct Case {
    const char* what;
    ValueMap map;
    bool loads;
    RefreshStatus status;
    Side side;
  } cases[] = {
      {"binGenerateFailed kept", with(good, "status", "binGenerateFailed"), true, RefreshStatus::binGenerateFailed,
       Side::ab},
      {"unknown status", with(good, "status", "finished"), true, RefreshStatus::scanning, Side::ab},
      {"missing status", without(good, "status"), true, RefreshStatus::scanning, Side::ab},
      {"unknown side", with(good, "side", "c"), true, RefreshStatus::transferSuccess, Side::a},
      {"progress as integer", with(good, "progress", 1), false, {}, {}},
      {"missing id", without(good, "id"), false, {}, {}},
      {"template not a map", with(good, "template", "t-1"), false, {}, {}},
      {"createTime as float", with(good, "createTime", 1.0), false, {}, {}},
      {"startTime as text", with(good, "startTime", "now"), false, {}, {}},
      {"deviceId missing", without(good, "deviceId"), false, {}, {}},
  };
  for (const Case& c : cases) {
    if (!c.loads) {
      EXPECT_ANY_THROW(RefreshLog::fromJson(c.map)) << c.what;
      continue;
    }
    const RefreshLog l = RefreshLog::fromJson(c.map);
    EXPECT_EQ(l.status, c.status) << c.what;
    EXPECT_EQ(l.side, c.side) << c.what;
  }
}

TEST(RefreshModel, TaskMapFormAndDecoding) {
  ValueMap entry;
  entry.insert("bleDevice", deviceMap());
  entry.insert("template", Value());
  entry.insert("refreshLogId", Value());
  ValueMap task;
  task.insert("id", "r-1");
  task.insert("name", "三楼会议室");
  task.insert("createTime", 1700000000000);
  task.insert("deviceType", "RD_026");
  task.insert("contents", ValueList{Value(entry)});

  const RefreshPtr r = Refresh::fromJson(task);
  EXPECT_EQ(r->deviceType, DeviceType::RD_026);
  ASSERT_EQ(r->contents.size(), 1);
  EXPECT_EQ(r->contents[0]->template_, nullptr);
  EXPECT_FALSE(r->contents[0]->refreshLogId.has_value());
  EXPECT_FALSE(r->contents[0]->checked());
  EXPECT_EQ(r->toJson(), task);

  EXPECT_EQ(Refresh::fromJson(with(task, "deviceType", "RZ_999"))->deviceType, DeviceType::RA_074);
  EXPECT_EQ(Refresh::fromJson(without(task, "deviceType"))->deviceType, DeviceType::RA_074);
  EXPECT_TRUE(Refresh::fromJson(with(task, "contents", ValueList{}))->contents.isEmpty());
  EXPECT_ANY_THROW(Refresh::fromJson(without(task, "contents")));
  EXPECT_ANY_THROW(Refresh::fromJson(with(task, "createTime", "today")));
  EXPECT_ANY_THROW(Refresh::fromJson(with(task, "contents", ValueList{Value("x")})));
  EXPECT_ANY_THROW(Refresh::fromJson(with(task, "contents", ValueList{Value(with(entry, "refreshLogId", 7))})));

  const RefreshPtr withTemplate = Refresh::fromJson(
      with(task, "contents", ValueList{Value(with(with(entry, "template", labelTemplate()->toJson()), "refreshLogId", "l-9"))}));
  ASSERT_NE(withTemplate->contents[0]->template_, nullptr);
  EXPECT_EQ(withTemplate->contents[0]->refreshLogId, QStringLiteral("l-9"));
}

TEST(RefreshModel, RecordBindsFirstMatchingBlockAndSharesItsValue) {
  const BlockPtr lower = textBlock(QStringLiteral("姓名"), QStringLiteral("旧"));
  const BlockPtr upper = textBlock(QStringLiteral("姓名"), QStringLiteral("旧"));
  const BlockPtr qr = std::make_shared<QrCodeBlock>(KeyValueForm(QStringLiteral("姓名"), BlockType::qrCode, ""),
                                                    QSizeF(100.0, 100.0));
  RefreshContent entry(makeObservable(BleDevice::fromJson(deviceMap())), labelTemplate({lower, upper, qr}));

  Info::Fields f;
  f.id = QStringLiteral("i-1");
  f.typeKeyValues = {TypeKeyValue(QStringLiteral("姓名"), BlockType::text, QStringLiteral("李四")),
                     TypeKeyValue(QStringLiteral("职务"), BlockType::text, QStringLiteral("经理"))};
  Info record(f);
  int listHeard = 0;
  Subscription heard = entry.template_->blocks.listen([&] { ++listHeard; });
  EXPECT_EQ(entry.synchronizationInformation(record), 1);
  EXPECT_EQ(listHeard, 1) << "views re-listen to the shared value";

  EXPECT_EQ(lower->keyValueForm.value->value(), QStringLiteral("李四"));
  EXPECT_EQ(upper->keyValueForm.value->value(), QStringLiteral("旧"));
  EXPECT_EQ(qr->keyValueForm.value->value(), QString());
  record.typeKeyValues.at(0).value->set(QStringLiteral("王五"));
  EXPECT_EQ(lower->keyValueForm.value->value(), QStringLiteral("王五"));

  // No template, or only pictures: nothing to bind.
  RefreshContent bare(makeObservable(BleDevice::fromJson(deviceMap())), nullptr);
  EXPECT_EQ(bare.synchronizationInformation(record), 0);
  const BlockPtr picture = std::make_shared<ImageBlock>(QStringLiteral("assets/images/a.png"), QSizeF(50.0, 50.0));
  RefreshContent pictures(makeObservable(BleDevice::fromJson(deviceMap())), labelTemplate({picture}));
  const Value before = pictures.template_->toJson();
  EXPECT_EQ(pictures.synchronizationInformation(record), 0);
  EXPECT_EQ(pictures.template_->toJson(), before);
}

class RefreshStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    BoxStore::init(dir_.path());
    Registry::instance().clear();
  }
  void TearDown() override {
    Registry::instance().clear();
    BoxStore::closeForTests();
  }
  QTemporaryDir dir_;
};

TEST_F(RefreshStoreTest, SaveWritesTheMapUnderTheId) {
  const RefreshLog l = RefreshLog::fromJson(logMap());
  l.save();
  EXPECT_EQ(BoxStore::refreshLogBox().get(QStringLiteral("log-1")), Value(logMap()));

  Refresh task(QStringLiteral("r-1"), QStringLiteral("任务"), 1, DeviceType::RE_040);
  task.save();
  EXPECT_EQ(BoxStore::refreshBox().get(QStringLiteral("r-1")), Value(task.toJson()));
}

TEST_F(RefreshStoreTest, EntryFindsItsLogOnlyWhileListed) {
  auto service = std::make_shared<RefreshLogsService>(BoxStore::refreshLogBox());
  Registry::instance().put(service);
  RefreshContent entry(makeObservable(BleDevice::fromJson(deviceMap())), labelTemplate(), QStringLiteral("log-1"));
  EXPECT_EQ(entry.refreshLog(), nullptr);
  const RefreshLogPtr log = makeObservable(RefreshLog::fromJson(logMap()));
  service->refreshLogs.append(log);
  EXPECT_EQ(entry.refreshLog(), log);
  service->refreshLogs.removeAt(0);  // deleted on the log page
  EXPECT_EQ(entry.refreshLog(), nullptr);
  entry.refreshLogId.reset();
  EXPECT_EQ(entry.refreshLog(), nullptr);
}
