/*
 * Converts a folder to and from its stored map and writes or deletes that map in the folder box,
 * with the folder's id as the key.
 */
#include "entities/folder.h"

#include "entities/json_read.h"
#include "store/box_store.h"

Value Folder::toJson() const {
  return ValueMap{{"id", id}, {"name", name}, {"createTime", createTime}, {"type", folderTypeName(type)}};
}

Folder Folder::fromJson(const ValueMap& map) {
  Folder f;
  f.id = json::text(map, "id");
  f.name = json::text(map, "name");
  // A record without a creation time reads as 0, the epoch.
  f.createTime = json::optionalInteger(map, "createTime").value_or(0);
  f.type = folderTypeFromName(json::text(map, "type"));
  return f;
}

QCoro::Task<> Folder::save() const {
  BoxStore::folderBox().put(id, toJson());
  co_return;
}

QCoro::Task<> Folder::remove() const {
  BoxStore::folderBox().remove(id);
  co_return;
}
