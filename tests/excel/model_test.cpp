// The reader's model: number formats, cell addressing, the sheet store, styles and colours, rich
// text and the styles part.

#include <gtest/gtest.h>

#include "excel/shared_strings.h"
#include "excel/styles_parser.h"
#include "package_builder.h"
#include "test_support.h"

using namespace excel;
using namespace excel_test;

TEST(NumFormats, DateCodeTest) {
  // Letters count towards a date only where they would print one. Colour names in brackets, quoted
  // text, escaped characters and a locale tag are passed over, so "[Red]0.00" stays numeric, while
  // elapsed units such as "[h]" and "[mm]" do count. "[$-F800]dddd" is a date because of "dddd",
  // and "0;yyyy" is not one although its second section has date letters.
  const std::pair<const char*, bool> cases[] = {
      {"yyyy/m/d", true},        {"YYYY-MM-DD", true},   {"[Red]0.00", false},   {"0.00_);[Red](0.00)", false},
      {"\"d\"0", false},         {"\\d0", false},        {"[h]:mm:ss", true},    {"[$-804]0.00", false},
      {"[$-F800]dddd", true},    {"General", false},     {"0;yyyy", false},      {"h:mm AM/PM", true},
      {"#,##0 \"天\"", false},   {"[mm]", true},         {"[<=9999999]###-####", false},
  };
  for (auto [code, date] : cases) EXPECT_EQ(formatCodeLooksLikeDateTime(code), date) << code;
  // custom() derives the kind from the code itself, so a caller never states whether a custom
  // format is a date. "General" comes out numeric on this path.
  EXPECT_EQ(NumFormat::custom("yyyy/m/d").kind(), NumFormatKind::CustomDateTimeNumFormat);
  EXPECT_EQ(NumFormat::custom("General").kind(), NumFormatKind::CustomNumericNumFormat);
  EXPECT_EQ(NumFormat::custom("0.0").toString(), "CustomNumericNumFormat(\"0.0\")");
  EXPECT_EQ(NumFormat::standardDate().toString(), "StandardDateTimeNumFormat(14, \"mm-dd-yy\")");
}

TEST(NumFormats, RegistryAndBuiltIns) {
  NumFormatMaintainer m;
  EXPECT_EQ(m.getByNumFmtId(14)->family(), NumFormatFamily::DateTimeNumFormat);
  EXPECT_EQ(m.getByNumFmtId(46)->family(), NumFormatFamily::TimeNumFormat);
  EXPECT_EQ(m.getByNumFmtId(49)->formatCode(), "@");
  // These ids carry no format code of their own in a file, yet the registry must answer for them,
  // or cells using them would be read as plain numbers.
  for (int id : {27, 28, 29, 30, 31, 36, 50, 51, 52, 53, 54, 57, 58})
    EXPECT_EQ(m.getByNumFmtId(id)->family(), NumFormatFamily::DateTimeNumFormat) << id;
  for (int id : {32, 33, 34, 35, 55, 56}) EXPECT_EQ(m.getByNumFmtId(id)->family(), NumFormatFamily::TimeNumFormat) << id;
  // An id without an entry gives a null pointer instead of an exception, so a caller has to test
  // the result before using it. 163 is the last id below the custom range.
  for (int id : {5, 8, 23, 41, 44, 59, 163}) EXPECT_EQ(m.getByNumFmtId(id), nullptr) << id;

  // 14 is both taken and below 164. The message names the first of these, so the duplicate check
  // has to come before the range check.
  try {
    m.add(14, NumFormat::custom("0"));
    FAIL();
  } catch (const ExcelError& e) {
    EXPECT_EQ(std::string(e.what()), "numFmtId 14 already exists");
  }
  try {
    // 100 is free, so here only the lower bound of 164 can refuse it.
    m.add(100, NumFormat::custom("0"));
    FAIL();
  } catch (const ExcelError& e) {
    EXPECT_EQ(std::string(e.what()), "invalid numFmtId 100, custom numFmtId must be 164 or greater");
  }
  // The next free id follows the highest one in use: after 170 it is 171, not 164. idOf compares
  // by value, since it is handed a newly made format and still finds 170.
  m.add(170, NumFormat::custom("0.000"));
  EXPECT_EQ(m.nextCustomId(), 171);
  EXPECT_EQ(m.idOf(NumFormat::custom("0.000")), 170);
  // Unlike add, define overwrites an existing entry and accepts ids below 164. A styles part that
  // redefines a built-in id depends on this.
  m.define(14, NumFormat::custom("0.0"));
  EXPECT_EQ(m.getByNumFmtId(14)->kind(), NumFormatKind::CustomNumericNumFormat);
}

TEST(NumFormats, AcceptedValues) {
  const CellValue text = TextCellValue(TextSpan("x"));
  const CellValue number = IntCellValue{1};
  const CellValue date = DateCellValue{2024, 1, 1};
  const CellValue time = TimeCellValue{1, 0, 0, 0, 0};
  const CellValue formula = FormulaCellValue{"A1"};
  NumFormatMaintainer m;
  EXPECT_TRUE(NumFormat::standardGeneral().accepts(text));
  // Format 49 has the code "@", yet it does not accept a text value; of the formats tried here
  // only General does.
  EXPECT_FALSE(m.getByNumFmtId(49)->accepts(text));
  EXPECT_FALSE(NumFormat::custom("0").accepts(text));
  EXPECT_TRUE(NumFormat::custom("0").accepts(number));
  EXPECT_FALSE(NumFormat::standardDate().accepts(number));
  EXPECT_TRUE(NumFormat::standardDate().accepts(date));
  EXPECT_FALSE(NumFormat::standardTime().accepts(date));
  EXPECT_TRUE(NumFormat::standardTime().accepts(time));
  // A formula and an empty cell fit even a time format, so storing them does not force another
  // number format on the cell.
  EXPECT_TRUE(NumFormat::standardTime().accepts(formula));
  EXPECT_TRUE(NumFormat::standardTime().accepts(std::nullopt));
  EXPECT_EQ(NumFormat::defaultFor(CellValue(DoubleCellValue{1.5})), NumFormat::standardDouble());
  EXPECT_EQ(NumFormat::defaultFor(time), NumFormat::standardTime());
}

TEST(CellAddressing, ReferencesAndLetters) {
  // Results are zero-based, and lower-case letters are read like capitals: "aa10" is column 27 and
  // row 10, hence 26 and 9. A reference without letters is no error but gives column -1, because
  // no letters count as 0 and 1 is then subtracted. Callers must expect that value.
  const std::tuple<const char*, std::int64_t, std::int64_t> refs[] = {
      {"B3", 2, 1}, {"aa10", 9, 26}, {"XFD1048576", 1048575, 16383}, {"A1", 0, 0}, {"1", 0, -1}};
  for (auto [ref, row, column] : refs) {
    const CellCoords c = cellCoordsFromCellId(ref);
    EXPECT_EQ(c.rowIndex, row) << ref;
    EXPECT_EQ(c.columnIndex, column) << ref;
  }
  // Dollar signs, characters after the digits, a missing row and an empty reference throw instead
  // of being mended.
  for (const char* bad : {"$A$1", "A1B", "A", ""}) EXPECT_THROW(cellCoordsFromCellId(bad), ExcelError) << bad;
  // The letters form a base 26 number whose digits run from 1 to 26, with no zero. "AA" is 1 * 26
  // + 1 = 27, and "XFD" is 24 * 676 + 6 * 26 + 4 = 16384, the last column.
  EXPECT_EQ(lettersToNumeric("A"), 1);
  EXPECT_EQ(lettersToNumeric("Z"), 26);
  EXPECT_EQ(lettersToNumeric("AA"), 27);
  EXPECT_EQ(lettersToNumeric("XFD"), 16384);
  EXPECT_EQ(lettersToNumeric(""), 0);
  EXPECT_GT(lettersToNumeric("ZZZZZZZZZZZZZZZZZZZZ"), 16384);  // saturates, never wraps
  // indexByColumnRow takes the column first, while Sheet::cell takes the row first. "C5" is
  // therefore (2, 4) here but cell(4, 2) in the sheet tests.
  EXPECT_EQ(CellIndex::indexByString("C5"), CellIndex::indexByColumnRow(2, 4));
}

TEST(SheetStore, CountsRedirectionAndFormatRepair) {
  Sheet sheet("S");
  CellStyle red = CellStyle().copyWith({.boldVal = true, .fontColorHexVal = ExcelColor("FFFF0000"),
                                        .numberFormat = NumFormat::standardInt()});
  sheet.updateCell(CellIndex::indexByString("C5"), IntCellValue{1}, red);
  // The style carries an integer format, which does not fit a date. The store swaps in the default
  // format for the value and leaves the rest of the style alone, as the bold and colour checks
  // below show.
  sheet.updateCell(CellIndex::indexByString("A2"), DateCellValue{2024, 1, 1}, red);
  // The extents come from the farthest cell: C5 makes 5 rows and 3 columns, although just two
  // cells are stored.
  EXPECT_EQ(sheet.maxRows(), 5);
  EXPECT_EQ(sheet.maxColumns(), 3);
  const Data* date = sheet.cell(1, 0);
  ASSERT_NE(date, nullptr);
  EXPECT_TRUE(date->cellStyle().bold());
  EXPECT_EQ(date->cellStyle().fontColorHex(), "FFFF0000");
  EXPECT_EQ(date->cellStyle().numberFormat(), NumFormat::standardDate());
  EXPECT_EQ(sheet.cell(4, 2)->cellStyle().numberFormat(), NumFormat::standardInt());
  // Out-of-order writes come back in row and column order; a later write to a cell replaces it.
  sheet.updateCell(CellIndex::indexByColumnRow(0, 0), IntCellValue{7}, CellStyle());
  sheet.updateCell(CellIndex::indexByColumnRow(0, 0), IntCellValue{8}, CellStyle());
  // A negative column is dropped without an error; the order collected below has no entry for it.
  sheet.updateCell(CellIndex::indexByColumnRow(-1, 0), IntCellValue{9}, CellStyle());
  std::vector<std::pair<int, int>> order;
  for (const Data& d : sheet.cells()) order.emplace_back(d.rowIndex(), d.columnIndex());
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {4, 2}}));
  EXPECT_EQ(sheet.cell(0, 0)->value()->toString(), "8");
  // A value stored into a known merged range lands on its top-left cell.
  sheet.mergeRanges({{"B2:C3", Span{1, 1, 2, 2}}});
  sheet.updateCell(CellIndex::indexByString("C3"), IntCellValue{5}, CellStyle());
  EXPECT_EQ(sheet.cell(1, 1)->value()->toString(), "5");
  EXPECT_EQ(sheet.cell(2, 2), nullptr);
  // rows() builds a dense grid out of the sparse store, with a null pointer where no cell exists.
  // The size is asserted first because the lines after it index into the grid.
  const auto rows = sheet.rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4][2]->value()->toString(), "1");
  EXPECT_EQ(rows[3][0], nullptr);
}

TEST(Colours, HexRulesAndPalette) {
  EXPECT_EQ(ExcelColor::values().size(), 272u);
  EXPECT_EQ(ExcelColor::valuesAsMap().size(), 272u);  // all distinct
  // excelColor looks the hex text up in the palette and returns the named entry on a match. One
  // digit off, as in "FFF44337", it still returns a colour with that value but no name.
  const ExcelColor red = excelColor("FFF44336");
  EXPECT_EQ(red.name(), "red");
  EXPECT_EQ(red.type(), ColorType::material);
  EXPECT_EQ(excelColor("FFFF5252").name(), "redAccent");
  EXPECT_EQ(excelColor("FFD6D6D6").name(), "grey350");
  EXPECT_EQ(excelColor("FFD50000").name(), "redAccent700");
  EXPECT_FALSE(excelColor("FFF44337").name());
  EXPECT_EQ(excelColor("FFF44337").value(), "FFF44337");
  // Text that is no hex colour falls back to black, apart from "none", which has its own entry.
  EXPECT_EQ(excelColor("gray125"), ExcelColor::black());
  EXPECT_EQ(excelColor("none"), ExcelColor::none());
  // The lookup is case-sensitive: black in lower-case digits finds no named entry.
  EXPECT_FALSE(excelColor("ff000000").name());
  EXPECT_THROW(excelColor(""), ExcelError);
  EXPECT_EQ(ExcelColor("FF00FF00").colorInt(), 0xFF00FF00);
  // The sign may stand before the "#": 1A is 1 * 16 + 10 = 26, negated.
  EXPECT_EQ(hexadecimalToDecimal("-#1A"), -26);
  EXPECT_THROW(hexadecimalToDecimal("xyz"), ExcelError);
  CellStyleParams p;
  // Six digits lack an alpha value, so the style puts "FF" in front; with eight digits only the
  // "#" goes.
  p.fontColorHex = ExcelColor("#00FF00");
  EXPECT_EQ(CellStyle(p).fontColorHex(), "FF00FF00");
  p.fontColorHex = ExcelColor("#8000FF00");
  EXPECT_EQ(CellStyle(p).fontColorHex(), "8000FF00");
  EXPECT_EQ(CellStyle(p), CellStyle(p));
  EXPECT_EQ(CellStyle(p).hash(), CellStyle(p).hash());
  // Names match whatever their case, and an unknown name gives no value instead of an exception.
  EXPECT_EQ(getBorderStyleByName("THIN"), BorderStyle::Thin);
  EXPECT_EQ(getBorderStyleByName("dashDot"), BorderStyle::DashDot);
  EXPECT_EQ(getBorderStyleByName("wavy"), std::nullopt);
  EXPECT_EQ(toString(BorderStyle::Thin), "BorderStyle.Thin");
  // An explicit None is stored as no style at all, so code needs to test for one empty state only.
  EXPECT_EQ(Border(BorderStyle::None, ExcelColor("FF000000")).borderStyle(), std::nullopt);
}

namespace {

// The node returned is a handle into doc, so the caller has to keep doc alive while using it.
// EXPECT_TRUE is used because the ASSERT macros cannot stand in a function that returns a value.
pugi::xml_node parsed(pugi::xml_document& doc, const std::string& xml) {
  EXPECT_TRUE(doc.load_string(xml.c_str(), detail::kXmlParseFlags));
  return doc.first_child();
}

}  // namespace

TEST(SharedStrings, PlainAndRichText) {
  pugi::xml_document a, b, c;
  const SharedString plain(parsed(a, "<si><t>Name</t></si>"));
  EXPECT_EQ(plain.stringValue(), "Name");
  EXPECT_EQ(plain.textSpan()->toString(), "Name");

  // The phonetic run is left out of both texts, or the reading aid would be appended to the cell's
  // content.
  const SharedString rich(parsed(b,
      "<si><r><rPr><b val=\"0\"/><sz val=\"10.5\"/><rFont val=\"宋体\"/><color rgb=\"FFFF0000\"/></rPr><t>Hello </t></r>"
      "<r><rPr><i val=\"false\"/></rPr><t>World</t></r><rPh sb=\"0\" eb=\"1\"><t>ハロー</t></rPh><phoneticPr fontId=\"1\"/></si>"));
  EXPECT_EQ(rich.stringValue(), "Hello World");
  const TextSpan& span = *rich.textSpan();
  // With runs present, the outer span has no text of its own; the text and styles sit in the
  // children, and toString joins them.
  EXPECT_EQ(span.text(), std::nullopt);
  EXPECT_EQ(span.toString(), "Hello World");
  ASSERT_EQ(span.children()->size(), 2u);
  const CellStyle& first = *(*span.children())[0].style();
  EXPECT_TRUE(first.bold());  // only "false" turns it off
  // The size of a run is cut to a whole number, 10.5 to 10, while a font in the styles part rounds
  // the same text to 11.
  EXPECT_EQ(first.fontSize(), 10);
  EXPECT_EQ(first.fontFamily(), "宋体");
  EXPECT_EQ(first.fontColorHex(), "FFFF0000");
  EXPECT_FALSE((*span.children())[1].style()->italic());

  // The two readings differ: stringValue stops at the first text node, while the span also takes
  // in the CDATA section.
  const SharedString cdata(parsed(c, "<si><t>a<![CDATA[<b>]]></t></si>"));
  EXPECT_EQ(cdata.textSpan()->toString(), "a<b>");
  EXPECT_EQ(cdata.stringValue(), "a");

  pugi::xml_document d;
  EXPECT_THROW(textSpanOf(parsed(d, "<si><r><rPr><sz val=\"big\"/></rPr><t>x</t></r></si>")), ExcelError);
}

TEST(StylesPart, CellFormatsFromFontsFillsBordersAndAlignment) {
  detail::XmlPart part;
  part.text =
      "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0.000\"/></numFmts>"
      "<fonts><font><sz val=\"11\"/><name val=\"等线\"/></font><font><b val=\"0\"/><i/><sz val=\"10.5\"/><color rgb=\"FFF44336\"/></font></fonts>"
      "<fills><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
      "<fill><gradientFill><stop position=\"0\"><color rgb=\"FF000000\"/></stop></gradientFill></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF00FF00\"/></patternFill></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor theme=\"4\"/></patternFill></fill></fills>"
      "<borders><border diagonalUp=\"1\"><left style=\"thin\"><color rgb=\"FF0000FF\"/></left><right style=\"THICK\"/>"
      "<top/><bottom style=\"wavy\"/><diagonal style=\"dashed\"/></border></borders>"
      "<cellXfs><xf/>"
      "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"2\" borderId=\"0\"><alignment horizontal=\"center\" vertical=\"top\" wrapText=\"1\" textRotation=\"45\"/></xf>"
      "<xf numFmtId=\"14\" fontId=\"9\" fillId=\"1\" borderId=\"5\"/>"
      "<xf numFmtId=\"31\" fillId=\"3\"/></cellXfs></styleSheet>";
  detail::parseXmlPart(part, "xl/styles.xml");
  NumFormatMaintainer formats;
  // parseStyles works on the part parsed just before and enters the file's own number formats into
  // the registry, which is how the second format finds "0.000" under id 164.
  const detail::StylesTable t = detail::parseStyles(part, "xl/styles.xml", formats);
  ASSERT_EQ(t.cellStyles.size(), 4u);
  EXPECT_EQ(t.formatIds, (std::vector<int>{0, 164, 14, 31}));
  // Five fill elements give four entries, so the ids after the gradient move down by one: fillId 2
  // is the green fill and fillId 3 the theme-coloured one.
  EXPECT_EQ(t.fills, (std::vector<std::string>{"none", "gray125", "FF00FF00", ""}));

  // The first format has no attributes. Its missing ids are read as 0, so it takes the first font,
  // fill and border.
  const CellStyle& plain = t.cellStyles[0];
  EXPECT_EQ(plain.fontSize(), 11);
  EXPECT_EQ(plain.fontFamily(), "等线");
  EXPECT_EQ(plain.backgroundColorHex(), "none");
  EXPECT_EQ(plain.leftBorder().borderStyle(), BorderStyle::Thin);

  const CellStyle& styled = t.cellStyles[1];
  EXPECT_TRUE(styled.bold());  // a b element makes the font bold whatever its val
  EXPECT_TRUE(styled.italic());
  EXPECT_EQ(styled.fontSize(), 11);  // 10.5 rounds half away from zero
  EXPECT_EQ(styled.fontColorHex(), "FFF44336");
  EXPECT_EQ(styled.backgroundColorHex(), "FF00FF00");  // the gradient fill adds no entry
  EXPECT_EQ(styled.horizontalAlign(), HorizontalAlign::Center);
  EXPECT_EQ(styled.verticalAlign(), VerticalAlign::Top);
  EXPECT_EQ(styled.textWrapping(), TextWrapping::WrapText);
  EXPECT_EQ(styled.rotation(), 45);
  EXPECT_EQ(styled.numberFormat().formatCode(), "0.000");
  EXPECT_TRUE(styled.diagonalBorderUp());
  EXPECT_EQ(styled.leftBorder().borderColorHex(), "FF0000FF");
  EXPECT_EQ(styled.rightBorder().borderStyle(), BorderStyle::Thick);
  EXPECT_EQ(styled.bottomBorder().borderStyle(), std::nullopt);

  // Ids past the end of the font and border lists fall back to defaults and do not fail the file.
  const CellStyle& fallback = t.cellStyles[2];
  EXPECT_EQ(fallback.fontSize(), 12);  // a fontId beyond the list
  EXPECT_EQ(fallback.fontColorHex(), "FF000000");
  EXPECT_EQ(fallback.backgroundColorHex(), "FF000000");  // gray125 is no hex colour
  EXPECT_EQ(fallback.leftBorder(), Border());
  EXPECT_EQ(fallback.numberFormat(), NumFormat::standardDate());

  EXPECT_EQ(t.cellStyles[3].backgroundColorHex(), "none");  // a theme colour gives an empty fill text
  EXPECT_EQ(t.cellStyles[3].numberFormat().family(), NumFormatFamily::DateTimeNumFormat);
}
