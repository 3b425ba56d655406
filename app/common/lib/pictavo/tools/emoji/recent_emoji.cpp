/*
 * Keeps the recently used emoji as a JSON array, newest first, behind a pair of read and write
 * functions. Choosing an emoji goes through load, recordRecentEmoji and store in that order: the
 * middle step only returns a new list and saves nothing. Failures to read or write are logged and
 * not passed on, so the picker carries on with an empty or unsaved list.
 */
#include "pictavo/tools/emoji/recent_emoji.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <exception>

#include "reactive/registry.h"
#include "services/storage_service.h"
#include "utils/log.h"

namespace pictavo {

QList<RecentEmoji> parseRecentEmoji(const QString& json) {
  QList<RecentEmoji> out;
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
  // Malformed JSON ends here as well, since fromJson then returns a null document.
  if (!doc.isArray()) return out;
  for (const QJsonValue& v : doc.array()) {
    // The limit counts the entries kept, so skipped ones do not use up places.
    if (out.size() >= kRecentEmojiLimit) break;
    const QJsonObject entry = v.toObject();
    const QJsonObject e = entry.value(QStringLiteral("emoji")).toObject();
    const QString text = e.value(QStringLiteral("emoji")).toString();
    // Also drops entries of the wrong shape: toObject gives an empty object for them, and so an
    // empty text.
    if (text.isEmpty()) continue;
    RecentEmoji r;
    r.emoji.emoji = text;
    r.emoji.name = e.value(QStringLiteral("name")).toString();
    r.emoji.hasSkinTone = e.value(QStringLiteral("hasSkinTone")).toBool();
    // A missing or non-integer counter reads as 1.
    r.counter = entry.value(QStringLiteral("counter")).toInt(1);
    out.append(r);
  }
  return out;
}

// Writes the same nesting that parseRecentEmoji reads; the keys of the two must change together.
QString serializeRecentEmoji(const QList<RecentEmoji>& list) {
  QJsonArray a;
  for (const RecentEmoji& r : list) {
    QJsonObject e;
    e.insert(QStringLiteral("emoji"), r.emoji.emoji);
    e.insert(QStringLiteral("name"), r.emoji.name);
    e.insert(QStringLiteral("hasSkinTone"), r.emoji.hasSkinTone);
    QJsonObject entry;
    entry.insert(QStringLiteral("emoji"), e);
    entry.insert(QStringLiteral("counter"), r.counter);
    a.append(entry);
  }
  return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QList<RecentEmoji> recordRecentEmoji(QList<RecentEmoji> list, const Emoji& emoji, const EmojiCatalogue& catalogue) {
  Emoji plain = emoji;
  // A variant of the set is its own emoji's text, whatever its form (a tone inside a sequence, a
  // base written with a variation selector); anything else loses its first tone modifier.
  const std::optional<Emoji> known = catalogue.find(emoji.emoji);
  if (known && known->emoji != emoji.emoji)
    plain = *known;
  else if (!known)
    plain.emoji = removeFirstSkinTone(emoji.emoji);
  // Removing the old entry before the prepend keeps each emoji in the list once: choosing B from
  // A, B gives B, A. Its counter starts again at 1.
  list.removeIf([&](const RecentEmoji& r) { return r.emoji.emoji == plain.emoji; });
  list.prepend(RecentEmoji{plain, 1});
  if (list.size() > kRecentEmojiLimit) list.resize(kRecentEmojiLimit);
  return list;
}

RecentEmojiStorage RecentEmojiStorage::preferences() {
  RecentEmojiStorage s;
  s.read = [] {
    // The service is looked up on each call rather than captured, so it may be registered after
    // this storage is made. Without it, reading gives no entries and writing reports failure.
    StorageService* prefs = Registry::instance().tryFind<StorageService>();
    return prefs ? prefs->getString(kRecentEmojiKey) : QString();
  };
  s.write = [](const QString& text) {
    StorageService* prefs = Registry::instance().tryFind<StorageService>();
    return prefs && prefs->setString(kRecentEmojiKey, text);
  };
  return s;
}

QList<RecentEmoji> RecentEmojiStorage::load() const {
  try {
    return read ? parseRecentEmoji(read()) : QList<RecentEmoji>{};
  } catch (const std::exception& e) {
    log::error(QStringLiteral("recent emoji cannot be read: %1").arg(QString::fromUtf8(e.what())));
    return {};
  }
}

void RecentEmojiStorage::store(const QList<RecentEmoji>& list) const {
  try {
    // A storage without a write function skips saving silently; a write that returns false is
    // logged.
    if (write && !write(serializeRecentEmoji(list))) log::error(QStringLiteral("recent emoji cannot be stored"));
  } catch (const std::exception& e) {
    log::error(QStringLiteral("recent emoji cannot be stored: %1").arg(QString::fromUtf8(e.what())));
  }
}

}  // namespace pictavo
