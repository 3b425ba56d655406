// The workbook import as the operator runs it: choosing a file, the messages and their timing,
// the editing grid that keeps every keystroke, "保存" all or nothing, and the blank workbook saved
// without ever replacing a file.
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include "batch_import_dialog.h"
#include "excel/excel.h"
#include "import_excel_dialog.h"
#include "import_flows.h"
#include "info_fixture.h"
#include "package_builder.h"

namespace {

class InfoImportTest : public InfoFixture {
 protected:
  // A workbook of a note row, the headers 姓名 公司 职位 and `rows` data rows.
  QString writeWorkbook(const QString& name, int rows) {
    std::string data = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>说明</t></is></c></row><row r=\"2\">";
    const char* heads[] = {"姓名", "公司", "职位"};
    for (int c = 0; c < 3; ++c)
      data += std::string("<c r=\"") + char('A' + c) + "2\" t=\"inlineStr\"><is><t>" + heads[c] + "</t></is></c>";
    data += "</row>";
    for (int r = 0; r < rows; ++r) {
      const std::string ref = std::to_string(r + 3);
      data += "<row r=\"" + ref + "\">";
      for (int c = 0; c < 3; ++c)
        data += std::string("<c r=\"") + char('A' + c) + ref + "\" t=\"inlineStr\"><is><t>" + heads[c] + std::to_string(r) + "</t></is></c>";
      data += "</row>";
    }
    const std::string bytes = excel_test::Package(data).bytes();
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), qint64(bytes.size()));
    return path;
  }
  info_pages::BatchImportDialog* chooseInto(const QString& path) {
    auto* d = static_cast<info_pages::ImportExcelDialog*>(page->openImportDialog());
    dialogs->answers.enqueue(path);
    const std::optional<bool> opened = finish(d->chooseFile());
    EXPECT_TRUE(opened.has_value());
    return dialog<info_pages::BatchImportDialog>("batchImportDialog");
  }
};

TEST_F(InfoImportTest, ChoosingAWorkbookOpensItsRowsAndSavesThemFirstInSheetOrder) {
  store(record("old", "旧", 1000));
  open();
  info_pages::BatchImportDialog* grid = chooseInto(writeWorkbook("名单.xlsx", 3));
  EXPECT_EQ(dialogs->lastFilter, QStringLiteral("Excel (*.xlsx *.xls)"));
  EXPECT_TRUE(hasCall(Op::show, "正在读取Excel文件"));
  EXPECT_TRUE(hasCall(Op::success, "读取成功"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(dialog("importExcelDialog"), nullptr);
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("公司"));

  // The cell editor writes every keystroke: "保存" takes what is still being typed.
  const QModelIndex cell = grid->model()->index(1, 0);
  ASSERT_TRUE(grid->isVisible());
  grid->view()->setCurrentIndex(cell);  // a current cell opens its editor
  auto* editor = grid->view()->findChild<QPlainTextEdit*>("cellEditor");
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "xy");
  EXPECT_EQ(grid->model()->table()->text(1, 0), QStringLiteral("姓名1xy"));
  // Two cells of one row with the same text stay apart.
  grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("姓名0"), Qt::EditRole);
  grid->model()->setData(grid->model()->index(0, 2), QStringLiteral("姓名0"), Qt::EditRole);
  grid->model()->setData(grid->model()->index(0, 2), QStringLiteral("其他"), Qt::EditRole);
  EXPECT_EQ(grid->model()->table()->text(0, 1), QStringLiteral("姓名0"));

  // A failed write stores nothing and lists nothing; the grid stays for another try.
  io->failFromNow();
  EXPECT_EQ(finish(grid->save()), false);
  EXPECT_TRUE(hasCall(Op::error, "保存失败"));
  EXPECT_EQ(BoxStore::infoBox().length(), 1);
  EXPECT_EQ(shownTitles(), (QStringList{"旧"}));
  ASSERT_NE(dialog("batchImportDialog"), nullptr);
  io->heal();
  EXPECT_EQ(finish(grid->save()), true);
  EXPECT_TRUE(hasCall(Op::success, "保存成功"));
  // Each row once, first row first, times falling from the first row to the last.
  EXPECT_EQ(BoxStore::infoBox().length(), 4);
  EXPECT_EQ(shownTitles(), (QStringList{"姓名0", "姓名1xy", "姓名2", "旧"}));
  const QList<InfoPtr>& infos = state().infos.items();
  EXPECT_EQ(infos[0]->createTime, infos[2]->createTime + 2);
  EXPECT_EQ(infos[0]->description(), QStringLiteral("其他"));
  EXPECT_EQ(infos[0]->typeKeyValues.size(), 3);
  EXPECT_EQ(infos[0]->typeKeyValues[1].key->value(), QStringLiteral("公司"));
  // A later sort keeps that order.
  state().infos.update([](QList<InfoPtr>& all) { info_pages::InfoPageState::sortNewestFirst(all); });
  EXPECT_EQ(shownTitles(), (QStringList{"姓名0", "姓名1xy", "姓名2", "旧"}));
  runUntil([] { return false; }, 50);
  EXPECT_EQ(dialog("batchImportDialog"), nullptr);
}

TEST_F(InfoImportTest, EmptyUnreadableAndOversizedWorkbooksKeepTheDialog) {
  open();
  // Our own blank workbook: "Excel文件为空", shown for its 2 s after the busy ring is gone.
  QFile asset(QStringLiteral(":/assets/excel/导入模板.xlsx"));
  ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
  const QString blank = dir.filePath("blank.xlsx");
  QFile out(blank);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(asset.readAll());
  out.close();
  auto* d = static_cast<info_pages::ImportExcelDialog*>(page->openImportDialog());
  dialogs->answers.enqueue(blank);
  EXPECT_EQ(finish(d->chooseFile()), false);
  EXPECT_TRUE(hasCall(Op::info, "Excel文件为空"));
  EXPECT_TRUE(hasCall(Op::dismissBusy, ""));
  ASSERT_TRUE(loading->current().has_value());
  EXPECT_EQ(loading->current()->text, QStringLiteral("Excel文件为空"));
  advance(1900);
  EXPECT_TRUE(loading->current().has_value());
  advance(200);
  EXPECT_FALSE(loading->current().has_value());
  EXPECT_NE(dialog("importExcelDialog"), nullptr);

  // Not a workbook; larger than the reader takes (a sparse file, refused unread); a device that never
  // ends (its size reads as 0, so only a bounded read refuses it); cancelled.
  const QString junk = dir.filePath("junk.xls");
  QFile j(junk);
  ASSERT_TRUE(j.open(QIODevice::WriteOnly));
  j.write("\xD0\xCF\x11\xE0 legacy");
  j.close();
  const QString huge = dir.filePath("huge.xlsx");
  QFile h(huge);
  ASSERT_TRUE(h.open(QIODevice::WriteOnly));
  ASSERT_TRUE(h.resize(qint64(excel::kMaxFileBytes) + 1));
  h.close();
  for (const QString& path : {junk, huge, QStringLiteral("/dev/zero")}) {
    loading->clear();
    dialogs->answers.enqueue(path);
    EXPECT_EQ(finish(d->chooseFile()), false);
    EXPECT_TRUE(hasCall(Op::error, "读取失败")) << path.toStdString();
    EXPECT_EQ(loading->current()->text, QStringLiteral("读取失败"));
  }
  EXPECT_EQ(finish(info_pages::readWorkbookFile(huge))->status, info_pages::ImportRead::Status::unreadable);
  loading->clear();
  EXPECT_EQ(finish(d->chooseFile()), false);  // the open dialog answers a cancel
  EXPECT_TRUE(loading->calls().isEmpty());
  EXPECT_NE(dialog("importExcelDialog"), nullptr);
}

TEST_F(InfoImportTest, ADialogClosedWhileTheWorkbookIsReadOpensNothing) {
  open();
  const QString path = writeWorkbook("名单.xlsx", 3);
  // Every worker busy until released, so the read surely finishes after the dialog is gone.
  QThreadPool* pool = QThreadPool::globalInstance();
  auto release = std::make_shared<QSemaphore>();
  const int workers = pool->maxThreadCount();
  for (int i = 0; i < workers; ++i) pool->start([release] { release->acquire(); });
  auto unblock = qScopeGuard([&] { release->release(workers); });  // also when an assertion ends the test
  auto* d = static_cast<info_pages::ImportExcelDialog*>(page->openImportDialog());
  dialogs->answers.enqueue(path);
  std::optional<bool> opened;
  page_fixture::store(d->chooseFile(), &opened);
  EXPECT_FALSE(opened.has_value());
  d->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(dialog("importExcelDialog"), nullptr);
  unblock.dismiss();
  release->release(workers);
  QElapsedTimer t;
  t.start();
  while (!opened && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(opened.has_value());
  EXPECT_FALSE(*opened);
  EXPECT_EQ(dialog("batchImportDialog"), nullptr);
  EXPECT_TRUE(hasCall(Op::dismissBusy, ""));
}

TEST_F(InfoImportTest, TheBlankWorkbookIsSavedUnderAFreeName) {
  open();
  const QString folder = dir.filePath("downloads");
  QDir().mkpath(folder);
  QFile mine(folder + "/导入模板.xlsx");
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("filled in by the organisers");
  mine.close();

  dialogs->answers.enqueue(folder);
  const auto written = finish(info_pages::downloadTemplate(nullptr));
  ASSERT_TRUE(written.has_value() && written->has_value());
  EXPECT_EQ(**written, folder + "/导入模板(1).xlsx");
  EXPECT_TRUE(hasCall(Op::show, "正在下载模板"));
  EXPECT_TRUE(hasCall(Op::success, "下载成功"));
  QFile kept(folder + "/导入模板.xlsx"), copy(**written), asset(":/assets/excel/导入模板.xlsx");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly) && asset.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("filled in by the organisers"));
  EXPECT_EQ(copy.readAll(), asset.readAll());
  EXPECT_EQ(*info_pages::writeTemplateInto(folder), folder + "/导入模板(2).xlsx");

  // A folder that cannot be written says "下载失败"; a cancelled folder dialog does nothing.
  dialogs->answers.enqueue(dir.filePath("no/such/folder"));
  EXPECT_EQ(finish(info_pages::downloadTemplate(nullptr)), std::optional<std::optional<QString>>(std::in_place, std::nullopt));
  EXPECT_TRUE(hasCall(Op::error, "下载失败"));
  loading->clear();
  EXPECT_EQ(finish(info_pages::downloadTemplate(nullptr)), std::optional<std::optional<QString>>(std::in_place, std::nullopt));
  EXPECT_TRUE(loading->calls().isEmpty());
}

}  // namespace
