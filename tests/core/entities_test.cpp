#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <zip.h>
#include <zelt/zelt.h>

#include "entities/folder.h"
#include "entities/font_family.h"
#include "entities/type_key_value.h"
#include "enums/block_type.h"
#include "extension/json_ext.h"
#include "utils/custom_decoder.h"
#include "values/color_seed.h"
#include "values/tables.h"

namespace {

QStringList keysOf(const Value& v) {
  QStringList out;
  for (const auto& [k, _] : v.toMap()) out << k.toText();
  return out;
}

ValueMap parse(std::initializer_list<ValueMap::Entry> e) { return ValueMap(e); }

// Writes `v` into a fresh box, closes it, opens the file again and reads it back.
Value throughBox(const Value& v) {
  QTemporaryDir dir;
  {
    zelt::Zelt z;
    z.init(dir.path());
    z.openBox("folderBox").put("k", v);
  }
  zelt::Zelt z;
  z.init(dir.path());
  return z.openBox("folderBox").get("k");
}

}  // namespace

TEST(EntityMaps, KeysComeInTheirStoredOrder) {
  const Folder folder{"f1", "会议", FolderType::template_, 1735689600000};
  struct Case {
    const char* what;
    Value map;
    QStringList keys;
  } cases[] = {
      {"Folder", folder.toJson(), {"id", "name", "createTime", "type"}},
      {"FontFamily", FontFamily{"宋体", "宋体", true, std::nullopt}.toJson(), {"value", "label", "isSystem", "path"}},
      {"TypeKeyValue", TypeKeyValue("姓名", BlockType::qrCode, "张三").toJson(), {"type", "key", "value"}},
      {"KeyValueForm", KeyValueForm("姓名", BlockType::avatar, "").toJson(), {"type", "key", "value"}},
      {"Size", SizeToJson::toJson(QSizeF(800, 480)), {"width", "height"}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.map), c.keys) << c.what;
  EXPECT_EQ(folder.toJson(), (Value(ValueMap{{"id", "f1"}, {"name", "会议"}, {"createTime", qint64(1735689600000)}, {"type", "template"}})));
  EXPECT_EQ(TypeKeyValue("k", BlockType::qrCode, "v").toJson().toMap().value("type"), Value("qrCode"));
}

TEST(EntityMaps, IntegersStayIntegersAndFloatsStayFloatsThroughTheBox) {
  const Folder folder{"1", "信息", FolderType::info, qint64(1) << 62};
  const Value stored = throughBox(folder.toJson());
  EXPECT_EQ(keysOf(stored), (QStringList{"id", "name", "createTime", "type"}));
  EXPECT_TRUE(stored.toMap().value("createTime").isInt());
  EXPECT_EQ(Folder::fromJson(stored.toMap()), folder);

  const Value size = throughBox(SizeToJson::toJson(QSizeF(800, 480)));
  EXPECT_TRUE(size.toMap().value("width").isFloat());
  EXPECT_EQ(SizeToJson::fromJson(size.toMap()), QSizeF(800, 480));
  // A size written with integers is another record: it does not decode.
  EXPECT_THROW(SizeToJson::fromJson(ValueMap{{"width", 800}, {"height", 480.0}}), ValueError);
  EXPECT_THROW(SizeToJson::fromJson(ValueMap{{"width", 800.0}}), ValueError);
}

TEST(EntityMaps, FolderDecoding) {
  const Folder plain = Folder::fromJson(parse({{"id", "a"}, {"name", "b"}, {"type", "other"}}));
  EXPECT_EQ(plain, (Folder{"a", "b", FolderType::info, 0}));
  EXPECT_EQ(Folder::fromJson(parse({{"id", "a"}, {"name", "b"}, {"type", "template"}, {"createTime", 5}})).type,
            FolderType::template_);
  const ValueMap bad[] = {
      parse({{"name", "b"}, {"type", "info"}}),
      parse({{"id", 1}, {"name", "b"}, {"type", "info"}}),
      parse({{"id", "a"}, {"type", "info"}}),
      parse({{"id", "a"}, {"name", "b"}}),
      parse({{"id", "a"}, {"name", "b"}, {"type", 0}}),
      parse({{"id", "a"}, {"name", "b"}, {"type", "info"}, {"createTime", 1.5}}),
  };
  for (const ValueMap& m : bad) EXPECT_THROW(Folder::fromJson(m), ValueError) << Value(m).debugString().toStdString();
}

TEST(EntityMaps, FontFamilyAndFieldDecoding) {
  const FontFamily custom{std::nullopt, "My Font", false, "/fonts/my.ttf"};
  EXPECT_EQ(FontFamily::fromJson(custom.toJson().toMap()), custom);
  EXPECT_EQ(custom.toJson().toMap().value("value"), Value());
  EXPECT_THROW(FontFamily::fromJson(parse({{"value", "a"}, {"label", "a"}, {"isSystem", "true"}, {"path", nullptr}})), ValueError);
  EXPECT_THROW(FontFamily::fromJson(parse({{"value", 1}, {"label", "a"}, {"isSystem", true}})), ValueError);

  const TypeKeyValue tkv = TypeKeyValue::fromJson(parse({{"type", "avatar"}, {"key", "头像"}, {"value", "assets/images/avatar/1.png"}}));
  EXPECT_EQ(tkv.type->value(), BlockType::avatar);
  EXPECT_EQ(tkv.value->value(), "assets/images/avatar/1.png");
  const ValueMap bad[] = {
      parse({{"type", "video"}, {"key", "k"}, {"value", "v"}}),
      parse({{"type", "Text"}, {"key", "k"}, {"value", "v"}}),
      parse({{"key", "k"}, {"value", "v"}}),
      parse({{"type", "text"}, {"value", "v"}}),
      parse({{"type", "text"}, {"key", "k"}, {"value", 3}}),
  };
  for (const ValueMap& m : bad) {
    EXPECT_THROW(TypeKeyValue::fromJson(m), ValueError) << Value(m).debugString().toStdString();
    EXPECT_THROW(KeyValueForm::fromJson(m), ValueError) << Value(m).debugString().toStdString();
  }
}

TEST(ValueTables, NamesAndConversions) {
  EXPECT_EQ(BlockType::fromString("qrCode"), BlockType::qrCode);
  EXPECT_EQ(BlockType::fromString("QRCode"), std::nullopt);
  EXPECT_EQ(BlockType::fromString(""), std::nullopt);
  EXPECT_EQ(BlockType(BlockType::avatar).label(), "头像");
  EXPECT_EQ(folderTypeFromName("template"), FolderType::template_);
  EXPECT_EQ(folderTypeFromName("Template"), FolderType::info);

  EXPECT_EQ(TextAlignExt::fromString("justify"), TextAlign::justify);
  EXPECT_EQ(TextAlignExt::fromString("end"), TextAlign::end);
  EXPECT_EQ(TextAlignExt::fromString(""), TextAlign::left);
  EXPECT_EQ(FontWeightExt::fromName("bold"), 400);
  EXPECT_EQ(FontWeightExt::fromName("w700"), 700);
  EXPECT_EQ(FontWeightExt::name(700), "w700");
  EXPECT_EQ(FontWeightExt::name(350), "normal");
  EXPECT_EQ(TextDecorationMask::mask(TextDecoration::lineThrough), 4);
  EXPECT_EQ(TextDecorationMask::mask(TextDecoration::underline | TextDecoration::overline), 0);
  EXPECT_EQ(TextDecorationMask::mask(TextDecoration::none), 0);

  EXPECT_EQ(calculateRotatedDimensions(100, 50, 90), (RotatedSize{50, 100}));
  EXPECT_EQ(calculateRotatedDimensions(100, 50, 45), (RotatedSize{106, 106}));
  EXPECT_EQ(calculateRotatedDimensions(100, 50, 0), (RotatedSize{100, 50}));
  EXPECT_EQ(calculateRotatedDimensions(100, 50, -180), (RotatedSize{100, 50}));

  EXPECT_EQ(ColorSeed::fromName("deepOrange"), ColorSeed::deepOrange);
  EXPECT_EQ(ColorSeed::fromName("purple"), std::nullopt);
  EXPECT_EQ(ColorSeed(ColorSeed::baseColor).color(), 0xFF6750A4u);
  EXPECT_EQ(ColorSeed(ColorSeed::pink).label(), "Pink");
  EXPECT_EQ(TableColors::colors().size(), 7);
  EXPECT_EQ(TableColors::colors().last().color, 0xFFFFA500u);
  EXPECT_EQ(categories(), (QStringList{"简约", "党风", "职场", "复古", "时尚", "节日", "其他"}));
}

TEST(ValueTables, DeliveredPictureListsMatchTheAssets) {
  EXPECT_EQ(ImageAssets::templateAvatars().last(), "assets/images/avatar/7.png");
  EXPECT_EQ(ImageAssets::templateBackgrounds()[1], "assets/images/template/背景/2.bmp");
  for (const QString& p : ImageAssets::templateAvatars() + ImageAssets::templateBackgrounds())
    EXPECT_TRUE(QFile::exists(":/" + p)) << p.toStdString();
  const auto tabs = ImageAssets::templateTabs();
  ASSERT_EQ(tabs.size(), 6);
  for (qsizetype i = 0; i < tabs.size(); ++i) {
    EXPECT_EQ(tabs[i].first, ImageAssets::tabs()[i].name);
    EXPECT_EQ(tabs[i].second.size(), ImageAssets::tabs()[i].count) << tabs[i].first.toStdString();
    for (const QString& p : tabs[i].second) EXPECT_TRUE(p.startsWith("assets/images/template/" + tabs[i].first + "/"));
  }
}

namespace {

QByteArray zipOf(const QList<std::pair<const char*, QByteArray>>& entries) {
  QTemporaryDir dir;
  const QByteArray path = dir.filePath("a.zip").toUtf8();
  int err = 0;
  zip_t* z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  for (const auto& [name, data] : entries) {
    zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    zip_file_add(z, name, s, ZIP_FL_OVERWRITE);
  }
  zip_close(z);
  QFile f(QString::fromUtf8(path));
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

}  // namespace

TEST(CustomDecoder, TakesTheFirstAnimationEntry) {
  const QByteArray lottie = zipOf({{"manifest.json", "{}"},
                                   {"animations/cover.png", "png"},
                                   {"animations/scan.json", R"({"v":"5.7"})"},
                                   {"animations/other.json", "{}"}});
  EXPECT_EQ(customDecoder(lottie), QByteArray(R"({"v":"5.7"})"));
  EXPECT_EQ(customDecoder(zipOf({{"manifest.json", "{}"}, {"images/a.json", "{}"}})), std::nullopt);
  EXPECT_EQ(customDecoder("not a zip file"), std::nullopt);
  EXPECT_EQ(customDecoder(lottie.left(lottie.size() / 2)), std::nullopt);
}
