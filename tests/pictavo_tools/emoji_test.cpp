/*
 * Checks the emoji catalogue, name search, column count, drawing and the recent list against fixed
 * expectations. Lookups go through find(), which throws on a miss, so a test that needs an entry
 * ends there instead of comparing an empty value. The recent-list functions take a list and return
 * the new one, so a test has to pass each result into the next call. The storage tests feed text
 * of varying quality to parseRecentEmoji() and compare what survives. Code points are written as
 * escapes because tones, joiners and variation selectors would be invisible in the source.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "pictavo/tools/emoji/emoji_catalogue.h"
#include "pictavo/tools/emoji/recent_emoji.h"

using namespace pictavo;

namespace {

// fromUtf16 reads up to the terminating zero. Each of these code points takes two UTF-16 units, so
// kWave has size 2 and kWaveMedium, a base followed by a tone, size 4.
const QString kWave = QString::fromUtf16(u"\U0001F44B");
const QString kWaveMedium = QString::fromUtf16(u"\U0001F44B\U0001F3FD");
const QString kGrinning = QString::fromUtf16(u"\U0001F600");

// Returns a copy of the entry. gtest reports the exception as a failure of the running test and
// goes on with the next one.
Emoji find(const QString& text) {
  const std::optional<Emoji> e = EmojiCatalogue::standard().find(text);
  if (!e) throw std::runtime_error("not in the catalogue");
  return *e;
}

// Takes emoji in category order, running on into the next category when one is too short. Once n
// are collected the loops add nothing more; a catalogue with fewer than n would give a shorter
// list.
QList<Emoji> firstOf(int n) {
  QList<Emoji> out;
  for (const CategoryEmoji& c : EmojiCatalogue::standard().categories())
    for (const Emoji& e : c.emoji)
      if (out.size() < n) out << e;
  return out;
}

}  // namespace

TEST(EmojiCatalogue, EightCategoriesInThePickersOrderWithoutComponentsOrTones) {
  const QList<CategoryEmoji>& cats = EmojiCatalogue::standard().categories();
  // The loop below indexes up to 7, so a wrong count has to stop the test here.
  ASSERT_EQ(cats.size(), 8);
  const EmojiCategory order[] = {EmojiCategory::smileys, EmojiCategory::animals, EmojiCategory::foods,
                                 EmojiCategory::activities, EmojiCategory::travel, EmojiCategory::objects,
                                 EmojiCategory::symbols, EmojiCategory::flags};
  const char* titles[] = {"表情 & 人物", "动物 & 自然", "食物 & 饮品", "活动", "旅行 & 地点", "物品", "符号", "旗帜"};
  const char* keys[] = {"smileys", "animals", "foods", "activities", "travel", "objects", "symbols", "flags"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(cats[i].category, order[i]);
    EXPECT_EQ(categoryTitle(cats[i].category, I18nEmojiEditor{}), QString::fromUtf8(titles[i]));
    EXPECT_EQ(categoryKeyName(cats[i].category), QLatin1String(keys[i]));
    EXPECT_FALSE(cats[i].emoji.isEmpty()) << keys[i];
  }
  EXPECT_EQ(categoryTitle(EmojiCategory::recent, I18nEmojiEditor{}), QStringLiteral("最近使用"));

  // People join the faces; the data's order stays inside a category.
  EXPECT_EQ(cats[0].emoji.front().emoji, kGrinning);
  // contains() compares whole Emoji values, so the entry returned by a lookup must equal the one
  // held in the grid.
  EXPECT_TRUE(cats[0].emoji.contains(find(kWave)));
  EXPECT_EQ(cats[7].emoji.front().name, QStringLiteral("chequered flag"));
  // Fully-qualified forms only; no skin-tone or hair components, no toned variants in the grid.
  const QString heart = QString::fromUtf16(u"\u2764\uFE0F");
  // The fully-qualified heart is U+2764 followed by variation selector 16; the loop below rejects
  // the same code point standing alone.
  EXPECT_TRUE(cats[0].emoji.contains(find(heart)));
  for (const CategoryEmoji& c : cats)
    for (const Emoji& e : c.emoji) {
      EXPECT_NE(e.emoji, QString::fromUtf16(u"\u2764")) << "unqualified heart";
      // toUcs4() joins surrogate pairs, so the ranges below compare real code points and not
      // halves.
      for (uint code : e.emoji.toUcs4()) {
        EXPECT_FALSE(code >= 0x1F3FB && code <= 0x1F3FF) << e.name.toStdString();
        // size() counts UTF-16 units. A lone hair component has 2 and fails, while a person with
        // that hair has 2 + 1 + 2 = 5 and may stay.
        EXPECT_FALSE(code >= 0x1F9B0 && code <= 0x1F9B3 && e.emoji.size() <= 2) << e.name.toStdString();
      }
    }
  // An exact count: any change to the emoji data that adds or drops an entry has to change this
  // number too.
  EXPECT_EQ(EmojiCatalogue::standard().size(), 1870);
}

TEST(EmojiCatalogue, SkinTonesComeFromTheDataInOrder) {
  const EmojiCatalogue& all = EmojiCatalogue::standard();
  EXPECT_TRUE(find(kWave).hasSkinTone);
  const QStringList wave = all.skinTones(kWave);
  ASSERT_EQ(wave.size(), kSkinToneCount);
  // Tones run from light to dark starting at U+1F3FB, so index 2 is U+1F3FD, the medium one.
  EXPECT_EQ(wave[2], kWaveMedium);
  // A base written with a variation selector has its tones without it.
  const QString pointUp = QString::fromUtf16(u"\u261D\uFE0F");
  // The tone takes the place of the selector, it is not added after it. value(0) gives an empty
  // string for an empty list, so a missing row shows as a mismatch.
  EXPECT_EQ(all.skinTones(pointUp).value(0), QString::fromUtf16(u"\u261D\U0001F3FB"));
  // A tone in the middle of a sequence, and one named before the attribute.
  EXPECT_EQ(all.skinTones(QString::fromUtf16(u"\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1")).value(4),
            QString::fromUtf16(u"\U0001F9D1\U0001F3FF\u200D\U0001F91D\u200D\U0001F9D1\U0001F3FF"));
  EXPECT_TRUE(find(QString::fromUtf16(u"\U0001F9D4")).hasSkinTone);  // person: beard
  // Emoji without tones have no row; a variant leads back to its emoji.
  EXPECT_FALSE(find(kGrinning).hasSkinTone);
  EXPECT_TRUE(all.skinTones(kGrinning).isEmpty());
  // A toned variant has no entry of its own; looking it up yields the base emoji.
  EXPECT_EQ(all.find(kWaveMedium)->emoji, kWave);
}

TEST(EmojiCatalogue, SearchesEnglishNamesIgnoringCase) {
  QList<CategoryEmoji> shown = EmojiCatalogue::standard().categories();
  // Puts the grinning face into the input twice, first under recent and again among the smileys,
  // so that the count of 1 below proves duplicates are dropped.
  shown.prepend(CategoryEmoji{EmojiCategory::recent, {find(kGrinning)}});
  const QList<Emoji> faces = searchEmoji(shown, QStringLiteral("FACE"));
  EXPECT_TRUE(faces.contains(find(kGrinning)));
  EXPECT_GT(faces.size(), 100);
  EXPECT_EQ(faces.count(find(kGrinning)), 1);  // once, though it is also recent
  EXPECT_EQ(searchEmoji(shown, QStringLiteral("face")).size(), faces.size());
  for (const Emoji& e : faces) EXPECT_TRUE(e.name.contains(QStringLiteral("face"), Qt::CaseInsensitive));
  // Each name contains the empty string, so the search has to treat an empty query as no search;
  // otherwise the whole catalogue would come back.
  EXPECT_TRUE(searchEmoji(shown, QString()).isEmpty());
  // Names are matched in English only, whatever language the titles use.
  EXPECT_TRUE(searchEmoji(shown, QStringLiteral("笑脸")).isEmpty());
}

TEST(EmojiCatalogue, ColumnsFollowTheSheetWidth) {
  const struct {
    double width;
    int columns;
  } cases[] = {{400, 9}, {300, 6}, {1080, 26}, {80, 1}, {0, 1}, {81, 1}, {120, 2}};
  // The rows fit one less than the number of whole 40s in the width, with a minimum of 1: 300
  // holds seven, giving 6, and 0 still gives 1. That minimum keeps a division by the column count
  // defined.
  for (const auto& c : cases) EXPECT_EQ(emojiColumns(c.width), c.columns) << c.width;
  EXPECT_NEAR(400.0 / emojiColumns(400), 44.44, 0.01);
}

TEST(EmojiDisplay, TheEmojiFontDrawsEachKeptEmojiAsOnePicture) {
  // Variation selector 16 goes before drawing; tones and joiners stay.
  EXPECT_EQ(emojiDrawText(QString::fromUtf16(u"\U0001F3F3\uFE0F\u200D\U0001F308")),
            QString::fromUtf16(u"\U0001F3F3\u200D\U0001F308"));
  EXPECT_EQ(emojiDrawText(kWaveMedium), kWaveMedium);

  const EmojiDisplayCheck check(emojiFont(EmojiEditorTheme{}));
  // The samples range from one code point to joined sequences: a keycap is # with two marks, a
  // flag is two regional letters. Each must come out as a single picture in the font.
  for (const char16_t* ok : {u"\U0001F600", u"\u2764\uFE0F", u"\U0001F3F3\uFE0F\u200D\U0001F308", u"#\uFE0F\u20E3",
                             u"\U0001F1E8\U0001F1F3", u"\U0001F44B\U0001F3FD"})
    EXPECT_TRUE(check.displayable(QString::fromUtf16(ok)));
  // Two pictures joined by nothing the font knows, a letter, and a private-use point.
  for (const char16_t* bad : {u"\U0001F600\u200D\U0001F436", u"A", u"\uE000", u""})
    EXPECT_FALSE(check.displayable(QString::fromUtf16(bad)));
}

TEST(RecentEmoji, UsingAnEmojiPutsItFirstOnceAndKeepsTwentyEight) {
  const EmojiCatalogue& all = EmojiCatalogue::standard();
  QList<RecentEmoji> list;
  list = recordRecentEmoji(list, find(kGrinning), all);
  list = recordRecentEmoji(list, find(kWave), all);
  list = recordRecentEmoji(list, find(kGrinning), all);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].emoji.emoji, kGrinning);
  // The grinning face was used twice, yet its counter is 1: using it again moves the entry to the
  // front without counting up.
  EXPECT_EQ(list[0].counter, 1);
  EXPECT_EQ(list[1].emoji.emoji, kWave);

  // A toned pick is recorded as its emoji; the same emoji again stays one entry.
  list = recordRecentEmoji(list, Emoji{kWaveMedium, QStringLiteral("waving hand: medium skin tone"), false}, all);
  EXPECT_EQ(list.size(), 2);
  // The whole entry is compared, so name and tone flag must come from the catalogue and not from
  // the pick, which carried another name and false.
  EXPECT_EQ(list[0].emoji, find(kWave));
  const QString pointUpDark = QString::fromUtf16(u"\u261D\U0001F3FF");
  list = recordRecentEmoji(list, Emoji{pointUpDark, QString(), false}, all);
  // The pick had no variation selector. Looking up its base restores the catalogue's spelling,
  // U+261D U+FE0F.
  EXPECT_EQ(list[0].emoji.emoji, QString::fromUtf16(u"\u261D\uFE0F"));
  // Something outside the set loses its first tone.
  list = recordRecentEmoji(list, Emoji{QString::fromUtf16(u"x\U0001F3FBy\U0001F3FC"), QString(), false}, all);
  EXPECT_EQ(list[0].emoji.emoji, QString::fromUtf16(u"xy\U0001F3FC"));

  QList<RecentEmoji> many;
  // One more than the limit of 28, so exactly one entry has to fall out.
  const QList<Emoji> pool = firstOf(29);
  for (const Emoji& e : pool) many = recordRecentEmoji(many, e, all);
  ASSERT_EQ(many.size(), kRecentEmojiLimit);
  EXPECT_EQ(many.front().emoji, pool.back());
  EXPECT_EQ(many.back().emoji, pool[1]);  // the oldest went
}

TEST(RecentEmoji, StoredTextRoundTripsInItsFormat) {
  const QList<RecentEmoji> list = {{find(kWave), 1}, {find(kGrinning), 3}};
  const QString text = serializeRecentEmoji(list);
  const QJsonArray a = QJsonDocument::fromJson(text.toUtf8()).array();
  ASSERT_EQ(a.size(), 2);
  const QJsonObject first = a[0].toObject();
  EXPECT_EQ(first.value("counter").toInt(), 1);
  EXPECT_EQ(first.value("emoji").toObject().value("emoji").toString(), kWave);
  EXPECT_EQ(first.value("emoji").toObject().value("name").toString(), QStringLiteral("waving hand"));
  EXPECT_TRUE(first.value("emoji").toObject().value("hasSkinTone").toBool());
  // The counters 1 and 3 differ so that a parser resetting them would be noticed.
  EXPECT_EQ(parseRecentEmoji(text), list);
}

TEST(RecentEmoji, StoredTextIsOutsideInput) {
  // Thirty minimal entries with the texts "0" to "29", each valid by itself, so only the limit can
  // shorten the list.
  QJsonArray thirty;
  for (int i = 0; i < 30; ++i)
    thirty.append(QJsonObject{{"emoji", QJsonObject{{"emoji", QString::number(i)}}}, {"counter", 1}});
  const struct {
    const char* what;
    QString text;
    QStringList kept;
  } cases[] = {
      {"nothing stored", QString(), {}},
      {"not JSON", QStringLiteral("[{\"emoji\": "), {}},
      {"not a list", QStringLiteral("{\"emoji\": {\"emoji\": \"x\"}}"), {}},
      {"a bare number", QStringLiteral("28"), {}},
      {"entries without an emoji text",
       QStringLiteral("[1, null, \"x\", {}, {\"emoji\": 5}, {\"emoji\": {\"emoji\": \"\"}}, {\"emoji\": {\"emoji\": 7}},"
                      " {\"emoji\": {\"emoji\": \"ok\", \"name\": 3, \"hasSkinTone\": \"yes\"}, \"counter\": \"x\"}]"),
       {"ok"}},
      {"more than 28", QString::fromUtf8(QJsonDocument(thirty).toJson()), {}},
  };
  for (const auto& c : cases) {
    const QList<RecentEmoji> got = parseRecentEmoji(c.text);
    // This row is checked by size and by its two ends, so its kept list is left empty in the
    // table.
    if (QLatin1String(c.what) == QLatin1String("more than 28")) {
      ASSERT_EQ(got.size(), kRecentEmojiLimit);
      EXPECT_EQ(got.front().emoji.emoji, QStringLiteral("0"));
      // Cutting happens at the back: "28" and "29" are dropped and the stored order stays.
      EXPECT_EQ(got.back().emoji.emoji, QStringLiteral("27"));
      continue;
    }
    QStringList texts;
    for (const RecentEmoji& r : got) texts << r.emoji.emoji;
    EXPECT_EQ(texts, c.kept) << c.what;
  }
  // Index 4 is the row of entries without an emoji text; moving rows in the table has to keep this
  // number in step.
  const QList<RecentEmoji> lenient = parseRecentEmoji(cases[4].text);
  ASSERT_EQ(lenient.size(), 1);
  EXPECT_EQ(lenient[0].emoji.name, QString());
  EXPECT_FALSE(lenient[0].emoji.hasSkinTone);
  // The surviving entry has a wrong type in each optional field. Each falls back by itself: name 3
  // to empty, flag "yes" to false, counter "x" to 1.
  EXPECT_EQ(lenient[0].counter, 1);

  // A store that fails or throws leaves an empty list and nothing escapes.
  RecentEmojiStorage broken{[]() -> QString { throw std::runtime_error("disk"); },
                            [](const QString&) -> bool { throw std::runtime_error("disk"); }};
  EXPECT_TRUE(broken.load().isEmpty());
  EXPECT_NO_THROW(broken.store({{find(kWave), 1}}));
}
