#pragma once

// The emoji the picker offers: the standard set of the generated data in eight categories (plus the
// recently used ones, kept apart), the skin-tone rows, the search by English name, and the check that
// leaves out what the emoji font cannot draw as one picture.

#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "pictavo/model/configs.h"
#include "pictavo/render/layer_painter.h"  // emojiDrawText

namespace pictavo {

enum class EmojiCategory { recent, smileys, animals, foods, activities, travel, objects, symbols, flags };

// "recent", "smileys", … "flags".
QString categoryKeyName(EmojiCategory category);
// The Chinese title ("最近使用", "表情 & 人物", …).
QString categoryTitle(EmojiCategory category, const I18nEmojiEditor& texts);
// The icon of the category bar (an icon-font name).
QString categoryIconName(EmojiCategory category);

struct Emoji {
  QString emoji;  // one grapheme, possibly several code points
  QString name;   // English
  bool hasSkinTone = false;
  bool operator==(const Emoji&) const = default;
};

struct CategoryEmoji {
  EmojiCategory category;
  QList<Emoji> emoji;
};

inline constexpr int kSkinToneCount = 5;  // light, medium-light, medium, medium-dark, dark

// `emoji` without its first skin-tone modifier (U+1F3FB … U+1F3FF).
QString removeFirstSkinTone(const QString& emoji);

class EmojiCatalogue {
 public:
  EmojiCatalogue() = default;
  // The whole generated set, unchecked.
  static const EmojiCatalogue& standard();

  // The eight categories in the picker's order; a category may be empty after `filtered`.
  const QList<CategoryEmoji>& categories() const { return categories_; }
  int size() const;

  // The five variants of an emoji with skin tones (light to dark), else empty.
  QStringList skinTones(const QString& emoji) const;
  // The entry of an emoji of the set, or of the emoji a skin-tone variant belongs to.
  std::optional<Emoji> find(const QString& text) const;

  // The same set with only the emoji `keep` accepts (their tone rows kept whole).
  EmojiCatalogue filtered(const std::function<bool(const QString&)>& keep) const;

 private:
  QList<CategoryEmoji> categories_;
  QHash<QString, Emoji> byText_;
  QHash<QString, QStringList> tones_;
  QHash<QString, QString> baseOfVariant_;
};

// Every emoji of the shown categories other than the recent one, each once, whose English name
// contains `text` ignoring case; nothing for an empty text.
QList<Emoji> searchEmoji(const QList<CategoryEmoji>& shown, const QString& text);

// The picker's columns for a width: 0.025 × width − 1, at least 1, rounded down.
int emojiColumns(double width);

// The emoji font of the editor: the configured families, in order.
QFont emojiFont(const EmojiEditorTheme& theme, double pixelSize = 32);

// Whether the emoji font draws an emoji (variation selectors dropped) as one picture: every code
// point is in the font, and a sequence comes out one picture wide.
class EmojiDisplayCheck {
 public:
  explicit EmojiDisplayCheck(const QFont& font);
  bool displayable(const QString& emoji) const;

 private:
  QFont font_;
  QRawFont raw_;
  double pictureWidth_ = 0;
};

// The standard set as this platform shows it. The check runs once per process, a slice at a time,
// so the first opening of the picker shows its loading indicator instead of freezing. The tone
// variants are checked when their row is opened (`displayable`).
class EmojiSet {
 public:
  static EmojiSet& instance();

  bool ready() const { return ready_; }
  // Checks up to `count` more emoji; true once every emoji is checked.
  bool checkSome(int count);
  // The checked set (finishing the check first when it is still running).
  const EmojiCatalogue& catalogue();
  // The unchecked set, when the configuration turns the check off.
  static const EmojiCatalogue& unchecked() { return EmojiCatalogue::standard(); }
  // Whether one emoji draws as one picture here.
  bool displayable(const QString& emoji);

 private:
  EmojiSet() = default;
  std::optional<EmojiDisplayCheck> check_;
  QStringList pending_;
  QSet<QString> dropped_;
  qsizetype next_ = 0;
  bool ready_ = false;
  EmojiCatalogue checked_;
};

}  // namespace pictavo
