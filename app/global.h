#pragma once

#include <QStringList>
#include <qcoro/qcorotask.h>

// The start-up sequence: everything before the root page is shown, in a fixed order.
class Global {
 public:
  // Command-line arguments handed over by the runner (the application does not read them).
  static QStringList arguments;

  static QCoro::Task<> init();
};
