#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "enums/refresh_status.h"
#include "enums/side.h"
#include "reactive/observable.h"

class Template;
class ValueMap;

// One attempt to push a template to one device face, with its live state. Pages and the engine hold
// it as a shared observable (RefreshLogPtr); every change goes through the observable so that its
// listeners hear each step.
struct RefreshLog {
  QString id;
  // Shared with the entry the attempt was made for: the stored map is the template as it stood when
  // the log was saved.
  std::shared_ptr<Template> template_;
  QString deviceName;
  QString deviceId;
  RefreshStatus status = RefreshStatus::scanning;
  double progress = 0;  // share of the data packets sent, 0..1
  Side side = Side::a;
  qint64 createTime = 0;
  std::optional<qint64> startTime;
  std::optional<qint64> endTime;
  bool selected = false;  // not stored
  int retryCount = 0;     // not stored

  // Throws on a missing key or a value of the wrong kind.
  static RefreshLog fromJson(const ValueMap& map);
  ValueMap toJson() const;
  // Puts the map into "refreshLogBox" under `id`; logs and rethrows a failure.
  QCoro::Task<> save() const;
};

using RefreshLogPtr = ObservablePtr<RefreshLog>;
