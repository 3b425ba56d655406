/*
 * Exercises the template entity through its map form, its copies, its validation, the filling of
 * reserved keys and its storage in the box. Most cases build a Template in memory, change a field
 * or a map entry and compare what is written or read back. Reading is strict about integers and
 * reals, so whether a literal here is 100 or 100.0 is part of the test. The fixture supplies an
 * empty box, a clock that the delayed validation moves by hand, and the log lines that some cases
 * search.
 */
#include <QJsonDocument>

#include "entities/ble_device.h"
#include "entities/template.h"
#include "enums/side.h"
#include "template_fixture.h"
#include "zelt/box.h"

namespace {

// Returns the keys in the map's own iteration order. Comparing the result with a list therefore
// fails on a reordered key as well as on a missing or extra one.
QStringList keysOf(const Value& v) {
  QStringList out;
  for (const auto& [k, _] : v.toMap()) out << k.toText();
  return out;
}

ValueMap textBlockMap() { return TextBlock().toJson(); }

// Starts from what toJson really writes and replaces its empty block list, so a read case begins
// with a readable map and differs from it only by its own edit.
ValueMap templateMapWith(const ValueMap& block) {
  Template t("t1", 800, 480, 5);
  ValueMap m = t.toJson().toMap();
  m.insert("blocks", ValueList{block});
  return m;
}

using TemplateModel = TemplateFixture;

TEST_F(TemplateModel, NewTemplateWritesEveryKeyInOrderWithItsKind) {
  Template t("id-1", 800, 480, 1726744064082);
  const Value v = t.toJson();
  EXPECT_EQ(keysOf(v), QStringList({"id", "folderId", "isFavorite", "createTime", "name", "width", "height",
                                    "backgroundColor", "backgroundImage", "blocks", "categories"}));
  const ValueMap& m = v.toMap();
  EXPECT_EQ(m.value("id"), Value("id-1"));
  // An unset field is written as null and not left out, as the key list above shows.
  EXPECT_TRUE(m.value("folderId").isNull());
  EXPECT_EQ(m.value("isFavorite"), Value(false));
  EXPECT_EQ(m.value("createTime"), Value(qint64(1726744064082)));
  EXPECT_EQ(m.value("name"), Value("我的模板"));
  EXPECT_EQ(m.value("width"), Value(800));
  // The colour is written as the positive number 4294967295, which needs more than a signed 32-bit
  // integer; there the same bits would mean -1.
  EXPECT_EQ(m.value("backgroundColor"), Value(qint64(0xFFFFFFFF)));
  EXPECT_TRUE(m.value("backgroundImage").isNull());
  EXPECT_TRUE(m.value("blocks").toList().isEmpty());
  EXPECT_TRUE(m.value("categories").toList().isEmpty());
}

TEST_F(TemplateModel, DefaultTextBlockMapHasCommonKeysThenTextKeysAsReals) {
  const ValueMap m = textBlockMap();
  EXPECT_EQ(keysOf(m), QStringList({"type", "x", "y", "size", "rotation", "lockRatio", "hidden", "locked", "keyValueForm",
                                    "fontFamily", "fontSize", "fontWeight", "fontStyle", "textDecoration", "textAlign",
                                    "color"}));
  EXPECT_EQ(m.value("type"), Value("text"));
  EXPECT_EQ(m.value("x"), Value(100.0));
  // Asks for the kind itself, because reading refuses an integer in this place.
  EXPECT_TRUE(m.value("x").isFloat());
  EXPECT_EQ(m.value("size"), Value(ValueMap{{"width", 100.0}, {"height", 40.0}}));
  EXPECT_EQ(m.value("rotation"), Value(0.0));
  EXPECT_EQ(m.value("lockRatio"), Value(true));
  EXPECT_EQ(m.value("keyValueForm"), Value(ValueMap{{"type", "text"}, {"key", ""}, {"value", "新建文本"}}));
  EXPECT_EQ(keysOf(m.value("fontFamily")), QStringList({"value", "label", "isSystem", "path"}));
  EXPECT_EQ(m.value("fontSize"), Value(18.0));
  EXPECT_EQ(m.value("fontWeight"), Value("w400"));
  EXPECT_EQ(m.value("fontStyle"), Value("normal"));
  EXPECT_EQ(m.value("textDecoration"), Value(0));
  EXPECT_EQ(m.value("textAlign"), Value("left"));
  EXPECT_EQ(m.value("color"), Value(qint64(0xFF000000)));
}

// One edit of a readable map and its expected outcome. The check runs only when readable is true,
// so refused rows leave it empty; calling an empty std::function would throw.
struct ReadCase {
  const char* name;
  std::function<void(ValueMap& templ, ValueMap& block)> edit;
  bool readable;
  std::function<void(const Template&)> check;
};

TEST_F(TemplateModel, ReadingFollowsTheRules) {
  // The cast is unchecked, so this may be used only where block 0 is a text block. The rows that
  // call it change fields of a text block and leave its type alone.
  auto textOf = [](const Template& t) -> const TextBlock& { return static_cast<const TextBlock&>(*t.blocks[0]); };
  const ReadCase cases[] = {
      {"integer x refused", [](ValueMap&, ValueMap& b) { b.insert("x", 100); }, false, {}},
      {"real x read", [](ValueMap&, ValueMap& b) { b.insert("x", 100.0); }, true,
       [](const Template& t) { EXPECT_EQ(t.blocks[0]->x(), 100.0); }},
      {"integer font size refused", [](ValueMap&, ValueMap& b) { b.insert("fontSize", 18); }, false, {}},
      {"integer size refused", [](ValueMap&, ValueMap& b) { b.insert("size", ValueMap{{"width", 100}, {"height", 40.0}}); },
       false, {}},
      {"missing name refused", [](ValueMap& t, ValueMap&) { t.remove("name"); }, false, {}},
      {"real width refused", [](ValueMap& t, ValueMap&) { t.insert("width", 800.0); }, false, {}},
      {"missing background colour is transparent", [](ValueMap& t, ValueMap&) { t.remove("backgroundColor"); }, true,
       [](const Template& t) { EXPECT_FALSE(t.backgroundColor().has_value()); }},
      {"null categories are empty", [](ValueMap& t, ValueMap&) { t.insert("categories", Value()); }, true,
       [](const Template& t) { EXPECT_TRUE(t.categories().isEmpty()); }},
      {"decoration 3 is none", [](ValueMap&, ValueMap& b) { b.insert("textDecoration", 3); }, true,
       [&](const Template& t) { EXPECT_EQ(textOf(t).textDecoration(), TextDecoration::none); }},
      {"decoration 4 is line-through", [](ValueMap&, ValueMap& b) { b.insert("textDecoration", 4); }, true,
       [&](const Template& t) { EXPECT_EQ(textOf(t).textDecoration(), TextDecoration::lineThrough); }},
      {"weight normal is 400", [](ValueMap&, ValueMap& b) { b.insert("fontWeight", "normal"); }, true,
       [&](const Template& t) { EXPECT_EQ(textOf(t).fontWeight(), 400); }},
      {"unknown alignment is left", [](ValueMap&, ValueMap& b) { b.insert("textAlign", "middle"); }, true,
       [&](const Template& t) { EXPECT_EQ(textOf(t).textAlign(), TextAlign::left); }},
      {"italic", [](ValueMap&, ValueMap& b) { b.insert("fontStyle", "italic"); }, true,
       [&](const Template& t) { EXPECT_EQ(textOf(t).fontStyle(), FontStyle::italic); }},
      {"unknown block type becomes an empty text block",
       [](ValueMap&, ValueMap& b) { b = ValueMap{{"type", "video"}, {"x", 3.0}}; }, true,
       [&](const Template& t) {
         // The block is replaced as a whole and not repaired: x is the default 100.0 and not the
         // 3.0 from the map, and the value is empty where a new text block would say "新建文本".
         ASSERT_EQ(t.blocks[0]->type(), BlockType::text);
         EXPECT_EQ(t.blocks[0]->keyValueForm.value->value(), "");
         EXPECT_EQ(t.blocks[0]->x(), 100.0);
       }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ValueMap block = textBlockMap();
    ValueMap templ = templateMapWith(block);
    c.edit(templ, block);
    // The block goes in after the edit so that its changes reach the map that is read. A row that
    // edited "blocks" in the template map itself would lose its change here.
    templ.insert("blocks", ValueList{block});
    if (!c.readable) {
      EXPECT_THROW(Template::fromJson(templ), std::exception);
      continue;
    }
    TemplatePtr t;
    ASSERT_NO_THROW(t = Template::fromJson(templ));
    c.check(*t);
  }
  // The caller gets no error for an unknown block type, so the log line is the only trace of the
  // replacement. Lines gather over all rows, hence one search after the loop.
  EXPECT_TRUE(logged("未知类型"));
}

TEST_F(TemplateModel, KindsRoundTripThroughTheMapForm) {
  Template t("t", 296, 152, 1);
  t.blocks.append(std::make_shared<ImageBlock>("assets/images/avatar/2.png", QSizeF(50, 60)));
  auto qr = std::make_shared<QrCodeBlock>();
  qr->color.set(0xFF00FF00);
  t.blocks.append(qr);
  t.blocks.append(std::make_shared<AvatarBlock>(KeyValueForm("头像", BlockType::avatar, "assets/images/avatar/1.png"), QSizeF(80, 80)));
  auto text = std::make_shared<TextBlock>();
  // Two decorations joined have no code of their own in the map form. The check below expects 0,
  // which is also what a new text block writes.
  text->textDecoration.set(TextDecoration::underline | TextDecoration::overline);
  t.blocks.append(text);
  t.categories.set({"简约", "党风"});

  const Value first = t.toJson();
  ValueMap image = first.toMap().value("blocks").toList().at(0).toMap();
  // An image block writes no key and value form. Reading has to make one up, and the checks on the
  // block read back expect it to be of the image kind with an empty key and value.
  EXPECT_FALSE(image.contains("keyValueForm"));
  EXPECT_EQ(image.value("src"), Value("assets/images/avatar/2.png"));
  EXPECT_EQ(first.toMap().value("blocks").toList().at(3).toMap().value("textDecoration"), Value(0));

  TemplatePtr back = Template::fromJson(first.toMap());
  const AbstractBlock& img = *back->blocks[0];
  EXPECT_EQ(img.type(), BlockType::image);
  EXPECT_EQ(img.keyValueForm.type, BlockType::image);
  EXPECT_EQ(img.keyValueForm.key->value(), "");
  EXPECT_EQ(img.keyValueForm.value->value(), "");
  // Blocks keep their places through writing and reading, which is what makes this cast by index
  // valid.
  EXPECT_EQ(static_cast<const QrCodeBlock&>(*back->blocks[1]).color(), 0xFF00FF00u);
  EXPECT_EQ(back->categories(), QStringList({"简约", "党风"}));

  // A QR code without a stored colour reads as opaque black. This differs from the template's
  // background colour, which stays unset when its key is missing.
  ValueMap noColor = first.toMap().value("blocks").toList().at(1).toMap();
  noColor.remove("color");
  ValueMap m = first.toMap();
  m.insert("blocks", ValueList{noColor});
  EXPECT_EQ(static_cast<const QrCodeBlock&>(*Template::fromJson(m)->blocks[0]).color(), 0xFF000000u);
}

TEST_F(TemplateModel, CopySharesNothingAndClearsTicks) {
  Template t("t", 800, 480, 1);
  t.blocks.append(std::make_shared<TextBlock>());
  t.checked.set(true);
  t.blocks[0]->selected.set(true);
  TemplatePtr c = t.copy();
  // The original is ticked and selected at this point and the copy is not, so equal maps also show
  // that neither mark is part of the written form.
  EXPECT_EQ(c->toJson(), t.toJson());
  EXPECT_FALSE(c->checked());
  EXPECT_FALSE(c->blocks[0]->selected());
  // Forms are mounted for validation under this key. If a copy kept it, validating one template
  // could run the form of the other.
  EXPECT_NE(c->formKey, t.formKey);
  // The value is held through a pointer, so a plain member-by-member copy would share it. Changing
  // the copy and then reading the original shows that each has its own.
  c->blocks[0]->keyValueForm.value->set("changed");
  c->blocks[0]->x.set(5.0);
  EXPECT_EQ(t.blocks[0]->keyValueForm.value->value(), "新建文本");
  EXPECT_EQ(t.blocks[0]->x(), 100.0);
}

TEST_F(TemplateModel, KeyValueFormListSkipsPicturesAndCopies) {
  Template t("t", 800, 480, 1);
  t.blocks.append(std::make_shared<ImageBlock>("a.png", QSizeF(10, 10)));
  t.blocks.append(std::make_shared<TextBlock>(KeyValueForm("姓名", BlockType::text, "张三"), QSizeF(100, 40)));
  t.blocks.append(std::make_shared<QrCodeBlock>(KeyValueForm("码", BlockType::qrCode, "x"), QSizeF(100, 100)));
  // Three blocks give two forms: the image is left out and the others keep their order, so
  // forms[0] belongs to blocks[1].
  QList<KeyValueForm> forms = t.keyValueFormList();
  ASSERT_EQ(forms.size(), 2);
  EXPECT_EQ(forms[0].type, BlockType::text);
  EXPECT_EQ(forms[1].type, BlockType::qrCode);
  // The returned forms are copies as well, so an edit here must not reach the block.
  forms[0].value->set("李四");
  EXPECT_EQ(t.blocks[1]->keyValueForm.value->value(), "张三");
}

// One template and the answer its validator must give, with nullopt for a valid one. Message and
// selected block are separate because a blank template name has a message but no block to point
// at.
struct ValidationCase {
  const char* name;
  QString templateName;
  QList<std::pair<BlockType, QString>> blocks;  // kind and key
  std::optional<QString> message;
  int selected;  // index of the one selected block afterwards, -1 for none
};

// The key is ignored for an image, whose constructor takes none. The avatar case leaves the switch
// for the return after it, so each kind yields a block.
BlockPtr blockOf(BlockType type, const QString& key) {
  switch (type) {
    case BlockType::text: return std::make_shared<TextBlock>(KeyValueForm(key, type, "v"), QSizeF(100, 40));
    case BlockType::qrCode: return std::make_shared<QrCodeBlock>(KeyValueForm(key, type, "v"), QSizeF(100, 100));
    case BlockType::image: return std::make_shared<ImageBlock>("a.png", QSizeF(10, 10));
    case BlockType::avatar: break;
  }
  return std::make_shared<AvatarBlock>(KeyValueForm(key, type, "a.png"), QSizeF(10, 10));
}

TEST_F(TemplateModel, ValidationGivesTheFirstMessageAndSelectsItsBlock) {
  // The rows fix these rules: a name or key of spaces counts as blank, but duplicates are compared
  // as typed, so "a" and "a " differ. Equal keys clash only within one kind, and of a clashing
  // pair the first, index 0, is selected. The template name is looked at before the blocks.
  const ValidationCase cases[] = {
      {"valid", "会议", {{BlockType::text, "姓名"}, {BlockType::image, ""}}, std::nullopt, -1},
      {"blank name first", "  ", {{BlockType::text, ""}}, "请输入模板名称", -1},
      {"key of three spaces", "会议", {{BlockType::text, "ok"}, {BlockType::text, "   "}}, "请输入名称", 1},
      {"duplicate keys", "会议", {{BlockType::text, "姓名"}, {BlockType::text, "姓名"}}, "名称重复,请重新输入", 0},
      {"trailing space differs", "会议", {{BlockType::text, "a"}, {BlockType::text, "a "}}, std::nullopt, -1},
      {"kinds apart", "会议", {{BlockType::text, "system_mac"}, {BlockType::qrCode, "system_mac"}}, std::nullopt, -1},
      {"avatar blank", "会议", {{BlockType::avatar, ""}}, "请输入名称", 0},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Template t("t", 800, 480, 1);
    t.name.set(c.templateName);
    for (const auto& [type, key] : c.blocks) t.blocks.append(blockOf(type, key));
    // Selecting every block first makes the loop below prove that validation also clears
    // selections. With -1 as the expected index no block may stay selected, even when the template
    // is valid.
    for (const BlockPtr& b : t.blocks) b->selected.set(true);
    EXPECT_EQ(t.validator(), c.message);
    for (int i = 0; i < t.blocks.size(); ++i) EXPECT_EQ(t.blocks[i]->selected(), i == c.selected) << i;
  }
}

TEST_F(TemplateModel, DelayedValidationWaitsForTheFormThenGivesUp) {
  Template t("t", 800, 480, 1);
  t.name.set("");
  int validated = 0;
  // The message comes back at once. Passing true also starts a timed search for the mounted form,
  // which need not exist yet.
  EXPECT_EQ(t.validatorForm(true), "请输入模板名称");
  scheduler->advance(250);
  FormValidation::mount(t.formKey, [&] { ++validated; });
  // Twenty looks fit into 2100 ms, so at an even pace at least one falls within these 200 ms and
  // finds the form. The count of exactly 1 also rules out a second call in that time.
  scheduler->advance(200);
  EXPECT_EQ(validated, 1);
  // The mounted callback refers to a local variable, so it is taken away before the test ends.
  FormValidation::unmount(t.formKey);

  Template late("u", 800, 480, 1);
  late.validatorForm(true);
  scheduler->advance(2100);  // past 20 looks
  FormValidation::mount(late.formKey, [&] { ++validated; });
  scheduler->advance(1000);
  // The 1 is left over from the first template. The second form was mounted after the last look,
  // so its callback has not run.
  EXPECT_EQ(validated, 1);
  FormValidation::unmount(late.formKey);
}

TEST_F(TemplateModel, ReservedKeysAreFilledFromTheDevice) {
  Template t("t", 296, 152, 1);
  t.blocks.append(blockOf(BlockType::text, "system_version"));
  t.blocks.append(blockOf(BlockType::text, "system_batteryLevel"));
  t.blocks.append(blockOf(BlockType::qrCode, "system_mac"));
  t.blocks.append(blockOf(BlockType::text, "姓名"));
  BleAdvertisement ad;
  ad.name = "RD_026";
  ad.manufacturerSpecificData << ManufacturerData{0x5A02, {}};  // high byte battery, low byte version
  const BleDevice device(ad, 1, {}, BlePeripheral::fromAddress(0xA4C138F0112Bull), -50, 1);
  t.synchronizationBleDevice(device);
  // Company id 0x5A02 gives 0x02, written as "2", and 0x5A, written in decimal as "90". The
  // address becomes twelve upper-case hex digits without separators, in a QR code just as in a
  // text block. The key "姓名" is not reserved, so its "v" stays.
  EXPECT_EQ(t.blocks[0]->keyValueForm.value->value(), "2");
  EXPECT_EQ(t.blocks[1]->keyValueForm.value->value(), "90");
  EXPECT_EQ(t.blocks[2]->keyValueForm.value->value(), "A4C138F0112B");
  EXPECT_EQ(t.blocks[3]->keyValueForm.value->value(), "v");

  Template noData("n", 296, 152, 1);
  noData.blocks.append(blockOf(BlockType::text, "system_mac"));
  noData.blocks.append(blockOf(BlockType::text, "system_version"));
  const BleDevice silent(BleAdvertisement{}, 1, {}, BlePeripheral::fromAddress(0xA4C138F0112Bull), -50, 1);
  // Without manufacturer data there is no version to fill in, so the call throws. The address
  // block comes first and keeps its new value: a failed call does not roll back what it has
  // already filled.
  EXPECT_THROW(noData.synchronizationBleDevice(silent), std::runtime_error);
  EXPECT_EQ(noData.blocks[0]->keyValueForm.value->value(), "A4C138F0112B");
  // Shown rather than sent, the missing values read "--".
  noData.displayBleDevice(silent);
  EXPECT_EQ(noData.blocks[0]->keyValueForm.value->value(), "A4C138F0112B");
  EXPECT_EQ(noData.blocks[1]->keyValueForm.value->value(), "--");
}

TEST_F(TemplateModel, DebugTextsOfKindsAndFacesNameTheirEnum) {
  EXPECT_EQ(BlockType(BlockType::qrCode).debugString(), "BlockType.qrCode");
  EXPECT_EQ(BlockType(BlockType::avatar).debugString(), "BlockType.avatar");
  EXPECT_EQ(Side(Side::ab).debugString(), "Side.ab");
  // An empty name falls back to side a.
  EXPECT_EQ(Side::fromName("").debugString(), "Side.a");
}

TEST_F(TemplateModel, SaveDeleteAndReadBackFromTheBox) {
  Template t("t-save", 800, 480, 7);
  t.name.set("会议");
  t.save();
  // The task returned by save is not awaited. A QCoro task starts running when it is called, and
  // this check needs the box to hold the template before save first suspends.
  EXPECT_EQ(BoxStore::templateBox().get("t-save"), t.toJson());
  TemplatePtr back = Template::formId("t-save");
  EXPECT_EQ(back->toJson(), t.toJson());
  // A missing id is an error for the caller, not a null or empty template.
  EXPECT_THROW(Template::formId("absent"), std::exception);
  t.remove();
  EXPECT_FALSE(BoxStore::templateBox().contains("t-save"));
  t.remove();  // absent: nothing happens

  BoxStore::closeForTests();  // a closed store makes the box call fail
  // A failed save is both logged and passed on through its task, so a caller that awaits it sees
  // the exception; the two checks cover one half each.
  EXPECT_TRUE(QCoro::waitFor(throwsError(t.save())));
  EXPECT_TRUE(logged("save template error: "));
  // Opens the store again so that TearDown, which closes it once more, finds the same state as
  // after the other cases.
  BoxStore::init(dir.path());
}

}  // namespace
