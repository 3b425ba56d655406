#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include "enums/folder_type.h"
#include "value/value.h"

// A user folder of attendee records or of templates, stored in "folderBox" under its id.
struct Folder {
  QString id;
  QString name;
  FolderType type = FolderType::info;
  qint64 createTime = 0;  // milliseconds since the epoch

  // Keys "id", "name", "createTime", "type".
  Value toJson() const;
  // "id", "name", "type" texts (an unknown type reads as info), "createTime" an optional integer.
  static Folder fromJson(const ValueMap& map);

  // Store failures reach the caller.
  QCoro::Task<> save() const;
  QCoro::Task<> remove() const;

  bool operator==(const Folder&) const = default;
};
