// Minimal packages for what writers rarely produce: the mended readings, the limits against
// hostile files, and the failures with their messages.

#include <gtest/gtest.h>

#include "excel/zip_package.h"
#include "package_builder.h"
#include "test_support.h"

using namespace excel;
using namespace excel_test;

namespace {

Excel decode(const Package& p) { return Excel::decodeBytes(p.bytes()); }
// Lists only cells that hold a value, so a styled but empty cell does not show up in the expected
// lines. The decoded workbook is a temporary, which lives long enough because the lines are
// returned by value.
std::vector<CellLine> firstSheet(const Package& p) { return valuedCells(*decode(p).tables().front().second); }

// Damage messages carry a line break at both ends, and the comparisons below are exact.
std::string damaged(const std::string& text) { return "\nDamaged Excel file: " + text + "\n"; }

void expectError(const Package& p, ErrorKind kind, const std::string& message) {
  const auto e = decodeError(p.bytes());
  // Stops before e is dereferenced. ASSERT_TRUE leaves only this helper, so the calling test
  // carries on with its next check.
  ASSERT_TRUE(e) << message;
  EXPECT_EQ(e->kind(), kind);
  EXPECT_EQ(std::string(e->what()), message);
}

}  // namespace

TEST(PartNames, ResolvedFromThePartFolderOrTheRoot) {
  // A relative target starts from the folder of the workbook part, xl, and one with a leading
  // slash from the package root. "../xl/worksheets/sheet1.xml" climbs from xl to the root and
  // comes back down to the same part.
  for (const char* target : {"worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml", "./worksheets/../worksheets/sheet1.xml",
                             "../xl/worksheets/sheet1.xml"}) {
    Package p("<row r=\"1\"><c r=\"A1\"><v>7</v></c></row>");
    p.rels({{"rId1", "worksheet", target}, {"rId2", "styles", "/xl/styles.xml"}});
    EXPECT_EQ(firstSheet(p), (std::vector<CellLine>{{0, 0, "int", "7"}})) << target;
  }
  // Two steps up from xl would leave the package. That fails, and the message quotes the target as
  // it was written.
  Package above;
  above.rels({{"rId1", "worksheet", "../../sheet1.xml"}, {"rId2", "styles", "styles.xml"}});
  expectError(above, ErrorKind::DamagedFile, damaged("../../sheet1.xml"));
}

TEST(Package, RequiredPartsAndStyles) {
  Package noTypes;
  noTypes.parts["[Content_Types].xml"] = "";
  expectError(noTypes, ErrorKind::DamagedFile, damaged(""));
  Package noRels;
  noRels.parts["xl/_rels/workbook.xml.rels"] = "";
  expectError(noRels, ErrorKind::DamagedFile, damaged(""));
  // The relationship to the styles part stays while the part is gone, which counts as damage.
  // Having neither of them is accepted, as the test after this one shows.
  Package missingStyles;
  missingStyles.parts["xl/styles.xml"] = "";
  expectError(missingStyles, ErrorKind::DamagedFile, damaged("styles"));
  // The strict form of the format names its parts with other relationship types.
  Package strict("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  // The styles part exists here, but no relationship of the usual type leads to it, and that fails
  // as well.
  strict.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"}},
              "http://purl.oclc.org/ooxml/officeDocument/relationships/");
  expectError(strict, ErrorKind::DamagedFile, damaged("styles"));
  Package noSheets;
  noSheets.workbook("");
  // Decoding stands outside the try block: a workbook without sheets decodes, and the error comes
  // only when tables() is asked for them.
  const Excel empty = decode(noSheets);
  try {
    empty.tables();
    FAIL();
  } catch (const ExcelError& e) {
    EXPECT_EQ(std::string(e.what()), damaged("Corrupted Excel file."));
  }
}

TEST(Package, WithoutStylesOrSharedStringsParts) {
  // Neither relationship: one default style with the General format, and no shared strings.
  Package p("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>名</t></is></c><c r=\"B1\"><v>2.5</v></c></row>");
  p.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}});
  p.parts["xl/styles.xml"] = "";
  const Excel workbook = decode(p);
  const Sheet& sheet = *workbook.tables().front().second;
  EXPECT_EQ(valuedCells(sheet), (std::vector<CellLine>{{0, 0, "text", "名"}, {0, 1, "double", "2.5"}}));
  EXPECT_EQ(sheet.cell(0, 0)->cellStyle(), CellStyle());
  EXPECT_EQ(workbook.sharedStrings().size(), 0u);
}

TEST(Package, SheetsInWorkbookOrderAndNonWorksheetsPassedOver) {
  Package p;
  // The package holds no parts for the chart and dialog sheets. Passing them over by relationship
  // type must therefore come before any attempt to read the target.
  p.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"},
          {"rId3", "worksheet", "worksheets/sheet2.xml"}, {"rId4", "chartsheet", "chartsheets/sheet1.xml"},
          {"rId5", "dialogsheet", "dialogsheets/sheet1.xml"}});
  p.workbook("<sheet name=\"B\" r:id=\"rId3\"/><sheet name=\"C\" r:id=\"rId4\"/><sheet name=\"A\" r:id=\"rId1\"/>"
             "<sheet name=\"D\" r:id=\"rId5\"/>");
  p.sheet("xl/worksheets/sheet2.xml", "");
  // The order follows the sheet elements of the workbook part, not the relationship ids: "B"
  // points to rId3 and still comes first.
  EXPECT_EQ(sheetNames(decode(p)), (std::vector<std::string>{"B", "A"}));
  Package unnamed;
  unnamed.workbook("<sheet r:id=\"rId1\"/>");
  expectError(unnamed, ErrorKind::DamagedFile, damaged("sheet without name"));
}

TEST(Cells, Positions) {
  // C7 in row 5 lands in row index 4; rows and cells without "r" take the next position.
  const Package p(
      "<row r=\"5\"><c r=\"C7\"><v>1</v></c></row>"
      "<row><c><v>2</v></c><c><v>3</v></c><c r=\"F9\"><v>4</v></c><c><v>5</v></c></row>"
      "<row r=\"x\"><c r=\"A1\"><v>9</v></c></row>"
      "<row r=\"9\"><c r=\"1\"><v>9</v></c><c><v>6</v></c></row>");
  EXPECT_EQ(firstSheet(p), (std::vector<CellLine>{{4, 2, "int", "1"},
                                                  {5, 0, "int", "2"},
                                                  {5, 1, "int", "3"},
                                                  {5, 5, "int", "4"},
                                                  {5, 6, "int", "5"},
                                                  {8, 0, "int", "6"}}));
  // A reference that cannot be parsed ends the decoding, in contrast to the ones passed over
  // above.
  expectError(Package("<row r=\"1\"><c r=\"$A$1\"><v>1</v></c></row>"), ErrorKind::InvalidFormat,
              "Invalid cell reference: \"$A$1\"");
}

TEST(Cells, LastRowAndColumnReadAndBeyondFails) {
  // The style attribute is what makes this valueless cell count: it is stored and sets both
  // extents.
  const Package last("<row r=\"1048576\"><c r=\"XFD1048576\" s=\"0\"/></row>");
  const Excel workbook = decode(last);
  const Sheet& sheet = *workbook.tables().front().second;
  EXPECT_EQ(sheet.maxRows(), 1048576);
  EXPECT_EQ(sheet.maxColumns(), 16384);
  // A styled empty cell far away costs one cell, and the dense grid is refused.
  EXPECT_EQ(sheet.cells().size(), 1u);
  // A dense grid of this extent would need 1048576 * 16384 slots, about 17 billion, so rows() has
  // to refuse before it allocates.
  try {
    sheet.rows();
    FAIL();
  } catch (const ExcelError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::DamagedFile);
  }
  // The first row and the first column past the end, 1048577 and XFE (16385), are each refused, as
  // an invalid argument and not as a damaged file.
  expectError(Package("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"), ErrorKind::InvalidArgument,
              "Reached Max (1048576) rows value.");
  expectError(Package("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), ErrorKind::InvalidArgument,
              "Reached Max (16384) or (XFD) columns value.");
}

TEST(Cells, ValuesByTypeAndFormula) {
  // A cached result wins over its formula. The formula is kept when there is no cached value, as
  // in B1, and with an error type the formula value carries the error text, as in E1. A shared
  // formula without text of its own, as in C1, gives an empty formula.
  Package p(
      "<row r=\"1\">"
      "<c r=\"A1\"><f>SUM(B1:B2)</f><v>3</v></c>"          // cached result, read as a number
      "<c r=\"B1\"><f>NOW()</f><v></v></c>"                // never calculated
      "<c r=\"C1\"><f t=\"shared\" si=\"0\"/></c>"          // shared formula, no cached value
      "<c r=\"D1\" t=\"str\"><f>A1&amp;\"x\"</f><v>3x</v></c>"
      "<c r=\"E1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
      "<c r=\"F1\" t=\"b\"><f>TRUE()</f><v>1</v></c>"
      "<c r=\"G1\" t=\"b\"><v>0</v></c>"
      "<c r=\"H1\" t=\"s\"><v>1</v></c>"
      "<c r=\"I1\" s=\"1\"><f>DATE(2024,1,1)</f><v>45292</v></c>"
      "<c r=\"J1\"><v>1e-07</v></c>"
      "<c r=\"K1\" s=\"1\"/>"
      "<c r=\"L1\"><v></v></c>"
      "<c r=\"M1\" t=\"inlineStr\"><is><r><t>a</t></r><r><t xml:space=\"preserve\"> b</t></r></is></c>"
      "<c r=\"N1\" t=\"s\"><v>2</v></c>"
      "</row>");
  p.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"},
          {"rId3", "sharedStrings", "sharedStrings.xml"}});
  // The index in a cell counts from 0, so H1 takes the second item, with its runs joined, and N1
  // the third, a single space that must survive.
  p.sharedStrings("<si><t>zero</t></si><si><r><rPr><b/></rPr><t>Hello </t></r><r><t>World</t></r></si><si><t> </t></si>");
  p.styles("", "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>");
  // K1 and L1 are missing because they have no value. J1 shows that a number is printed in its own
  // form: "1e-07" comes back as "1e-7".
  EXPECT_EQ(firstSheet(p), (std::vector<CellLine>{{0, 0, "int", "3"},
                                                  {0, 1, "formula", "NOW()"},
                                                  {0, 2, "formula", ""},
                                                  {0, 3, "text", "3x"},
                                                  {0, 4, "formula", "#DIV/0!"},
                                                  {0, 5, "bool", "true"},
                                                  {0, 6, "bool", "false"},
                                                  {0, 7, "text", "Hello World"},
                                                  {0, 8, "date", "2024-01-01T00:00:00.000Z"},
                                                  {0, 9, "double", "1e-7"},
                                                  {0, 12, "text", "a b"},
                                                  {0, 13, "text", " "}}));
  const Excel workbook = decode(p);
  // N1 has column index 13, which makes 14 columns.
  EXPECT_EQ(workbook.tables().front().second->maxColumns(), 14);
}

TEST(Cells, Failures) {
  // A missing piece or an index out of range is reported as damage, while text that does not parse
  // as a number is an invalid format. The default package has no shared strings and one style, so
  // index 5 and style 3 both lie past the end. An ISO date under type "d" goes through the number
  // path and fails there, and "1e" shows that a partly readable number is refused.
  const struct {
    const char* row;
    ErrorKind kind;
    std::string message;
  } cases[] = {
      {"<c r=\"A1\" t=\"s\"><v>5</v></c>", ErrorKind::DamagedFile, damaged("shared string 5")},
      {"<c r=\"A1\" t=\"s\"/>", ErrorKind::DamagedFile, damaged("cell without value")},
      {"<c r=\"A1\" t=\"inlineStr\"/>", ErrorKind::DamagedFile, damaged("inline string without text")},
      {"<c r=\"A1\" s=\"3\"><v>1</v></c>", ErrorKind::DamagedFile, damaged("xl/worksheets/sheet1.xml: cell style 3")},
      {"<c r=\"A1\" t=\"d\"><v>2024-01-01</v></c>", ErrorKind::InvalidFormat, "Invalid number: \"2024-01-01\""},
      {"<c r=\"A1\"><v>1e</v></c>", ErrorKind::InvalidFormat, "Invalid number: \"1e\""},
  };
  for (const auto& c : cases) expectError(Package(std::string("<row r=\"1\">") + c.row + "</row>"), c.kind, c.message);
}

TEST(Cells, LargeSheetReadLikeASmallOne) {
  // Megabytes of rows, with what must not be taken for a row's end between them.
  std::string rows;
  for (int r = 1; r <= 20000; ++r) {
    const std::string n = std::to_string(r);
    // A row's end tag appears here as escaped cell text, inside a comment and inside a CDATA
    // section. Code that looks for row ends by searching the raw text would split the sheet in the
    // wrong place at these spots.
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
            "\" t=\"inlineStr\"><is><t>&lt;/row&gt;</t></is></c></row>\n<!-- </row><row> --><![CDATA[</row>]]>";
  }
  const std::vector<CellLine> cells = firstSheet(Package(rows));
  // Two cells in each of the 20000 rows; the size is asserted before cells[39999] is read.
  ASSERT_EQ(cells.size(), 40000u);
  EXPECT_EQ(cells[0], (CellLine{0, 0, "int", "1"}));
  EXPECT_EQ(cells[39999], (CellLine{19999, 1, "text", "</row>"}));

  // Malformed XML fails as such, also behind a cell that fails on its own.
  const std::string badStyle = "<row r=\"20001\"><c r=\"A20001\" s=\"3\"><v>1</v></c></row>";
  expectError(Package(rows + badStyle), ErrorKind::DamagedFile, damaged("xl/worksheets/sheet1.xml: cell style 3"));
  // The bad style comes first in the text and the unclosed row last, yet the error expected is the
  // XML one. A failure in a cell must therefore be held back until the rest of the sheet is known
  // to be well formed.
  const Package unclosed(badStyle + rows + "<row r=\"20002\">");
  const std::string& text = unclosed.parts.at("xl/worksheets/sheet1.xml");
  expectError(unclosed, ErrorKind::DamagedFile,
              damaged("xl/worksheets/sheet1.xml: Start-end tags mismatch at offset " +
                      std::to_string(text.rfind("</sheetData>") + 2)));
  // The parser ends the text at a NUL byte, leaving the elements open.
  const Package withNul(rows + std::string(1, '\0') + rows);
  expectError(withNul, ErrorKind::DamagedFile,
              damaged("xl/worksheets/sheet1.xml: Start-end tags mismatch at offset " +
                      std::to_string(withNul.parts.at("xl/worksheets/sheet1.xml").find('\0'))));
}

TEST(Cells, MergedRangesKeepTheirTopLeftCell) {
  // A1:B2 removes B1 and B2, and B2:C3 removes C2 and C3. B2 is the top-left cell of the second
  // range, but lies inside the first and is lost all the same. The repeated range is listed once
  // and the single cell D1 not at all. D1:C1 has its corners reversed: it stays in the list but
  // covers nothing, so D1 keeps its 4.
  const Package p(
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c><c r=\"D1\"><v>4</v></c></row>"
      "<row r=\"2\"><c r=\"B2\"><v>5</v></c><c r=\"C2\"><v>6</v></c></row>"
      "<row r=\"3\"><c r=\"C3\"><v>7</v></c></row>",
      "<mergeCells><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"B2:C3\"/>"
      "<mergeCell ref=\"D1\"/><mergeCell ref=\"D1:C1\"/></mergeCells>");
  const Excel workbook = decode(p);
  const Sheet& sheet = *workbook.tables().front().second;
  EXPECT_EQ(valuedCells(sheet), (std::vector<CellLine>{{0, 0, "int", "1"}, {0, 3, "int", "4"}}));
  // The extents still reach row 3, although the values left are both in row 1.
  EXPECT_EQ(sheet.maxRows(), 3);
  EXPECT_EQ(sheet.maxColumns(), 4);
  EXPECT_EQ(sheet.mergedCells().items(), (std::vector<std::string>{"A1:B2", "B2:C3", "D1:C1"}));
  EXPECT_EQ(sheet.spans().size(), 3u);
  // Corners at the ends of the number range cover nothing.
  const Package far("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>",
                    "<mergeCells><mergeCell ref=\"A-9223372036854775808:B-9223372036854775808\"/>"
                    "<mergeCell ref=\"A9223372036854775807:B9223372036854775807\"/></mergeCells>");
  EXPECT_EQ(firstSheet(far), (std::vector<CellLine>{{0, 0, "int", "1"}, {0, 1, "int", "2"}}));
}

TEST(Cells, WhitespaceOnlyTextIsKept) {
  // pugixml drops text nodes made only of whitespace unless told to keep them. Without the
  // matching parse flag the middle run would vanish and "a b" would become "ab".
  Package p("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>  </t></is></c>"
            "<c r=\"C1\" t=\"str\"><v>\t</v></c></row>");
  p.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"},
          {"rId3", "sharedStrings", "/xl/sharedStrings.xml"}});
  p.sharedStrings("<si><r><t>a</t></r><r><t> </t></r><r><t>b</t></r></si>");
  EXPECT_EQ(firstSheet(p), (std::vector<CellLine>{{0, 0, "text", "a b"}, {0, 1, "text", "  "}, {0, 2, "text", "\t"}}));
}

TEST(Workbook, Date1904System) {
  // In this system day numbers start 1462 days later: 43830 + 1462 = 45292, the number that stands
  // for the same day in the other tests.
  Package p("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>43830</v></c></row>");
  p.workbook("<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>", "<workbookPr date1904=\"1\"/>");
  p.styles("", "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>");
  EXPECT_EQ(firstSheet(p), (std::vector<CellLine>{{0, 0, "date", "2024-01-01T00:00:00.000Z"}}));
}

TEST(Workbook, NumberFormatsOfTheStylesPart) {
  // Its own ids, also below 164, replace the built-in ones; implied East Asian ids are dates.
  Package p(
      "<row r=\"1\"><c r=\"A1\" s=\"0\"><v>45292</v></c><c r=\"B1\" s=\"1\"><v>45292</v></c>"
      "<c r=\"C1\" s=\"2\"><v>45292</v></c><c r=\"D1\" s=\"3\"><v>45292</v></c><c r=\"E1\" s=\"4\"><v>0.75</v></c>"
      "<c r=\"F1\" s=\"5\"><v>45292</v></c><c r=\"G1\" s=\"6\"><v>45292</v></c><c r=\"H1\" s=\"7\"><v>45292</v></c></row>");
  p.styles("<numFmt numFmtId=\"14\" formatCode=\"0.00\"/><numFmt numFmtId=\"44\" formatCode=\"yyyy/m/d\"/>"
           "<numFmt numFmtId=\"165\" formatCode=\"[Red]0.00\"/><numFmt numFmtId=\"166\" formatCode=\"YYYY-MM-DD\"/>",
           "<xf numFmtId=\"14\"/><xf numFmtId=\"44\"/><xf numFmtId=\"31\"/><xf numFmtId=\"57\"/><xf numFmtId=\"32\"/>"
           "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"99\"/>");
  EXPECT_EQ(firstSheet(p), (std::vector<CellLine>{{0, 0, "int", "45292"},
                                                  {0, 1, "date", "2024-01-01T00:00:00.000Z"},
                                                  {0, 2, "date", "2024-01-01T00:00:00.000Z"},
                                                  {0, 3, "date", "2024-01-01T00:00:00.000Z"},
                                                  {0, 4, "time", "18:00:00"},
                                                  {0, 5, "int", "45292"},
                                                  {0, 6, "date", "2024-01-01T00:00:00.000Z"},
                                                  {0, 7, "int", "45292"}}));
  // An id that is no number fails the whole file, although no cell uses it.
  Package bad;
  bad.styles("<numFmt numFmtId=\"x\" formatCode=\"0\"/>", "<xf/>");
  expectError(bad, ErrorKind::InvalidFormat, "Invalid numFmtId: \"x\"");
}

TEST(Workbook, HeaderFooterFlags) {
  auto withFlag = [](const char* value) {
    return Package("", std::string("<headerFooter differentFirst=\"") + value + "\"><oddHeader>x</oddHeader></headerFooter>");
  };
  // The case of the flag does not matter, but a word other than a boolean is an error and not
  // simply taken as false.
  EXPECT_NO_THROW(decode(withFlag("True")));
  expectError(withFlag("yes"), ErrorKind::InvalidFormat, "\"yes\" can not be parsed to boolean.");
}

TEST(Limits, HostileFilesAreRefusedAsDamaged) {
  const auto expectDamaged = [](const std::string& bytes, const std::string& text) {
    const auto e = decodeError(bytes);
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->kind(), ErrorKind::DamagedFile) << text;
    EXPECT_EQ(std::string(e->what()), damaged(text));
  };
  // One byte over 64 MiB. The zeros are no zip archive either, so this message requires the size
  // check to run before the archive is opened.
  expectDamaged(std::string((64u << 20) + 1, '\0'), "file too large");

  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<x>";
  for (int i = 0; i < 300; ++i) deep += "</x>";
  expectDamaged(Package("", "<extLst>" + deep + "</extLst>").bytes(), "xl/worksheets/sheet1.xml: elements nested too deeply");

  std::string merges;
  // The loop runs to 100000 inclusive and makes 100001 ranges. Each has its own row, as repeats
  // would be merged into one and never reach the limit.
  for (int i = 0; i <= 100000; ++i) merges += "<mergeCell ref=\"A" + std::to_string(i + 1) + ":B" + std::to_string(i + 1) + "\"/>";
  expectDamaged(Package("", "<mergeCells>" + merges + "</mergeCells>").bytes(), "too many merged ranges");

  std::string rows;
  std::string row = "<row>";
  for (int c = 0; c < 16384; ++c) row += "<c/>";
  row += "</row>";
  // 306 rows of 16384 cells are 5013504 cells, while 305 would stay below five million. The cells
  // have neither value nor style, so the count has to include cells that are not stored.
  for (int r = 0; r < 306; ++r) rows += row;
  expectDamaged(Package(rows).bytes(), "too many cells");

  std::string items;
  items.reserve(6u * 5'000'001);
  // One item more than five million; even empty items count.
  for (int i = 0; i <= 5'000'000; ++i) items += "<si/>";
  Package strings;
  strings.rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"},
                {"rId3", "sharedStrings", "sharedStrings.xml"}});
  strings.sharedStrings(items);
  expectDamaged(strings.bytes(), "too many shared strings");

  Package many;
  // With the five parts the package has by default this makes 10005 entries. None of the added
  // ones is linked from the workbook, so it is the archive's entry count that is checked.
  for (int i = 0; i < 10'000; ++i) many.parts["f/" + std::to_string(i)] = "x";
  expectDamaged(many.bytes(), "too many entries");
}

TEST(Limits, NestingCountedAsTheParserReadsComments) {
  // "<!-->" opens a comment: what follows up to the next "-->" is no element, and an element
  // after it is not hidden inside a tag that seems to open in the comment.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<x>";
  for (int i = 0; i < 300; ++i) deep += "</x>";
  // The 300 levels lie inside the comment, which runs to the closing mark at the end, so the sheet
  // must still decode.
  EXPECT_EQ(firstSheet(Package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "<!--> " + deep + " -->")),
            (std::vector<CellLine>{{0, 0, "int", "1"}}));
  // Here the comment ends before the nested elements, which are real. A scanner that took the y
  // tag as open would treat them as part of its quoted attribute and miss the depth.
  expectError(Package("", "<!--> <y z=\" -->" + deep + "<!-- \" -->"), ErrorKind::DamagedFile,
              damaged("xl/worksheets/sheet1.xml: elements nested too deeply"));
}

TEST(Limits, InflatingIsCountedAsItGoes) {
  const std::string bytes = zipBytes({{"a", std::string(800, 'a')}, {"b", std::string(800, 'b')}, {"c", std::string(1200, 'c')}});
  // The limits apply to inflated sizes. "a" brings the total to 800. "c" with 1200 exceeds the
  // 1000 allowed for one part. "b" would fit on its own, but 800 + 800 = 1600 passes the total of
  // 1500, so the order of the reads matters.
  detail::ZipPackage package(bytes, {.maxPartBytes = 1000, .maxTotalBytes = 1500});
  EXPECT_EQ(package.read("a").size(), 800u);
  try {
    package.read("c");
    FAIL();
  } catch (const ExcelError& e) {
    EXPECT_EQ(std::string(e.what()), damaged("c: part too large"));
  }
  try {
    package.read("b");
    FAIL();
  } catch (const ExcelError& e) {
    EXPECT_EQ(std::string(e.what()), damaged("package too large"));
  }
}

TEST(Limits, MalformedPartsFail) {
  Package notXml;
  notXml.parts["xl/workbook.xml"] = "<workbook><sheets>";
  // Only the kind is checked here, not the wording of the message.
  const auto e = decodeError(notXml.bytes());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind(), ErrorKind::DamagedFile);
  // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and no continuation byte.
  Package notUtf8("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xC3\x28</t></is></c></row>");
  expectError(notUtf8, ErrorKind::DamagedFile, damaged("xl/worksheets/sheet1.xml: not UTF-8"));
}
