#pragma once

// The recently used emoji, kept in the preferences under "recent" as JSON text, newest first:
// [{"emoji": {"emoji": "😀", "name": "grinning face", "hasSkinTone": false}, "counter": 1}, …].
// The stored text is outside input: it is read leniently and never trusted to be well formed.

#include <QList>
#include <QString>
#include <functional>

#include "pictavo/tools/emoji/emoji_catalogue.h"

namespace pictavo {

inline constexpr int kRecentEmojiLimit = 28;
inline const QString kRecentEmojiKey = QStringLiteral("recent");

struct RecentEmoji {
  Emoji emoji;
  int counter = 1;
  bool operator==(const RecentEmoji&) const = default;
};

// The stored list: unreadable text gives an empty list, entries without an emoji text are dropped,
// and at most the first 28 are kept.
QList<RecentEmoji> parseRecentEmoji(const QString& json);
QString serializeRecentEmoji(const QList<RecentEmoji>& list);

// The list after using `emoji`: its skin tone removed (a variant of the set is recorded as the
// emoji it belongs to), any entry of the same text taken out, the emoji first with counter 1, cut to
// 28 entries.
QList<RecentEmoji> recordRecentEmoji(QList<RecentEmoji> list, const Emoji& emoji, const EmojiCatalogue& catalogue);

// Where the list is kept: the preferences of the program by default.
struct RecentEmojiStorage {
  std::function<QString()> read;
  std::function<bool(const QString&)> write;

  // StorageService's key "recent" (nothing is read or written when the service is not there).
  static RecentEmojiStorage preferences();
  QList<RecentEmoji> load() const;
  void store(const QList<RecentEmoji>& list) const;
};

}  // namespace pictavo
