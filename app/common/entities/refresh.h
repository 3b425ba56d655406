#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/refresh_log.h"
#include "enums/device_type.h"
#include "reactive/observable.h"

class BleDevice;
class Info;
class Template;
class ValueMap;

// One device entry of a task: the device and the entry's own template, filled with its values.
class RefreshContent {
 public:
  RefreshContent(ObservablePtr<BleDevice> bleDevice, std::shared_ptr<Template> templ,
                 std::optional<QString> refreshLogId = std::nullopt);
  RefreshContent(const RefreshContent&) = delete;
  RefreshContent& operator=(const RefreshContent&) = delete;

  // The device object itself (the detail page swaps in the live bound device).
  ObservablePtr<BleDevice> bleDevice;
  std::shared_ptr<Template> template_;  // none until a template is chosen
  std::optional<QString> refreshLogId;  // the entry's latest attempt
  Observable<bool> checked{false};
  Observable<bool> showProgress{false};

  // Throws on a broken record.
  static std::shared_ptr<RefreshContent> fromJson(const ValueMap& map);
  ValueMap toJson() const;

  // The entry's latest attempt among the engine's logs; none once the log page deleted it.
  RefreshLogPtr refreshLog() const;

  // Binds each typed value of the record to the first block of the same kind and key: the block then
  // shares the record's value object. Nothing is stored. Returns how many blocks were bound; when any
  // was, the template's block list notifies so its views follow the new value objects.
  int synchronizationInformation(const Info& record);
};

using RefreshContentPtr = std::shared_ptr<RefreshContent>;

// A refresh task: a named list of device entries of one device type, stored in "refreshBox".
class Refresh {
 public:
  Refresh(QString id, QString name, qint64 createTime, DeviceType deviceType, QList<RefreshContentPtr> contents = {});
  Refresh(const Refresh&) = delete;
  Refresh& operator=(const Refresh&) = delete;

  QString id;
  QString name;
  qint64 createTime = 0;
  DeviceType deviceType;
  QList<RefreshContentPtr> contents;
  bool selected = false;  // ticked in the task table; not stored

  // Throws on a missing or mistyped "id", "name", "createTime" or "contents"; an unknown device type
  // reads as RA_074.
  static std::shared_ptr<Refresh> fromJson(const ValueMap& map);
  ValueMap toJson() const;
  // Puts the map into "refreshBox" under `id`; logs and rethrows a failure.
  QCoro::Task<> save() const;
};

using RefreshPtr = std::shared_ptr<Refresh>;
