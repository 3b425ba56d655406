// Reading the first sheet a row at a time gives exactly what decoding the whole workbook gives:
// the same cells with the same styles, the same counts and the same failures.

#include <gtest/gtest.h>

#include "package_builder.h"
#include "test_support.h"

using namespace excel;
using namespace excel_test;

namespace excel {
// Styles are compared whole; a failure names them by their hash.
void PrintTo(const CellStyle& style, std::ostream* out) { *out << "style " << style.hash(); }
}  // namespace excel

namespace {

// A cell as it can be kept after its workbook is gone: row, column, sheet, value's kind and text, style.
using Cell = std::tuple<int, int, std::string, std::string, std::string, CellStyle>;
// A cell without a value becomes kind "none" with an empty text, so a styled empty cell is still
// recorded and differs from a cell that is missing.
Cell cellOf(const Data& d) {
  return {d.rowIndex(), d.columnIndex(), d.sheetName(), d.value() ? kindName(d.value()->kind()) : "none",
          d.value() ? d.value()->toString() : "", d.cellStyle()};
}

// The common shape of both readings. A row is listed only if something was put into it, so row
// numbers show in the cells and not in the position within rows.
struct Visited {
  std::vector<std::vector<Cell>> rows;
  SheetSize size;
};

Visited visit(const std::string& bytes) {
  Visited v;
  // One call stands for one row: a call with no cells, or a row split over two calls, would change
  // the number of rows and fail the comparison. The cells are copied out inside the callback, so
  // nothing refers to the span after it returns.
  v.size = Excel::visitFirstSheet(bytes, [&](std::span<const Data> cells) {
    v.rows.emplace_back();
    for (const Data& d : cells) v.rows.back().push_back(cellOf(d));
  });
  return v;
}

// The first sheet of the whole decode, cut into rows.
Visited decodeWhole(const std::string& bytes) {
  // Kept in a local because the sheet below is a reference into it.
  const Excel workbook = Excel::decodeBytes(bytes);
  // Needs a workbook with at least one sheet, since front() has no meaning on an empty list.
  const Sheet& sheet = *workbook.tables().front().second;
  Visited v;
  v.size = {sheet.maxRows(), sheet.maxColumns()};
  for (const Data& d : sheet.cells()) {
    // Starts a new row when the row index differs from that of the last cell kept, so cells() must
    // give the cells of a row next to each other. Row indexes 1, 1, 3 become two rows of two cells
    // and one. The inner back() always finds a cell, because each new row gets one straight away.
    if (v.rows.empty() || std::get<0>(v.rows.back().back()) != d.rowIndex()) v.rows.emplace_back();
    v.rows.back().push_back(cellOf(d));
  }
  return v;
}

// Gives the error as its kind's number and message, or an empty string when nothing was thrown.
// The two cannot be confused, since an error's text has at least the ": " in it. Another type of
// exception is not caught here and fails the test.
std::string failure(const std::function<void()>& read) {
  try {
    read();
  } catch (const ExcelError& e) {
    return std::to_string(static_cast<int>(e.kind())) + ": " + e.what();
  }
  return "";
}

// Shared string 0 is plain and 1 is rich text with a bold first run. Styles run from 0 to 2:
// general, the built-in date format 14, and bold. The cases depend on these counts: s="9" and
// shared string 7 are bad because they lie beyond them.
Package withSharedStrings(const std::string& rows, const std::string& after = "") {
  Package p(rows, after);
  p.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"},
          {"rId3", "sharedStrings", "sharedStrings.xml"}});
  p.sharedStrings("<si><t>名</t></si><si><r><rPr><b/></rPr><t>粗</t></r><r><t>体</t></r></si>");
  p.styles("", "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"0\" fontId=\"1\"/>", "<font/><font><b/></font>");
  return p;
}

// A chart sheet, then two worksheets; the second may have the first one's name.
Package twoSheets(const std::string& firstRows, const std::string& secondRows, const std::string& secondName) {
  Package p = withSharedStrings(firstRows);
  // rId3 stands for the second worksheet here, so the shared strings move to rId5. The ids must
  // agree with those in the workbook's sheet list below.
  p.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"},
          {"rId3", "worksheet", "worksheets/sheet2.xml"}, {"rId4", "chartsheet", "chartsheets/sheet1.xml"},
          {"rId5", "sharedStrings", "sharedStrings.xml"}});
  // The chart sheet is listed first, so the first worksheet is not the first entry of the
  // workbook.
  p.workbook("<sheet name=\"图表\" r:id=\"rId4\"/><sheet name=\"A\" r:id=\"rId1\"/><sheet name=\"" + secondName +
             "\" r:id=\"rId3\"/>");
  p.sheet("xl/worksheets/sheet2.xml", secondRows);
  return p;
}

// Row r holds the number r and shared string r % 2, so row 3 has 3 and string 1; the package
// therefore needs two shared strings.
std::string manyRows(int count) {
  std::string rows;
  for (int r = 1; r <= count; ++r) {
    const std::string n = std::to_string(r);
    // The comment after each row contains row tags. A reader that looks for row ends in the raw
    // text, without skipping comments, would cut in the wrong place or see row 1 again.
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\" t=\"s\"><v>" +
            std::to_string(r % 2) + "</v></c></row>\n<!-- </row><row r=\"1\"> -->";
  }
  return rows;
}

}  // namespace

TEST(VisitFirstSheet, GivesTheCellsOfTheWholeDecode) {
  // One range given twice, one that overlaps it at B2, a single cell, and one with its corners in
  // reverse order.
  const std::string merges =
      "<mergeCells><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"B2:C3\"/>"
      "<mergeCell ref=\"D1\"/><mergeCell ref=\"D1:C1\"/></mergeCells>";
  // A case holds only its input. What is expected comes from the whole decode, so a new case needs
  // no result written out.
  const struct {
    const char* name;
    Package package;
  } cases[] = {
      {"kinds, styles, shared and inline texts, a styled empty cell",
       withSharedStrings("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\" s=\"2\"><v>1</v></c>"
                         "<c r=\"C2\" s=\"1\"><v>45292.5</v></c><c r=\"D2\" t=\"inlineStr\"><is><t>行</t></is></c>"
                         "<c r=\"E2\"><f>SUM(A1)</f></c><c r=\"F2\" t=\"b\"><v>1</v></c><c r=\"G2\" s=\"2\"/></row>"
                         "<row r=\"4\" ht=\"20\"><c r=\"A4\"><v>3.14</v></c><c r=\"C4\" t=\"str\"><v>x</v></c></row>")},
      {"rows and cells without r, an unreadable row, a cell without letters",
       Package("<row r=\"5\"><c r=\"C7\"><v>1</v></c></row>"
               "<row><c><v>2</v></c><c><v>3</v></c><c r=\"F9\"><v>4</v></c><c><v>5</v></c></row>"
               "<row r=\"x\"><c r=\"A1\"><v>9</v></c></row>"
               "<row r=\"9\"><c r=\"1\"><v>9</v></c><c><v>6</v></c></row>")},
      {"rows out of order, a row given twice: the later cell wins",
       Package("<row r=\"3\"><c r=\"A3\"><v>1</v></c></row><row r=\"1\"><c r=\"B1\"><v>2</v></c></row>"
               "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"C3\"><v>4</v></c></row>")},
      {"cells out of order and repeated within a row",
       Package("<row r=\"1\"><c r=\"C1\"><v>1</v></c><c r=\"A1\"><v>2</v></c><c r=\"C1\"><v>3</v></c>"
               "<c r=\"B1\"><v>4</v></c><c r=\"A1\"><v>5</v></c></row><row r=\"2\"><c r=\"A2\"><v>6</v></c></row>")},
      {"row numbers written with an entity or leading zeros",
       Package("<row r=\"&#50;\"><c r=\"A2\"><v>1</v></c></row><row r=\"01\"><c r=\"A1\"><v>2</v></c></row>")},
      {"merged ranges keep their top-left cell, counts taken before",
       Package("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c><c r=\"D1\"><v>4</v></c></row>"
               "<row r=\"2\"><c r=\"B2\"><v>5</v></c><c r=\"C2\"><v>6</v></c></row>"
               "<row r=\"3\"><c r=\"C3\"><v>7</v></c></row>",
               merges)},
      {"merged ranges over rows out of order",
       Package("<row r=\"3\"><c r=\"C3\"><v>7</v></c></row><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>",
               merges)},
      {"thousands of rows read in pieces", withSharedStrings(manyRows(20000))},
      {"the first worksheet after a chart sheet; the second sheet is not visited",
       twoSheets("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>", "B")},
      {"a later part under the first sheet's name adds to it",
       twoSheets("<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row>",
                 "<row r=\"1\"><c r=\"A1\"><v>3</v></c></row><row r=\"2\"><c r=\"B2\"><v>4</v></c></row>", "A")},
      {"no cells", Package("<row r=\"1\"/>")},
  };
  for (const auto& c : cases) {
    const std::string bytes = c.package.bytes();
    const Visited whole = decodeWhole(bytes);
    const Visited visited = visit(bytes);
    // EXPECT rather than ASSERT, so that one differing case does not hide the ones after it.
    EXPECT_EQ(visited.rows, whole.rows) << c.name;
    EXPECT_EQ(visited.size, whole.size) << c.name;
  }
  // What the cases above come to, so that both readings cannot agree on nothing.
  const Visited merged = visit(Package("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>"
                                       "<row r=\"2\"><c r=\"B2\"><v>5</v></c></row>",
                                       merges)
                                   .bytes());
  // A1, B1 and B2 all lie in A1:B2, so only A1 is left. Row 2 loses its one cell and is not handed
  // out, yet the size still counts it: 2 by 2.
  ASSERT_EQ(merged.rows.size(), 1u);
  EXPECT_EQ(merged.rows[0].size(), 1u);
  EXPECT_EQ(merged.size, (SheetSize{2, 2}));
  EXPECT_EQ(visit(withSharedStrings(manyRows(20000)).bytes()).rows.size(), 20000u);
}

TEST(VisitFirstSheet, FailsWhereTheWholeDecodeFails) {
  // Enough good rows that the fault comes long after reading has begun.
  const std::string rows = manyRows(3000);
  const std::string badMerge = "<mergeCells><mergeCell ref=\"A1:$B$2\"/></mergeCells>";
  const std::string badFlag = "<headerFooter differentFirst=\"yes\"/>";
  Package noSheets;
  noSheets.workbook("");
  // Where a file has two faults, the message shows which one was met first, so both readings must
  // also check in the same order.
  const struct {
    const char* name;
    Package package;
  } cases[] = {
      {"a bad cell after many good rows", withSharedStrings(rows + "<row r=\"4000\"><c r=\"A4000\" s=\"9\"><v>1</v></c></row>")},
      {"an unclosed row after many good ones", withSharedStrings(rows + "<row r=\"4000\">")},
      {"a bad merged range after good rows", withSharedStrings(rows, badMerge)},
      {"a bad header flag comes before a bad merged range", withSharedStrings(rows, badFlag + badMerge)},
      {"a bad cell comes before a bad merged range",
       withSharedStrings(rows + "<row r=\"4000\"><c r=\"A4000\" t=\"s\"><v>7</v></c></row>", badMerge)},
      {"a bad second sheet", twoSheets(rows, "<row r=\"1\"><c r=\"A1\" t=\"b\"/></row>", "B")},
      {"no sheet", noSheets},
  };
  for (const auto& c : cases) {
    const std::string bytes = c.package.bytes();
    // The lambda covers decoding and tables(), so an error from either counts.
    const std::string expected = failure([&] { Excel::decodeBytes(bytes).tables(); });
    // Without this, a case that fails in neither reading would pass, as two empty strings are
    // equal.
    ASSERT_NE(expected, "") << c.name;
    EXPECT_EQ(failure([&] { visit(bytes); }), expected) << c.name;
  }
}

TEST(VisitFirstSheet, RowsInOrderAreHandedOutAsTheyAreRead) {
  // A second sheet that fails is read after the first: rows in order were handed out by then,
  // rows out of order only come once the whole workbook is read, so none were.
  const auto visitedBeforeFailure = [](const std::string& firstRows) {
    // Counted outside the callback, so the number outlives the exception that ends the visit.
    std::size_t rows = 0;
    const std::string bytes = twoSheets(firstRows, "<row r=\"1\"><c r=\"A1\" t=\"b\"/></row>", "B").bytes();
    // The second sheet's boolean cell has no value, which is an error even though that sheet's
    // rows are not visited.
    EXPECT_NE(failure([&] { Excel::visitFirstSheet(bytes, [&](std::span<const Data>) { ++rows; }); }), "");
    return rows;
  };
  EXPECT_EQ(visitedBeforeFailure(manyRows(3000)), 3000u);
  // The last row element goes back to row 2 and adds C2 to it. Row 2 is complete only after the
  // whole sheet is read, so the count is 0 and not 3000.
  EXPECT_EQ(visitedBeforeFailure(manyRows(3000) + "<row r=\"2\"><c r=\"C2\"><v>1</v></c></row>"), 0u);
}
