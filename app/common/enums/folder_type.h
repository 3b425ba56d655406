#pragma once

#include <QString>

// What a user folder holds; stored by member name.
enum class FolderType { info, template_ };

inline QString folderTypeName(FolderType t) {
  return t == FolderType::template_ ? QStringLiteral("template") : QStringLiteral("info");
}

// "template" gives template; any other text gives info.
inline FolderType folderTypeFromName(const QString& name) {
  return name == QStringLiteral("template") ? FolderType::template_ : FolderType::info;
}
