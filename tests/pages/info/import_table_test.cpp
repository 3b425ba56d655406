// What an imported workbook becomes: row 1 a note, row 2 the headers, every later row with text a
// row of header and text pairs; cells as their text forms; the blank workbook we hand out; and
// files the reader must not take.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "import_table.h"
#include "package_builder.h"
#include "test_support.h"

namespace {

using info_pages::ImportRead;
using info_pages::ImportTable;
using Status = ImportRead::Status;
using Pairs = QList<std::pair<QString, QString>>;

std::string c(const std::string& ref, const std::string& inner, const std::string& attrs = "") {
  return "<c r=\"" + ref + "\"" + attrs + ">" + inner + "</c>";
}
std::string s(const std::string& ref, int shared) { return c(ref, "<v>" + std::to_string(shared) + "</v>", " t=\"s\""); }
std::string n(const std::string& ref, const std::string& v, const std::string& style = "") {
  return c(ref, "<v>" + v + "</v>", style.empty() ? "" : " s=\"" + style + "\"");
}
std::string str(const std::string& ref, const std::string& text) {
  return c(ref, "<is><t>" + text + "</t></is>", " t=\"inlineStr\"");
}
std::string row(int r, const std::string& cells) { return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>"; }

// A workbook whose first sheet holds `sheetData`; style 1 is a date format, style 2 has no value kind.
std::string workbook(const std::string& sheetData) {
  excel_test::Package p(sheetData);
  p.styles("", "<xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/><xf numFmtId=\"0\" fontId=\"0\"/>");
  p.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"}, {"rId3", "sharedStrings", "sharedStrings.xml"}});
  p.sharedStrings("<si><t>姓名</t></si><si><t>公司</t></si><si><t>职位</t></si><si><t>张三</t></si>");
  return p.bytes();
}

Pairs rowOf(const ImportTable& t, int r) { return t.rowPairs(r); }

TEST(ImportTable, ShapeOfTheRowsRead) {
  const std::string note = row(1, str("A1", "请按模板填写"));
  const std::string heads = row(2, s("A2", 0) + s("B2", 1) + s("C2", 2));
  struct Case {
    const char* what;
    std::string data;
    QList<Pairs> rows;
  };
  const Case cases[] = {
      {"texts and number forms",
       row(3, s("A3", 3) + n("B3", "5") + n("C3", "3.14")) + row(4, str("A4", "李四") + n("B4", "45292", "1") + c("C4", "<v>1</v>", " t=\"b\"")),
       {{{"姓名", "张三"}, {"公司", "5"}, {"职位", "3.14"}},
        {{"姓名", "李四"}, {"公司", "2024-01-01T00:00:00.000Z"}, {"职位", "true"}}}},
      {"a formula without a result gives its text, a short row empty texts",
       row(3, str("A3", "王五") + c("B3", "<f>NOW()</f><v></v>")),
       {{{"姓名", "王五"}, {"公司", "NOW()"}, {"职位", ""}}}},
      {"an empty row and a row of styled empty cells are dropped; only its last cell filled stays",
       row(3, "") + row(4, c("A4", "", " s=\"2\"") + c("B4", "", " s=\"2\"")) + row(6, str("C6", "经理")),
       {{{"姓名", ""}, {"公司", ""}, {"职位", "经理"}}}},
  };
  for (const Case& k : cases) {
    const ImportRead read = info_pages::readImportWorkbook(workbook(note + heads + k.data));
    ASSERT_EQ(read.status, Status::ok) << k.what;
    EXPECT_EQ(read.table.headers(), (QStringList{"姓名", "公司", "职位"})) << k.what;
    ASSERT_EQ(read.table.rowCount(), k.rows.size()) << k.what;
    for (int r = 0; r < k.rows.size(); ++r) EXPECT_EQ(rowOf(read.table, r), k.rows[r]) << k.what << " row " << r;
  }
}

TEST(ImportTable, HeaderGapsAndDuplicatesKeepEveryColumnUnderItsOwnHeader) {
  // B2 is absent, D2 a styled cell without a value, E2 an empty text: their columns are skipped and
  // the data of C and F stay under their own headers; the repeated "姓名" is a column of its own.
  const std::string data = row(1, "") +
                           row(2, s("A2", 0) + s("C2", 1) + c("D2", "", " s=\"2\"") + str("E2", "") + s("F2", 0)) +
                           row(3, str("A3", "a") + str("B3", "b") + str("C3", "c") + str("D3", "d") + str("E3", "e") + str("F3", "f")) +
                           row(4, str("B4", "only under a gap"));
  const ImportRead read = info_pages::readImportWorkbook(workbook(data));
  ASSERT_EQ(read.status, Status::ok);
  EXPECT_EQ(read.table.headers(), (QStringList{"姓名", "公司", "姓名"}));
  ASSERT_EQ(read.table.rowCount(), 1);  // row 4 holds text only in a skipped column
  EXPECT_EQ(rowOf(read.table, 0), (Pairs{{"姓名", "a"}, {"公司", "c"}, {"姓名", "f"}}));
}

TEST(ImportTable, EmptyAndUnreadableWorkbooks) {
  const std::string heads = row(2, s("A2", 0));
  struct Case {
    const char* what;
    std::string bytes;
    Status status;
  };
  const Case cases[] = {
      {"headers without data", workbook(row(1, str("A1", "说明")) + heads), Status::empty},
      {"data rows without text", workbook(heads + row(3, str("A3", "")) + row(5, c("A5", "", " s=\"2\"") )), Status::empty},
      {"no header at all", workbook(row(1, str("A1", "说明")) + row(3, str("A3", "x"))), Status::empty},
      {"a single row", workbook(row(1, str("A1", "说明"))), Status::unreadable},
      {"not a workbook", "PK\x03\x04 nothing else", Status::unreadable},
      {"an empty file", "", Status::unreadable},
  };
  for (const Case& k : cases) EXPECT_EQ(info_pages::readImportWorkbook(k.bytes).status, k.status) << k.what;
  // Legacy and OpenDocument files from the reader's own fixtures.
  for (const char* name : {"broken_legacy.xls", "broken_spreadsheet.ods", "broken_encrypted.xlsx"}) {
    const std::string bytes = excel_test::readFile(std::string(NV_EXCEL_DATA) + "/" + name);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(info_pages::readImportWorkbook(bytes).status, Status::unreadable) << name;
  }
}

TEST(ImportTable, OurBlankWorkbookHasHeadersAndNoRows) {
  QFile asset(QStringLiteral(":/assets/excel/导入模板.xlsx"));
  ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
  const QByteArray bytes = asset.readAll();
  const ImportRead read = info_pages::readImportWorkbook(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  EXPECT_EQ(read.status, Status::empty);
  EXPECT_EQ(read.table.headers().first(), QStringLiteral("姓名"));
  EXPECT_EQ(read.table.headers().last(), QStringLiteral("备注"));
  EXPECT_EQ(read.table.headers().size(), 9);

  // Filled in below the headers, it imports.
  const std::string filled = workbook(row(1, str("A1", "说明")) + row(2, s("A2", 0)) + row(3, str("A3", "张三")));
  EXPECT_EQ(info_pages::readImportWorkbook(filled).status, Status::ok);
}

}  // namespace
