#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

#include "entities/type_key_value.h"
#include "reactive/observable.h"
#include "value/value.h"

// An attendee record, stored in "infoBox" under its id. One object is shared by the lists and
// editors that show it, so records are held by pointer.
class Info {
 public:
  struct Fields {
    QString id;
    qint64 createTime = 0;
    QList<TypeKeyValue> typeKeyValues;
    std::optional<QString> title;        // none: "标题"
    std::optional<QString> description;  // none: "描述"
    std::optional<bool> isFavorite;      // none: false
    std::optional<QString> folderId;
  };
  explicit Info(Fields f);
  Info(const Info&) = delete;
  Info& operator=(const Info&) = delete;

  const QString id;
  Observable<QString> title;
  Observable<QString> description;
  ObservableList<TypeKeyValue> typeKeyValues;
  Observable<bool> isFavorite;
  Observable<std::optional<QString>> folderId;
  const qint64 createTime;
  Observable<bool> selected;  // ticked on a page; never stored

  // Keys "id", "title", "description", "typeKeyValues", "isFavorite", "folderId", "createTime".
  Value toJson() const;
  // Throws ValueError when the map is not a record; nothing is repaired.
  static std::shared_ptr<Info> fromJson(const ValueMap& map);
  // A new record from one imported row (header -> cell text, in column order; never empty), created
  // now or at the given time.
  static std::shared_ptr<Info> fromCustomMap(const QList<std::pair<QString, QString>>& row,
                                             std::optional<qint64> createTime = std::nullopt);
  // A deep copy: new field objects, the same id, and the given creation time or this one's. Not ticked.
  std::shared_ptr<Info> copy(std::optional<qint64> createTime = std::nullopt) const;

  // Write / remove the record in "infoBox"; store failures reach the caller.
  QCoro::Task<> save() const;
  QCoro::Task<> remove() const;
  // Many records in one write: all of them are stored (or removed), or none is.
  static QCoro::Task<> saveAll(QList<std::shared_ptr<Info>> infos);
  static QCoro::Task<> removeAll(QList<std::shared_ptr<Info>> infos);
};

using InfoPtr = std::shared_ptr<Info>;
