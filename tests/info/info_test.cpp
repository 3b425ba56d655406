/*
 * Checks how an Info record is decoded, written back and kept in its box. The InfoMap tests work
 * on value maps alone; the InfoBox tests use a store in a temporary directory and reopen it to see
 * what was really saved. The scheduler, registry, store and log output are shared by the whole
 * process, so a test that sets one of them has to undo that before the next test runs.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "entities/info.h"
#include "reactive/registry.h"
#include "run_sync.h"
#include "services/info_service.h"
#include "store/box_store.h"
#include "time/virtual_scheduler.h"
#include "utils/log.h"

namespace {

ValueMap record(std::initializer_list<ValueMap::Entry> e) { return ValueMap(e); }

// A complete record, so that tests using it differ only in id and creation time.
ValueMap stored(const QString& id, qint64 createTime) {
  return record({{"id", id}, {"title", "t"}, {"description", "d"}, {"typeKeyValues", ValueList{}},
                 {"isFavorite", false}, {"folderId", nullptr}, {"createTime", createTime}});
}

}  // namespace

TEST(InfoMap, DecodingDefaultsAndFailures) {
  // Only id and createTime are required; the checks below show what stands in for the other
  // fields.
  const InfoPtr bare = Info::fromJson(record({{"id", "a"}, {"createTime", 7}}));
  EXPECT_EQ(bare->title(), "标题");
  EXPECT_EQ(bare->description(), "描述");
  EXPECT_FALSE(bare->isFavorite());
  EXPECT_EQ(bare->folderId(), std::nullopt);
  EXPECT_TRUE(bare->typeKeyValues.isEmpty());
  EXPECT_FALSE(bare->selected());

  // An empty title is a value and is kept, as the default is for a missing one. A null list is
  // accepted and not counted among the failures below.
  const InfoPtr empty = Info::fromJson(record({{"id", "a"}, {"createTime", 7}, {"title", ""}, {"typeKeyValues", nullptr}}));
  EXPECT_EQ(empty->title(), "");

  // Each map has a single fault, so none can be refused for another reason. A creation time of 7.0
  // is bad because it is a double, though its value is whole.
  const ValueMap bad[] = {
      record({{"createTime", 7}}),
      record({{"id", "a"}}),
      record({{"id", "a"}, {"createTime", 7.0}}),
      record({{"id", 3}, {"createTime", 7}}),
      record({{"id", "a"}, {"createTime", 7}, {"title", 1}}),
      record({{"id", "a"}, {"createTime", 7}, {"isFavorite", "yes"}}),
      record({{"id", "a"}, {"createTime", 7}, {"typeKeyValues", "x"}}),
      record({{"id", "a"}, {"createTime", 7}, {"typeKeyValues", ValueList{Value("x")}}}),
      record({{"id", "a"}, {"createTime", 7}, {"typeKeyValues", ValueList{Value(record({{"type", "video"}, {"key", "k"}, {"value", "v"}}))}}}),
      record({{"id", "a"}, {"createTime", 7}, {"typeKeyValues", ValueList{Value(record({{"type", "text"}, {"key", "k"}}))}}}),
  };
  for (const ValueMap& m : bad) EXPECT_THROW(Info::fromJson(m), ValueError) << Value(m).debugString().toStdString();
}

TEST(InfoMap, RoundTripKeepsKeyOrderKindsAndFields) {
  // The fields are given in another order than the one expected below, and two are left out, so
  // the order must come from toJson and not from the input. The creation time does not fit in 32
  // bits, hence qint64.
  const InfoPtr info = Info::fromJson(record({{"createTime", qint64(1735689600123)},
                                              {"id", "6c1f3b7e-0000-4000-8000-000000000001"},
                                              {"folderId", "f1"},
                                              {"typeKeyValues", ValueList{Value(record({{"type", "text"}, {"key", "姓名"}, {"value", "张三"}})),
                                                                          Value(record({{"type", "qrCode"}, {"key", "码"}, {"value", "x"}}))}},
                                              {"isFavorite", true}}));
  const Value json = info->toJson();
  QStringList keys;
  for (const auto& [k, _] : json.toMap()) keys << k.toText();
  EXPECT_EQ(keys, (QStringList{"id", "title", "description", "typeKeyValues", "isFavorite", "folderId", "createTime"}));
  // It must still be an integer, or decoding the written record would refuse it, as it does 7.0.
  EXPECT_TRUE(json.toMap().value("createTime").isInt());
  EXPECT_EQ(Info::fromJson(json.toMap())->toJson(), json);
  EXPECT_EQ(info->typeKeyValues[1].type->value(), BlockType::qrCode);

  // Clearing the folder writes a null and keeps the key, which contains() checks by itself.
  info->folderId.set(std::nullopt);
  EXPECT_EQ(info->toJson().toMap().value("folderId"), Value());
  EXPECT_TRUE(info->toJson().toMap().contains("folderId"));
}

TEST(InfoMap, FromCustomMapTakesTitleFirstDescriptionLastAndOneTextFieldPerColumn) {
  // Fixes the clock at the start of 2025 in UTC, so that the creation time can be compared
  // exactly.
  auto vs = std::make_shared<VirtualScheduler>(1735689600000);
  Scheduler::setInstance(vs);
  const InfoPtr info = Info::fromCustomMap({{"姓名", "张三"}, {"职务", ""}, {"单位", "研发部"}});
  // Reset before the checks, so that a failed ASSERT cannot leave the virtual clock in place for
  // later tests.
  Scheduler::setInstance(nullptr);
  EXPECT_EQ(info->title(), "张三");
  EXPECT_EQ(info->description(), "研发部");
  ASSERT_EQ(info->typeKeyValues.size(), 3);
  EXPECT_EQ(info->typeKeyValues[1].key->value(), "职务");
  // An empty column still becomes a field; it is not dropped.
  EXPECT_EQ(info->typeKeyValues[1].value->value(), "");
  for (const TypeKeyValue& t : info->typeKeyValues) EXPECT_EQ(t.type->value(), BlockType::text);
  EXPECT_EQ(info->createTime, 1735689600000);
  // 32 hex digits and 4 hyphens. Position 14 comes after 8 digits, a hyphen, 4 digits and another
  // hyphen, and holds the version.
  EXPECT_EQ(info->id.size(), 36);
  EXPECT_EQ(info->id[14], u'4');  // UUID version 4
  EXPECT_FALSE(info->isFavorite());
  EXPECT_EQ(info->folderId(), std::nullopt);

  // With one column, the first and the last are the same, so title and description are equal.
  const InfoPtr one = Info::fromCustomMap({{"名称", "标签"}});
  EXPECT_EQ(one->title(), "标签");
  EXPECT_EQ(one->description(), "标签");
  EXPECT_THROW(Info::fromCustomMap({}), std::invalid_argument);
}

// Gives each test its own empty store and collects the log lines written meanwhile.
class InfoBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::instance().clear();
    BoxStore::init(dir.path());
    // The lambda writes into this fixture, so TearDown must put the former output back before the
    // fixture is destroyed.
    previous = log::setOutput([this](log::Logger, log::Level, const QString& f) { lines << f; });
  }
  void TearDown() override {
    log::setOutput(previous);
    // Closed while the directory still exists: dir is a member and is removed only after TearDown.
    BoxStore::closeForTests();
    Registry::instance().clear();
  }
  // Opens the same directory again, so what is read afterwards comes from the files and not from
  // memory.
  void reopen() {
    BoxStore::closeForTests();
    BoxStore::init(dir.path());
  }
  QTemporaryDir dir;
  log::Output previous;
  QStringList lines;
};

TEST_F(InfoBox, ServiceLoadsNewestFirstAndDeletesOnlyBrokenRecordsStoredUnderTheirId) {
  // The times 100, 300 and 200 are stored as a, b, c, so the expected order b, c, a can come
  // neither from the ids nor from the order of storing.
  zelt::Box& box = BoxStore::infoBox();
  box.put("a", stored("a", 100));
  box.put("b", stored("b", 300));
  box.put("c", stored("c", 200));
  box.put("broken", record({{"id", "broken"}}));                              // no createTime: deleted
  box.put("liar", record({{"id", "a"}, {"createTime", "x"}}));                // names the good "a": kept
  box.put("noid", record({{"title", "x"}}));                                  // nothing to delete by
  box.put("badtype", Value(record({{"id", "badtype"}, {"createTime", 1},      // unknown field kind: deleted
                                   {"typeKeyValues", ValueList{Value(record({{"type", "video"}, {"key", "k"}, {"value", "v"}}))}}})));

  InfoService service;
  test::runSync(service.init());
  QStringList ids;
  for (const InfoPtr& i : service.infos) ids << i->id;
  EXPECT_EQ(ids, (QStringList{"b", "c", "a"}));
  // One line for each of the four bad records, the two that are kept included.
  EXPECT_EQ(lines.filter("InfoService init error: ").size(), 4);

  // Reopened to show that the deletions were written, not just made in memory.
  reopen();
  EXPECT_FALSE(BoxStore::infoBox().contains("broken"));
  EXPECT_FALSE(BoxStore::infoBox().contains("badtype"));
  EXPECT_TRUE(BoxStore::infoBox().contains("liar"));
  EXPECT_TRUE(BoxStore::infoBox().contains("noid"));
  EXPECT_TRUE(BoxStore::infoBox().contains("a"));
}

TEST_F(InfoBox, SaveReplacesTheRecordUnderItsIdAndRemoveDeletesIt) {
  const InfoPtr info = Info::fromJson(stored("x", 5));
  test::runSync(info->save());
  info->title.set("新标题");
  test::runSync(info->save());
  reopen();
  // Two saves under one id leave one record. ASSERT, as the next line reads that record.
  ASSERT_EQ(BoxStore::infoBox().length(), 1);
  EXPECT_EQ(Info::fromJson(BoxStore::infoBox().get("x").toMap())->title(), "新标题");
  test::runSync(info->remove());
  test::runSync(info->remove());  // absent: nothing written
  EXPECT_FALSE(BoxStore::infoBox().contains("x"));
}
