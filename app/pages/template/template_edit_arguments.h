#pragma once

#include <functional>
#include <qcoro/qcorotask.h>

#include "entities/template.h"

// What "/template/edit" is pushed with, and what the dialog form of the editor is made with.
struct TemplateEditArguments {
  // The template the editor changes in place (the list hands it a fresh copy).
  TemplatePtr templ;
  // Stores what the editor hands over; completes with whether it was stored, so the editor says
  // "保存成功" only after a write that succeeded. May be empty.
  std::function<QCoro::Task<bool>(TemplatePtr)> onSave;
};
