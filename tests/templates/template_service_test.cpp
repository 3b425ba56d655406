/*
 * Runs TemplateService on the fixture's storage and checks the two lists it holds: the eleven
 * built-ins in systemTemplates and the stored templates in templates. Records a test wants loaded
 * go into the template box before startService(), because init() is what reads them. Built-ins
 * reach callers as copies, which the tests prove by comparing pointers and by comparing toJson()
 * before and after a change. Order matters throughout: built-ins are checked by index, and loaded
 * templates come newest first.
 */
#include "services/system_templates.h"
#include "services/template_service.h"
#include "widgets/template_painter.h"
#include "template_fixture.h"
#include "zelt/box.h"

namespace {

class TemplateServiceTest : public TemplateFixture {
 protected:
  // Waits for init() to finish before the service goes into the Registry, so whoever looks it up
  // there gets it with its lists loaded. Records put in the box after this call are not part of
  // that load.
  std::shared_ptr<TemplateService> startService() {
    auto s = std::make_shared<TemplateService>();
    QCoro::waitFor(s->init());
    Registry::instance().put(s);
    return s;
  }
  // Keeps the list's order, so one comparison with a QStringList checks both which templates are
  // there and how they are sorted.
  static QStringList idsOf(const QList<TemplatePtr>& list) {
    QStringList out;
    for (const auto& t : list) out << t->id;
    return out;
  }
};

TEST_F(TemplateServiceTest, BuiltInsInOrderWithTheirBlocksAndAllValid) {
  auto s = startService();
  // Id, width, height and number of blocks. Other tests rely on these positions: 0 to 6 are 800 x
  // 480, 7 and 8 are 640 x 400, 9 and 10 are 296 x 152.
  const QList<std::tuple<const char*, int, int, int>> expected = {
      {"a9b2b4db-80c0-4247-81b7-437e43139569", 800, 480, 8}, {"9d759423-a263-4ae5-b1cf-719334c7e80a", 800, 480, 0},
      {"a590d539-94e7-4557-bc37-8424b690aaaa", 800, 480, 4}, {"ec0a4280-35fa-49c5-bfa6-3ce141aafb11", 800, 480, 1},
      {"d78ed808-e235-4063-aa8e-11fda16b28e4", 800, 480, 4}, {"f526d4ea-5c1c-438f-bfa2-3cf07ef74779", 800, 480, 3},
      {"28f11fb6-202d-4583-b57b-34b7e1649a89", 800, 480, 6}, {"f9b669e0-f084-4ddb-8d54-e658ae21847f", 640, 400, 2},
      {"fd3dd7a7-0404-4f8a-8e9f-d879d91e3557", 640, 400, 0}, {"5fe56959-a5b9-4103-b962-502b51682791", 296, 152, 7},
      {"2d1828b4-2704-439a-9eac-a92c2ad13168", 296, 152, 0}};
  // Stops the test on a wrong count, since the loop below indexes systemTemplates by the positions
  // of this table.
  ASSERT_EQ(s->systemTemplates.size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    const auto& [id, w, h, n] = expected[i];
    const Template& t = *s->systemTemplates[i];
    SCOPED_TRACE(id);
    EXPECT_EQ(t.id, id);
    EXPECT_EQ(t.width, w);
    EXPECT_EQ(t.height, h);
    EXPECT_EQ(t.blocks.size(), n);
    EXPECT_EQ(t.backgroundColor(), std::optional<QRgb>(0xFFFFFFFF));
    EXPECT_EQ(t.isFavorite(), i == 0);
    if (t.backgroundImage()) {
      EXPECT_FALSE(TemplatePainter::loadPicture(*t.backgroundImage()).isNull());
    }
    TemplatePtr c = t.copy();
    EXPECT_EQ(c->validator(), std::nullopt);
    for (const BlockPtr& b : t.blocks) {
      EXPECT_EQ(b->rotation(), 0.0);
      if (b->type() == BlockType::image) {
        EXPECT_FALSE(TemplatePainter::loadPicture(static_cast<const ImageBlock&>(*b).src()).isNull());
      }
    }
  }
  // Read from their maps and written again, the built-ins give back exactly those maps.
  const QList<Value> maps = systemTemplateMaps();
  for (int i = 0; i < maps.size(); ++i) EXPECT_EQ(s->systemTemplates[i]->toJson(), maps[i]) << i;
  EXPECT_EQ(s->systemTemplates[2]->backgroundImage(), "assets/images/template/背景/2.bmp");
  EXPECT_EQ(s->systemTemplates[7]->backgroundImage(), "assets/images/template/640x400.png");
}

TEST_F(TemplateServiceTest, DefaultTemplatesOfATypeAreCopiesOfItsSize) {
  auto s = startService();
  // Both pairs also check order: the copies come in the order of the built-in list, the design
  // with blocks before the blank one.
  const QList<std::pair<DeviceType, QStringList>> cases = {
      {DeviceType::RD_026, {"5fe56959-a5b9-4103-b962-502b51682791", "2d1828b4-2704-439a-9eac-a92c2ad13168"}},
      {DeviceType::RE_040, {"f9b669e0-f084-4ddb-8d54-e658ae21847f", "fd3dd7a7-0404-4f8a-8e9f-d879d91e3557"}},
  };
  for (const auto& [type, ids] : cases) EXPECT_EQ(idsOf(s->getDeviceDefaultTemplate(type)), ids);
  EXPECT_EQ(s->getDeviceDefaultTemplate(DeviceType::RA_074).size(), 7);
  // Index 9 is the first 296 x 152 built-in and has the same id as the first result, so a
  // different pointer shows that a copy was handed out.
  EXPECT_NE(s->getDeviceDefaultTemplate(DeviceType::RD_026).first().get(), s->systemTemplates[9].get());
}

TEST_F(TemplateServiceTest, FillingForADeviceNeverChangesABuiltIn) {
  auto s = startService();
  const Value before = s->systemTemplates[0]->toJson();
  ReservedKeyValues device{"A4C138F0112B", 2, 90};
  // A plain local type with no base class: the two filling calls below accept it for its three
  // getters alone.
  struct Device {
    ReservedKeyValues v;
    QString deviceId() const { return v.deviceId; }
    std::optional<int> version() const { return v.version; }
    std::optional<int> battery() const { return v.battery; }
  } ble{device};
  // Two ways to fill: filledFor() leaves its template as it is and returns a filled one, while
  // synchronizationBleDevice() writes into the template it is called on and so gets a copy.
  TemplatePtr filled = s->systemTemplates[0]->filledFor(ble);
  TemplatePtr viaType = s->getDeviceDefaultTemplate(DeviceType::RA_074).first();
  viaType->synchronizationBleDevice(ble);
  EXPECT_EQ(filled->blocks[1]->keyValueForm.value->value(), "A4C138F0112B");
  EXPECT_EQ(s->systemTemplates[0]->toJson(), before);
  EXPECT_EQ(s->systemTemplates[0]->blocks[1]->keyValueForm.value->value(), "mac");
  // A second service builds its own list, so a change that had leaked into data shared by both
  // would show here as well as in the comparison with the snapshot.
  auto again = std::make_shared<TemplateService>();
  QCoro::waitFor(again->initialSystemTemplate());
  for (int i = 0; i < 11; ++i) EXPECT_EQ(again->systemTemplates[i]->toJson(), s->systemTemplates[i]->toJson());
}

TEST_F(TemplateServiceTest, LoadsNewestFirstAndKeepsUnreadableRecords) {
  zelt::Box& box = BoxStore::templateBox();
  // Stored out of time order, so the expected t3, t2, t1 can't simply be the order of writing.
  for (qint64 time : {1, 3, 2}) {
    Template t(QString("t%1").arg(time), 800, 480, time);
    box.put(t.id, t.toJson());
  }
  box.put("not-a-map", Value("text"));
  // A second kind of bad record: a map, but without its name. Its time of 9 is the newest, so it
  // would head the list if it were accepted.
  ValueMap noName = Template("broken", 800, 480, 9).toJson().toMap();
  noName.remove("name");
  box.put("broken", noName);
  auto s = startService();
  EXPECT_EQ(idsOf(s->templates.items()), QStringList({"t3", "t2", "t1"}));
  EXPECT_TRUE(logged("TemplateService init error: "));
  // A record that can't be read is left out of the list but not deleted from the box, so a failed
  // load loses no data.
  EXPECT_TRUE(box.contains("broken"));
  EXPECT_TRUE(box.contains("not-a-map"));
  EXPECT_EQ(s->systemTemplates.size(), 11);
}

TEST_F(TemplateServiceTest, SeedingCopiesOnlyBuiltInsTheBoxLacks) {
  zelt::Box& box = BoxStore::templateBox();
  Template mine("9d759423-a263-4ae5-b1cf-719334c7e80a", 800, 480, 5);  // the blank template, renamed by the user
  mine.name.set("我的空白");
  box.put(mine.id, mine.toJson());
  auto s = startService();
  // Counts list notifications: ten templates are added, yet listeners must hear of it once, not
  // ten times.
  int notified = 0;
  auto sub = s->templates.listen([&] { ++notified; });
  s->seedSystemTemplates();
  EXPECT_EQ(notified, 1);
  ASSERT_EQ(s->templates.size(), 11);
  // The user's record keeps its place and its name. The ten missing built-ins follow it in their
  // own order, so index 1 holds built-in 0.
  EXPECT_EQ(s->templates[0]->name(), "我的空白");
  EXPECT_EQ(BoxStore::templateBox().get(mine.id), mine.toJson());
  EXPECT_EQ(box.length(), 11);
  for (const TemplatePtr& t : s->templates)
    for (const TemplateConstPtr& sys : s->systemTemplates) EXPECT_NE(t.get(), sys.get());
  EXPECT_EQ(s->templates[1]->id, "a9b2b4db-80c0-4247-81b7-437e43139569");
  EXPECT_EQ(s->templates[1]->toJson(), s->systemTemplates[0]->toJson());
  // All eleven ids are in the box by now, so seeding again adds nothing.
  s->seedSystemTemplates();
  EXPECT_EQ(s->templates.size(), 11);
}

TEST_F(TemplateServiceTest, StartUpSeedsOnTheFirstRunOnly) {
  // Through the start-up step, as the application runs it.
  auto s = startService();
  seedBuiltInTemplates(*s, BoxStore::templateBox());
  EXPECT_EQ(idsOf(s->templates.items()).size(), 11);
  EXPECT_EQ(BoxStore::templateBox().length(), 11);
  // Loads from the box what the first service stored there. Loading sorts by time, so the first
  // entry differs from the built-in list's, where this id stands at index 6.
  auto next = std::make_shared<TemplateService>();
  QCoro::waitFor(next->init());
  EXPECT_EQ(next->templates.size(), 11);
  EXPECT_EQ(next->templates[0]->id, "28f11fb6-202d-4583-b57b-34b7e1649a89");  // newest built-in first
}

TEST_F(TemplateServiceTest, EditorSaveInsertsNewFirstAndReplacesListedInPlace) {
  zelt::Box& box = BoxStore::templateBox();
  for (qint64 time : {10, 20}) {
    Template t(QString("t%1").arg(time), 800, 480, time);
    box.put(t.id, t.toJson());
  }
  auto s = startService();
  // A time of 1 makes it the oldest of the three, yet it must come first: a new template is put at
  // the front, not sorted in by time.
  auto fresh = std::make_shared<Template>("new", 800, 480, 1);
  s->saveFromEditor(fresh);
  EXPECT_EQ(idsOf(s->templates.items()), QStringList({"new", "t20", "t10"}));
  // The id is already listed, so saving must replace the entry at index 2, without moving it or
  // adding a fourth. Afterwards the list holds the very object that was passed in.
  TemplatePtr edited = Template::formId("t10");
  edited->name.set("改");
  s->saveFromEditor(edited);
  EXPECT_EQ(idsOf(s->templates.items()), QStringList({"new", "t20", "t10"}));
  EXPECT_EQ(s->templates[2].get(), edited.get());
  EXPECT_TRUE(box.contains("new"));
}

}  // namespace
