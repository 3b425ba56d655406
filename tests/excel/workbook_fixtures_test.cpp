// Workbooks written by real programs (see data/make_fixtures.py), each compared with what its
// writer was given, and deliberately broken files, each refused with the right error.

#include <gtest/gtest.h>

#include "test_support.h"

using namespace excel;
using namespace excel_test;

namespace {

// What one file should give. Rows and columns in firstSheet count from 0, so {5, 5} is cell F6,
// and only cells with a value are listed, in the order in which the sheet gives them.
struct WrittenWorkbook {
  const char* file;
  std::vector<std::string> sheets;
  std::vector<CellLine> firstSheet;
};

// Built on the first call and kept until the program ends, so the reference stays valid.
const std::vector<WrittenWorkbook>& writtenWorkbooks() {
  // Each program has its own list, as they do not store the same input alike. Gaps are part of the
  // expectation: the first list has no {3, 2}, because C4 is covered by a merged range. Kinds
  // count as much as texts: midnight on 2024-01-01 is a "date", six o'clock that day a "datetime".
  static const std::vector<WrittenWorkbook> w = {
      {"libreoffice.xlsx",
       {"名单", "Second"},
       {{0, 0, "text", "姓名"}, {0, 1, "text", "入职日期"}, {0, 2, "text", "工号"}, {0, 3, "text", "分数"},
        {0, 4, "text", "在职"},
        {1, 0, "text", "张三"}, {1, 1, "date", "2024-01-01T00:00:00.000Z"}, {1, 2, "int", "1001"},
        {1, 3, "double", "95.5"}, {1, 4, "int", "1"},  // this LibreOffice stores booleans as 1 and 0
        {2, 0, "text", "Ann\nLee"}, {2, 1, "datetime", "2024-01-01T06:00:00.000Z"}, {2, 2, "int", "1002"},
        {2, 3, "time", "18:00:00"}, {2, 4, "int", "0"},
        {3, 0, "text", " "}, {3, 1, "text", "合并"}, {3, 3, "int", "2003"}, {3, 4, "text", "张三!"}}},
      {"openpyxl.xlsx",
       {"名单", "Data"},  // the chart sheet between them holds no cells
       {{0, 0, "text", "姓名"}, {0, 1, "text", "入职日期"}, {0, 2, "text", "工号"}, {0, 3, "text", "分数"},
        {0, 4, "text", "备注"},
        {1, 0, "text", "张三"}, {1, 1, "date", "2024-01-01T00:00:00.000Z"}, {1, 2, "int", "1001"},
        {1, 3, "double", "95.5"}, {1, 4, "bool", "true"},
        {2, 0, "text", "李四"}, {2, 1, "datetime", "2024-01-01T06:00:00.000Z"}, {2, 2, "int", "1002"},
        {2, 3, "double", "1e-7"}, {2, 4, "bool", "false"},
        {3, 0, "text", "  "}, {3, 1, "time", "18:00:00"}, {3, 2, "int", "1003"}, {3, 3, "double", "0.3"},
        {3, 4, "formula", "SUM(C2:C4)"},  // never calculated: no cached value
        {5, 0, "text", "合并"}, {5, 5, "text", "末行"}}},
      {"openpyxl_1904.xlsx",
       {"Sheet"},
       {{0, 0, "date", "2024-01-01T00:00:00.000Z"}, {1, 0, "datetime", "2024-01-01T12:00:00.000Z"}}},
      {"exceljs.xlsx",
       {"名单", "Second"},
       {{0, 0, "text", "姓名"}, {0, 1, "text", "入职日期"}, {0, 2, "text", "工号"}, {0, 3, "text", "分数"},
        {0, 4, "text", "在职"},
        {1, 0, "text", "张三"}, {1, 1, "date", "2024-01-01T00:00:00.000Z"}, {1, 2, "int", "1001"},
        {1, 3, "double", "95.5"}, {1, 4, "bool", "true"},
        {2, 0, "text", "Ann\nLee"}, {2, 1, "datetime", "2024-01-01T06:00:00.000Z"}, {2, 2, "int", "1002"},
        {2, 3, "double", "1e-7"}, {2, 4, "bool", "false"},
        {3, 0, "text", "Hello World"}, {3, 2, "int", "2003"}, {3, 3, "text", "张三!"},
        {4, 0, "text", " "}, {4, 1, "text", "合并"}}},
      {"sheetjs.xlsx",
       {"名单", "Second"},
       {{0, 0, "text", "姓名"}, {0, 1, "text", "入职日期"}, {0, 2, "text", "工号"}, {0, 3, "text", "分数"},
        {0, 4, "text", "在职"},
        {1, 0, "text", "张三"}, {1, 1, "date", "2024-01-01T00:00:00.000Z"}, {1, 2, "int", "1001"},
        {1, 3, "double", "95.5"}, {1, 4, "bool", "true"},
        {2, 0, "text", "Ann\nLee"}, {2, 1, "datetime", "2024-01-01T06:00:00.000Z"}, {2, 2, "int", "1002"},
        {2, 3, "double", "1e-7"}, {2, 4, "bool", "false"},
        {3, 0, "text", " "}, {3, 2, "int", "2003"}}},
  };
  return w;
}

}  // namespace

TEST(WrittenWorkbooks, ReadAsTheirWritersWroteThem) {
  for (const WrittenWorkbook& w : writtenWorkbooks()) {
    // Adds the file's name to each failure in this round, since the comparisons below do not
    // mention it.
    SCOPED_TRACE(w.file);
    // The workbook must outlive the sheet taken from it two lines below, so it is held in a local.
    const Excel workbook = Excel::decodeBytes(fixture(w.file));
    EXPECT_EQ(sheetNames(workbook), w.sheets);
    // Compared as whole lists, so an extra cell, a missing one or a changed order fails as well as
    // a wrong text.
    EXPECT_EQ(valuedCells(*workbook.tables().front().second), w.firstSheet);
  }
}

// Checks what the lists above leave out: places without a cell, styles, and the runs inside a rich
// text. Each file has its own block, so its workbook is gone before the next is decoded.
TEST(WrittenWorkbooks, GridsAndStylesOfTheFirstSheet) {
  {
    const Excel workbook = Excel::decodeBytes(fixture("libreoffice.xlsx"));
    const Sheet& sheet = *workbook.tables().front().second;
    EXPECT_EQ(sheet.maxRows(), 4);
    EXPECT_EQ(sheet.maxColumns(), 5);
    const auto rows = sheet.rows();
    // ASSERT, because the lines below index into the grid and must not run on a shorter one.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3][2], nullptr);  // covered by the merged B4:C4
    EXPECT_TRUE(rows[0][0]->cellStyle().bold());
    // Eight hex digits with the alpha first: FF for opaque, then red FF0000.
    EXPECT_EQ(rows[0][0]->cellStyle().fontColorHex(), "FFFF0000");
    // Each doubled backslash is one in the format code, where it marks the hyphen as literal text.
    EXPECT_EQ(rows[1][1]->cellStyle().numberFormat().formatCode(), "yyyy\\-mm\\-dd");
  }
  {
    const Excel workbook = Excel::decodeBytes(fixture("openpyxl.xlsx"));
    const Sheet& sheet = *workbook.tables().front().second;
    const auto rows = sheet.rows();
    // The last used cell is F6, which makes the grid 6 by 6. Row 5 has no cells at all, yet it is
    // present at full width and filled with null pointers.
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_EQ(rows[4].size(), 6u);
    for (const Data* d : rows[4]) EXPECT_EQ(d, nullptr);
    EXPECT_TRUE(rows[0][0]->cellStyle().bold());
    EXPECT_EQ(rows[0][0]->cellStyle().fontColorHex(), "FFFF0000");
  }
  {
    const Excel workbook = Excel::decodeBytes(fixture("exceljs.xlsx"));
    // Cell A4, listed above as "Hello World". That list sees only the joined text; here its two
    // runs are looked at, of which the first alone is bold.
    const Data* rich = workbook.tables().front().second->cell(3, 0);
    ASSERT_NE(rich, nullptr);
    const TextSpan& span = rich->value()->get<TextCellValue>()->value();
    ASSERT_TRUE(span.children());
    ASSERT_EQ(span.children()->size(), 2u);
    EXPECT_TRUE((*span.children())[0].style()->bold());
    EXPECT_FALSE((*span.children())[1].style()->bold());
  }
}

// Kind and message are both compared, so a file refused for another reason than the intended one
// fails the test.
TEST(BrokenFiles, RefusedWithTheirErrors) {
  // The message begins and ends with a line break, and both belong to the exact comparison below.
  const std::string damaged = "\nDamaged Excel file: ";
  const struct {
    const char* file;
    ErrorKind kind;
    std::string message;
  } cases[] = {
      {"broken_random.xlsx", ErrorKind::UnsupportedFormat, kUnsupportedMessage},
      {"broken_legacy.xls", ErrorKind::UnsupportedFormat, kUnsupportedMessage},
      {"broken_spreadsheet.ods", ErrorKind::UnsupportedFormat, kUnsupportedMessage},
      {"broken_no_workbook.xlsx", ErrorKind::UnsupportedFormat, kUnsupportedMessage},
      {"broken_bomb.xlsx", ErrorKind::DamagedFile, damaged + "xl/worksheets/sheet1.xml: part too large\n"},
      {"broken_doctype.xlsx", ErrorKind::DamagedFile, damaged + "xl/workbook.xml: DOCTYPE not allowed\n"},
      {"broken_encrypted.xlsx", ErrorKind::DamagedFile, damaged + "encrypted entry\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = fixture(c.file);
    // A missing fixture reads as an empty string, and the error for that could be mistaken for the
    // expected one.
    ASSERT_FALSE(bytes.empty());
    const auto error = decodeError(bytes);
    // Stops here if the decode succeeded, as there is then no error to look into.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), c.kind);
    EXPECT_EQ(std::string(error->what()), c.message);
  }
}
