// Text forms of the cell values and the reads of stored number texts.

#include <gtest/gtest.h>

#include <cmath>

#include "excel/cell_value.h"
#include "excel/excel_error.h"
#include "excel/num_format.h"

using namespace excel;

TEST(DoubleText, ShortestRoundTripInScriptNotation) {
  const std::pair<double, const char*> cases[] = {
      {100000, "100000.0"},
      {1e21, "1e+21"},
      {1e-7, "1e-7"},
      {0.1 + 0.2, "0.30000000000000004"},
      {3.14, "3.14"},
      {0.001, "0.001"},
      {1e-6, "0.000001"},
      {-2.5, "-2.5"},
      {123456789012345680000.0, "123456789012345680000.0"},
      {1.5e300, "1.5e+300"},
      {-1.25e-10, "-1.25e-10"},
      {5e-324, "5e-324"},
      {0.0, "0.0"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(CellValue(DoubleCellValue{value}).toString(), text) << value;
}

TEST(ValueText, EveryKind) {
  EXPECT_EQ(CellValue(IntCellValue{-42}).toString(), "-42");
  EXPECT_EQ(CellValue(BoolCellValue{true}).toString(), "true");
  EXPECT_EQ(CellValue(BoolCellValue{false}).toString(), "false");
  EXPECT_EQ(CellValue(DateCellValue{2024, 1, 1}).toString(), "2024-01-01T00:00:00.000Z");
  EXPECT_EQ(CellValue(DateTimeCellValue{2024, 1, 1, 12, 0, 0, 0, 0}).toString(), "2024-01-01T12:00:00.000Z");
  EXPECT_EQ(CellValue(DateTimeCellValue{2024, 1, 1, 12, 0, 0, 0, 5}).toString(), "2024-01-01T12:00:00.000005Z");
  EXPECT_EQ(CellValue(DateCellValue{-5, 3, 9}).toString(), "-0005-03-09T00:00:00.000Z");
  EXPECT_EQ(CellValue(DateCellValue{12345, 3, 9}).toString(), "+012345-03-09T00:00:00.000Z");
  EXPECT_EQ(CellValue(TimeCellValue{8, 5, 0, 999, 0}).toString(), "08:05:00");
  EXPECT_EQ(CellValue(FormulaCellValue{"SUM(A1:A3)"}).toString(), "SUM(A1:A3)");
  TextSpan rich(std::nullopt, std::nullopt,
                std::vector<TextSpan>{TextSpan("Hello "), TextSpan("World")});
  EXPECT_EQ(CellValue(TextCellValue(rich)).toString(), "Hello World");
}

TEST(ValueEquality, ByKindAndFields) {
  EXPECT_EQ(CellValue(DoubleCellValue{0.0}), CellValue(DoubleCellValue{-0.0}));
  EXPECT_EQ(std::hash<CellValue>()(CellValue(DoubleCellValue{0.0})), std::hash<CellValue>()(CellValue(DoubleCellValue{-0.0})));
  EXPECT_NE(CellValue(IntCellValue{1}), CellValue(DoubleCellValue{1}));
  EXPECT_EQ(CellValue(TextCellValue(TextSpan("a"))), CellValue(TextCellValue(TextSpan("a"))));
  EXPECT_EQ(std::hash<CellValue>()(CellValue(TextCellValue(TextSpan("a")))),
            std::hash<CellValue>()(CellValue(TextCellValue(TextSpan("a")))));
}

struct ReadCase {
  const NumFormat& format;
  const char* stored;
  CellValueKind kind;
  const char* text;
};

TEST(StoredNumberRead, ByFormatFamily) {
  const NumFormat& number = NumFormat::standardInt();
  const NumFormat& twoPlaces = NumFormat::standardDouble();
  const NumFormat& date = NumFormat::standardDate();
  const NumFormat& time = NumFormat::standardTime();
  const ReadCase cases[] = {
      {number, "42", CellValueKind::Int, "42"},
      {number, "42.000", CellValueKind::Int, "42"},
      {number, "5.0", CellValueKind::Int, "5"},
      {number, "-0.0", CellValueKind::Int, "0"},
      {number, "42.5", CellValueKind::Double, "42.5"},
      {number, "4.2E1", CellValueKind::Double, "42.0"},
      {number, "1E-3", CellValueKind::Double, "0.001"},
      {number, "1e-07", CellValueKind::Double, "1e-7"},  // as openpyxl writes small floats
      {number, "1E-07", CellValueKind::Double, "1e-7"},
      {twoPlaces, "12.0", CellValueKind::Int, "12"},
      {twoPlaces, "12.30", CellValueKind::Double, "12.3"},
      {date, "45292", CellValueKind::Date, "2024-01-01T00:00:00.000Z"},
      {date, "45292.0", CellValueKind::Date, "2024-01-01T00:00:00.000Z"},
      {date, "45292.25", CellValueKind::DateTime, "2024-01-01T06:00:00.000Z"},
      {date, "45292.5", CellValueKind::DateTime, "2024-01-01T12:00:00.000Z"},
      {date, "0", CellValueKind::Time, "00:00:00"},
      {date, "0.5", CellValueKind::Time, "12:00:00"},
      {date, "1", CellValueKind::Date, "1899-12-31T00:00:00.000Z"},
      {date, "61", CellValueKind::Date, "1900-03-01T00:00:00.000Z"},
      {time, "0.75", CellValueKind::Time, "18:00:00"},
      {time, "0.99999999999", CellValueKind::Time, "00:00:00"},
      {time, "45292.75", CellValueKind::DateTime, "2024-01-01T18:00:00.000Z"},
  };
  for (const ReadCase& c : cases) {
    const CellValue v = c.format.read(c.stored);
    EXPECT_EQ(v.kind(), c.kind) << c.stored;
    EXPECT_EQ(v.toString(), c.text) << c.stored;
  }
}

TEST(StoredNumberRead, Date1904CountsFrom1904) {
  EXPECT_EQ(NumFormat::standardDate().read("0.5", DateSystem::Date1904).toString(), "12:00:00");
  EXPECT_EQ(NumFormat::standardDate().read("43830", DateSystem::Date1904).toString(), "2024-01-01T00:00:00.000Z");
}

TEST(StoredNumberRead, RefusesWhatIsNoNumber) {
  for (const char* bad : {"", "abc", "1,5", "9223372036854775808", "1e", "--1", "2024-01-01", " 1"}) {
    EXPECT_THROW(NumFormat::standardInt().read(bad), ExcelError) << bad;
  }
  for (const char* bad : {"", "x", "1e999999", "2024-01-01", "-1e305"}) {
    EXPECT_THROW(NumFormat::standardDate().read(bad), ExcelError) << bad;
  }
}
