#include "import_flows.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include "desktop/file_dialogs.h"
#include "excel/excel.h"
#include "reactive/registry.h"
#include "utils/image_util.h"
#include "utils/loading.h"
#include "utils/log.h"

namespace info_pages {

namespace {
// Handed back by pointer: a future gives out copies of its result, and the rows may be millions.
std::shared_ptr<ImportRead> readBytes(QByteArray bytes) {
  return std::make_shared<ImportRead>(readImportWorkbook(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}
}  // namespace

QCoro::Task<ImportRead> readWorkbookFile(QString path) {
  ImportRead read;
  // Only a regular file, and never more than the reader takes: a device or a pipe may not end.
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > qint64(excel::kMaxFileBytes)) co_return read;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) co_return read;
  // Its size and one byte at most: a file that grows meanwhile comes in cut short and fails to decode.
  const QByteArray bytes = file.read(info.size() + 1);
  file.close();
  if (bytes.size() > qint64(excel::kMaxFileBytes)) co_return read;
  // The reader runs on a worker, so the window stays live while a large workbook decodes.
  QFuture<std::shared_ptr<ImportRead>> future = QtConcurrent::run(&readBytes, bytes);
  const std::shared_ptr<ImportRead> result = co_await future;
  read = std::move(*result);
  co_return read;
}

QCoro::Task<std::shared_ptr<ImportTable>> pickAndReadExcelFile(QWidget* parent) {
  auto* dialogs = Registry::instance().tryFind<FileDialogs>();
  const QString path = dialogs ? dialogs->openFile(parent, QStringLiteral("选择Excel文件"), QStringLiteral("Excel (*.xlsx *.xls)"))
                               : QString();
  std::shared_ptr<ImportTable> rows;
  if (path.isEmpty()) co_return rows;
  Loading::show(QStringLiteral("正在读取Excel文件"));
  ImportRead read = co_await readWorkbookFile(path);
  switch (read.status) {
    case ImportRead::Status::ok:
      rows = std::make_shared<ImportTable>(std::move(read.table));
      Loading::showSuccess(QStringLiteral("读取成功"));
      break;
    case ImportRead::Status::empty:
      Loading::showInfo(QStringLiteral("Excel文件为空"));
      break;
    case ImportRead::Status::unreadable:
      log::error(QStringLiteral("workbook not read: ") + path);
      Loading::showError(QStringLiteral("读取失败"));
      break;
  }
  Loading::dismissBusy();
  co_return rows;
}

std::optional<QString> writeTemplateInto(const QString& folder) {
  QFile asset(QStringLiteral(":/") + QString::fromUtf8(kTemplateAsset));
  if (!asset.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = asset.readAll();
  const QString name = QFileInfo(QString::fromUtf8(kTemplateAsset)).fileName();
  // Claim a free name first (created only if absent), then fill it through a safe save, so no
  // existing workbook is ever replaced and a failed write leaves no half file.
  QString path;
  for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
    const QString candidate = folder + QLatin1Char('/') + ImageUtil::freeFileName(folder, name);
    QFile claim(candidate);
    if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) path = candidate;
    else if (!QFileInfo::exists(candidate)) return std::nullopt;  // not writable at all
  }
  if (path.isEmpty()) return std::nullopt;
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    QFile::remove(path);
    return std::nullopt;
  }
  return path;
}

QCoro::Task<std::optional<QString>> downloadTemplate(QWidget* parent) {
  auto* dialogs = Registry::instance().tryFind<FileDialogs>();
  const QString folder = dialogs ? dialogs->pickFolder(parent, QStringLiteral("选择保存位置")) : QString();
  std::optional<QString> written;
  if (folder.isEmpty()) co_return written;
  Loading::show(QStringLiteral("正在下载模板"));
  written = writeTemplateInto(folder);
  if (written) Loading::showSuccess(QStringLiteral("下载成功"));
  else Loading::showError(QStringLiteral("下载失败"));
  Loading::dismissBusy();
  co_return written;
}

}  // namespace info_pages
