#pragma once
// The record picker ("选择信息") that the task pages open: the information page in picker mode in a
// modal dialog over the window, as wide as the window, with "关闭" and "确定".
//
//   InfoPickerOptions o;
//   o.onSelect = [](const QList<InfoPtr>& ticked) { ... };  // live, after every tick change
//   o.extra = hintAndCounter;                                // optional, shown beside the buttons
//   std::optional<QList<InfoPtr>> chosen = co_await pickInfos(std::move(o));
//   if (chosen) ...  // "确定": the records ticked last, in display order (newest first)

#include <QList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/info.h"

class QDialog;
class QWidget;

namespace info_pages {
class InfoPage;
}

struct InfoPickerOptions {
  // Hears the ticked shown records, in display order, after every change of a tick or of the
  // select-all box (an empty list when none is ticked).
  std::function<void(const QList<InfoPtr>&)> onSelect;
  // A widget of the caller's placed left of the buttons (the dialog takes it over).
  QWidget* extra = nullptr;
};

// Opens the picker and completes when it closes: with the records ticked last when closed with
// "确定", with nothing when closed otherwise. The records are the picker's own, read from "infoBox"
// as it opened; none is ticked at the start.
QCoro::Task<std::optional<QList<InfoPtr>>> pickInfos(InfoPickerOptions options = {});

// The same dialog without waiting: it deletes itself when closed. `onClose` hears the result.
QDialog* openInfoPicker(InfoPickerOptions options, std::function<void(std::optional<QList<InfoPtr>>)> onClose);
