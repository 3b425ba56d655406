/*
 * Helpers for loadBox, which collects the keys to delete during its walk and removes them
 * afterwards, so the box is not changed while it is being walked.
 */
#include "box_loader.h"

const ValueMap& textKeyedMap(const Value& value) {
  const ValueMap& map = value.toMap();
  for (const auto& [k, v] : map)
    if (!k.isText()) throw ValueError("map key " + k.debugString().toStdString() + " is not a text");
  return map;
}

namespace {

// Kind and value must both match: the text "7" is not the integer key 7.
bool idIsKey(const Value& id, const zelt::BoxKey& key) {
  if (key.isText()) return id.isText() && id.toText() == key.toText();
  return id.isInt() && id.toInt() == qint64(key.toInt());
}

}  // namespace

QString undecodable(const zelt::BoxKey& key, const Value& value, const QString& error, UndecodableRule rule,
                    QList<zelt::BoxKey>& toDelete) {
  switch (rule) {
  case UndecodableRule::keep:
    return error;
  case UndecodableRule::deleteByKey:
    toDelete.append(key);
    return error;
  case UndecodableRule::deleteById: {
    // A value that is no map, or has no id, cannot prove which record it is, so it stays in the
    // box.
    const ValueMap* map = value.ifMap();
    const Value* id = map ? map->find(Value(QStringLiteral("id"))) : nullptr;
    if (!id) return error;
    // An "id" naming another key would delete a different, good record: keep this one instead.
    if (!idIsKey(*id, key))
      return error + QStringLiteral("\nrecord %1 kept: its id %2 is not its key").arg(key.debugString(), id->debugString());
    toDelete.append(key);
    return error;
  }
  }
  return error;
}

void deleteUndecodable(zelt::Box& box, const QList<zelt::BoxKey>& keys, const std::function<void(const QString&)>& logError) {
  // Without broken records the box is not written to at all.
  if (keys.isEmpty()) return;
  try {
    box.removeAll(keys);
  } catch (const std::exception& e) {
    logError(QString::fromUtf8(e.what()));
  }
}
