#pragma once
// Reading a chosen workbook into rows, and saving the blank import workbook.

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "import_table.h"

class QWidget;

namespace info_pages {

inline constexpr const char* kTemplateAsset = "assets/excel/导入模板.xlsx";

// Decodes the file off the UI thread. Anything but a regular file, or a file larger than the reader
// takes, is refused unread.
QCoro::Task<ImportRead> readWorkbookFile(QString path);

// "选择文件": the open dialog, then the read with its messages ("读取成功", "Excel文件为空" for 2 s,
// "读取失败"). The rows, or null when cancelled, empty or unreadable.
QCoro::Task<std::shared_ptr<ImportTable>> pickAndReadExcelFile(QWidget* parent);

// Writes the blank workbook into `folder` under its own name, or under "导入模板(1).xlsx" and so on
// when that name is taken: an existing file is never replaced. The path written, or none.
std::optional<QString> writeTemplateInto(const QString& folder);
// "下载模板": the folder dialog, then the write with "正在下载模板", "下载成功" / "下载失败".
QCoro::Task<std::optional<QString>> downloadTemplate(QWidget* parent);

}  // namespace info_pages
