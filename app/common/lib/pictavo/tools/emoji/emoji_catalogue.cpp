/*
 * Builds the emoji tables once from the generated data, answers lookups and name searches on them,
 * and derives the reduced set that the font can draw. EmojiCatalogue keeps a category list and
 * three hashes, which standard() and filtered() fill together. EmojiSet is the process-wide owner
 * of the checked copy: checkSome runs EmojiDisplayCheck in slices, then filters the standard
 * catalogue by what was dropped. Once ready, that copy is not rebuilt, so references to it stay
 * valid.
 */
#include "pictavo/tools/emoji/emoji_catalogue.h"

#include <QFontMetricsF>
#include <cmath>

#include "pictavo/tools/emoji/emoji_data.h"

namespace pictavo {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kCombiningKeycap = 0x20E3;

bool isSkinTone(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
// Code points that join or modify and never show as pictures of their own.
bool isJoiner(char32_t c) { return c == kZeroWidthJoiner || c == kCombiningKeycap || (c >= 0xE0020 && c <= 0xE007F); }

// No length is passed, so fromUtf16 reads up to a terminating zero, which each string of the data
// must have.
QString fromData(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace

QString categoryKeyName(EmojiCategory c) {
  switch (c) {
    case EmojiCategory::recent: return QStringLiteral("recent");
    case EmojiCategory::smileys: return QStringLiteral("smileys");
    case EmojiCategory::animals: return QStringLiteral("animals");
    case EmojiCategory::foods: return QStringLiteral("foods");
    case EmojiCategory::activities: return QStringLiteral("activities");
    case EmojiCategory::travel: return QStringLiteral("travel");
    case EmojiCategory::objects: return QStringLiteral("objects");
    case EmojiCategory::symbols: return QStringLiteral("symbols");
    case EmojiCategory::flags: return QStringLiteral("flags");
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new category is not handled.
  return {};
}

QString categoryTitle(EmojiCategory c, const I18nEmojiEditor& t) {
  switch (c) {
    case EmojiCategory::recent: return t.categoryRecent;
    case EmojiCategory::smileys: return t.categorySmileys;
    case EmojiCategory::animals: return t.categoryAnimals;
    case EmojiCategory::foods: return t.categoryFood;
    case EmojiCategory::activities: return t.categoryActivities;
    case EmojiCategory::travel: return t.categoryTravel;
    case EmojiCategory::objects: return t.categoryObjects;
    case EmojiCategory::symbols: return t.categorySymbols;
    case EmojiCategory::flags: return t.categoryFlags;
  }
  return {};
}

QString categoryIconName(EmojiCategory c) {
  switch (c) {
    case EmojiCategory::recent: return QStringLiteral("access_time");
    case EmojiCategory::smileys: return QStringLiteral("tag_faces");
    case EmojiCategory::animals: return QStringLiteral("cruelty_free");
    case EmojiCategory::foods: return QStringLiteral("local_cafe");
    case EmojiCategory::activities: return QStringLiteral("sports_soccer");
    case EmojiCategory::travel: return QStringLiteral("directions_car");
    case EmojiCategory::objects: return QStringLiteral("lightbulb_outline");
    case EmojiCategory::symbols: return QStringLiteral("emoji_symbols");
    case EmojiCategory::flags: return QStringLiteral("flag");
  }
  return {};
}

QString removeFirstSkinTone(const QString& emoji) {
  // The modifiers lie above U+FFFF and take two QChars each, so the search runs on whole code
  // points. U+1F44B U+1F3FD becomes U+1F44B; in a sequence with two modifiers the second one
  // stays.
  QList<uint> codes = emoji.toUcs4();
  for (qsizetype i = 0; i < codes.size(); ++i) {
    if (isSkinTone(codes[i])) {
      codes.removeAt(i);
      return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
    }
  }
  return emoji;
}

// ---- the catalogue ------------------------------------------------------------------------------------

const EmojiCatalogue& EmojiCatalogue::standard() {
  // Built on the first call, with initialization that C++ makes thread-safe, and kept until the
  // process ends.
  static const EmojiCatalogue catalogue = [] {
    EmojiCatalogue c;
    // Relies on the enum order: recent comes first and is left out, so list index 0 is smileys and
    // index 7 is flags. The records' category numbers index this list directly and must stay
    // within 0 to 7.
    for (int i = int(EmojiCategory::smileys); i <= int(EmojiCategory::flags); ++i)
      c.categories_.append(CategoryEmoji{EmojiCategory(i), {}});
    for (int i = 0; i < emoji_data::kEmojiCount; ++i) {
      const emoji_data::EmojiRecord& r = emoji_data::kEmoji[i];
      Emoji e{fromData(r.emoji), fromData(r.name), r.tones >= 0};
      c.categories_[r.category].emoji.append(e);
      c.byText_.insert(e.emoji, e);
      // A negative `tones` marks an emoji without variants; otherwise it is the row in kSkinTones.
      if (r.tones >= 0) {
        QStringList row;
        for (int t = 0; t < kSkinToneCount; ++t) {
          row << fromData(emoji_data::kSkinTones[r.tones][t]);
          c.baseOfVariant_.insert(row.back(), e.emoji);
        }
        c.tones_.insert(e.emoji, row);
      }
    }
    return c;
  }();
  return catalogue;
}

int EmojiCatalogue::size() const {
  int n = 0;
  for (const CategoryEmoji& c : categories_) n += int(c.emoji.size());
  return n;
}

QStringList EmojiCatalogue::skinTones(const QString& emoji) const { return tones_.value(emoji); }

// A base emoji is looked up first, then a variant through its base. For a variant the returned
// entry therefore holds a different text than the one asked for, and callers that care must
// compare.
std::optional<Emoji> EmojiCatalogue::find(const QString& text) const {
  auto it = byText_.constFind(text);
  if (it != byText_.constEnd()) return *it;
  auto base = baseOfVariant_.constFind(text);
  if (base != baseOfVariant_.constEnd()) return byText_.value(*base);
  return std::nullopt;
}

// `keep` sees base emoji only. Categories that end up empty are still appended, so indices stay
// the same as in the source set, and each hash is refilled for the kept emoji alone.
EmojiCatalogue EmojiCatalogue::filtered(const std::function<bool(const QString&)>& keep) const {
  EmojiCatalogue c;
  for (const CategoryEmoji& cat : categories_) {
    CategoryEmoji kept{cat.category, {}};
    for (const Emoji& e : cat.emoji) {
      if (!keep(e.emoji)) continue;
      kept.emoji.append(e);
      c.byText_.insert(e.emoji, e);
      const QStringList row = tones_.value(e.emoji);
      if (!row.isEmpty()) {
        c.tones_.insert(e.emoji, row);
        for (const QString& v : row) c.baseOfVariant_.insert(v, e.emoji);
      }
    }
    c.categories_.append(kept);
  }
  return c;
}

QList<Emoji> searchEmoji(const QList<CategoryEmoji>& shown, const QString& text) {
  QList<Emoji> out;
  if (text.isEmpty()) return out;
  QSet<QString> seen;
  for (const CategoryEmoji& c : shown) {
    // A recent tone variant has a text of its own, so `seen` would not merge it with its base.
    if (c.category == EmojiCategory::recent) continue;
    for (const Emoji& e : c.emoji) {
      if (!e.name.contains(text, Qt::CaseInsensitive) || seen.contains(e.emoji)) continue;
      seen.insert(e.emoji);
      out.append(e);
    }
  }
  return out;
}

int emojiColumns(double width) {
  const double x = 0.025 * width - 1;
  // Written as a negation so that NaN also gives one column. Width 390 gives 8.75, so 8 columns;
  // widths below 80 give 1.
  if (!(x >= 1)) return 1;
  return int(std::floor(x));
}

QFont emojiFont(const EmojiEditorTheme& theme, double pixelSize) {
  QFont f;
  f.setFamilies(theme.emojiFontFamilies);
  // QFont needs a pixel size above zero, so tiny sizes are raised to 1.
  f.setPixelSize(std::max(1, int(std::round(pixelSize))));
  return f;
}

// ---- the display check ----------------------------------------------------------------------------------

EmojiDisplayCheck::EmojiDisplayCheck(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font)) {
  // Every picture of a colour emoji font is as wide as this one.
  pictureWidth_ = QFontMetricsF(font_).horizontalAdvance(QString::fromUtf16(u"\U0001F600"));
}

bool EmojiDisplayCheck::displayable(const QString& emoji) const {
  const QString text = emojiDrawText(emoji);
  const QList<uint> codes = text.toUcs4();
  if (codes.isEmpty() || !raw_.isValid()) return false;
  int pictures = 0;
  for (uint c : codes) {
    // Joiners are neither looked up in the font nor counted as pictures, but they do count in
    // codes.size(), so their sequence still gets the width test.
    if (isJoiner(c)) continue;
    if (!raw_.supportsCharacter(char32_t(c))) return false;
    ++pictures;
  }
  if (pictures <= 1 && codes.size() == 1) return true;
  // A sequence: the font must join it into one picture (its ligature exists).
  const double w = QFontMetricsF(font_).horizontalAdvance(text);
  // Three joined people without a ligature come out about three pictures wide and are refused.
  // Half a pixel is allowed for rounding in the metrics.
  return std::abs(w - pictureWidth_) < 0.5;
}

EmojiSet& EmojiSet::instance() {
  static EmojiSet set;
  return set;
}

bool EmojiSet::checkSome(int count) {
  if (ready_) return true;
  const EmojiCatalogue& all = EmojiCatalogue::standard();
  if (!check_) {
    check_.emplace(emojiFont(EmojiEditorTheme{}));
    for (const CategoryEmoji& c : all.categories())
      for (const Emoji& e : c.emoji) pending_.append(e.emoji);
  }
  // next_ keeps the place between calls. With 400 pending and a count of 160, the calls stop at
  // 160, 320 and 400, and the third goes on to build the set.
  for (; next_ < pending_.size() && count > 0; ++next_, --count)
    if (!check_->displayable(pending_[next_])) dropped_.insert(pending_[next_]);
  if (next_ < pending_.size()) return false;
  // filtered() runs the lambda right here, so dropped_ may be cleared only after it. ready_ is set
  // last, once checked_ is complete.
  checked_ = all.filtered([this](const QString& t) { return !dropped_.contains(t); });
  pending_.clear();
  dropped_.clear();
  ready_ = true;
  return true;
}

bool EmojiSet::displayable(const QString& emoji) {
  if (!check_) check_.emplace(emojiFont(EmojiEditorTheme{}));
  return check_->displayable(emoji);
}

const EmojiCatalogue& EmojiSet::catalogue() {
  // Blocks the caller until the check is through, so a responsive UI should call checkSome in
  // small slices first.
  while (!checkSome(1 << 20)) {
  }
  return checked_;
}

}  // namespace pictavo
