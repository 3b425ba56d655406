#pragma once
// Loading a box into an owner's list, with the owner's rule for records that cannot be decoded.

#include <zelt/box.h>

#include <value/value.h>

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>

enum class UndecodableRule {
  keep,         // log it; the record stays in the box
  deleteByKey,  // log it and delete it by its box key
  deleteById,   // log it and delete it by its "id" entry, but only when that id is its box key
};

// The value as a map whose keys are all texts; throws ValueError otherwise.
const ValueMap& textKeyedMap(const Value& value);

// Applies the rule to one undecodable record: returns the text to log after the owner's prefix,
// and appends the key to `toDelete` when the rule deletes it.
QString undecodable(const zelt::BoxKey& key, const Value& value, const QString& error, UndecodableRule rule,
                    QList<zelt::BoxKey>& toDelete);

// Deletes the broken records in one write; a failure is logged, never thrown.
void deleteUndecodable(zelt::Box& box, const QList<zelt::BoxKey>& keys, const std::function<void(const QString&)>& logError);

// Walks the box in key order and decodes each value (a text-keyed map) with `decode`, which throws
// on a bad record. Each failure is passed to logError (the owner adds its own prefix) and handled by
// the rule. Returns the decoded entities in key order; the owner sorts them.
template <typename Decode>
auto loadBox(zelt::Box& box, Decode decode, UndecodableRule rule, const std::function<void(const QString&)>& logError)
    -> QList<std::decay_t<std::invoke_result_t<Decode, const ValueMap&>>> {
  QList<std::decay_t<std::invoke_result_t<Decode, const ValueMap&>>> items;
  QList<zelt::BoxKey> toDelete;
  box.forEach([&](const zelt::BoxKey& key, const Value& value) {
    QString error;
    try {
      items.append(decode(textKeyedMap(value)));
      return;
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    } catch (...) {
      error = QStringLiteral("unknown error");
    }
    logError(undecodable(key, value, error, rule, toDelete));
  });
  deleteUndecodable(box, toDelete, logError);
  return items;
}
