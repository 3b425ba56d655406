#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <memory>

#include "entities/refresh_log.h"
#include "widgets/table_rows_model.h"

// The rows of the attempt-log table: every log of the engine, or the ones a search finds. A row's
// tick is the log's own `selected` flag; the start, end and status cells follow their log live.
using RefreshLogsSource = ListTableModel<RefreshLogPtr>;

namespace RefreshLogsTable {

enum Column { device, templ, start, end, status };

std::unique_ptr<RefreshLogsSource> makeSource();

// The logs whose device address, device name or template name holds the keyword, in any case, in
// list order; every log when the keyword is blank.
QList<RefreshLogPtr> filter(const QList<RefreshLogPtr>& logs, const QString& keyword);

// Attempts still under way: the page never deletes their logs.
bool isRunning(RefreshStatus status);

// "yyyy-MM-dd HH:mm:ss" in local time.
QString timeText(qint64 ms);

}  // namespace RefreshLogsTable
