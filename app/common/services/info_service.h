#pragma once

#include <qcoro/qcorotask.h>

#include "entities/info.h"
#include "reactive/observable.h"

namespace zelt {
class Box;
}

// The attendee records present at start-up, newest first. Filled once by init; the information
// pages keep lists of their own.
class InfoService {
 public:
  // Takes "infoBox" from BoxStore, which must be open.
  InfoService();

  QCoro::Task<> init();

  ObservableList<InfoPtr> infos;

  static InfoService& to();

 private:
  zelt::Box& box_;
};
