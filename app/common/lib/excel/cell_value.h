#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "excel/text_span.h"

namespace excel {

class CellStyle;

// A moment in UTC with microsecond resolution.
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

enum class CellValueKind { Text, Int, Double, Bool, Date, DateTime, Time, Formula };

// Shares its (immutable) rich text, so that every cell naming one shared string holds the same one.
class TextCellValue {
 public:
  explicit TextCellValue(TextSpan value) : value_(std::make_shared<const TextSpan>(std::move(value))) {}
  explicit TextCellValue(std::shared_ptr<const TextSpan> value) : value_(std::move(value)) {}
  const TextSpan& value() const { return *value_; }
  bool operator==(const TextCellValue& o) const { return value_ == o.value_ || *value_ == *o.value_; }

 private:
  std::shared_ptr<const TextSpan> value_;
};

struct IntCellValue {
  std::int64_t value;
  bool operator==(const IntCellValue&) const = default;
};

struct DoubleCellValue {
  double value;
  bool operator==(const DoubleCellValue&) const = default;
};

struct BoolCellValue {
  bool value;
  bool operator==(const BoolCellValue&) const = default;
};

struct DateCellValue {
  int year, month, day;
  static DateCellValue fromDateTime(UtcTime t);
  UtcTime asDateTimeUtc() const;
  bool operator==(const DateCellValue&) const = default;
};

struct DateTimeCellValue {
  int year, month, day, hour, minute, second, millisecond, microsecond;
  static DateTimeCellValue fromDateTime(UtcTime t);
  UtcTime asDateTimeUtc() const;
  bool operator==(const DateTimeCellValue&) const = default;
};

struct TimeCellValue {
  int hour, minute, second, millisecond, microsecond;
  static TimeCellValue fromFractionOfDay(double fraction);
  static TimeCellValue fromDuration(std::chrono::microseconds d);
  bool operator==(const TimeCellValue&) const = default;
};

struct FormulaCellValue {
  std::string formula;
  bool operator==(const FormulaCellValue&) const = default;
};

// One of the eight value kinds; immutable.
class CellValue {
 public:
  using Variant = std::variant<TextCellValue, IntCellValue, DoubleCellValue, BoolCellValue, DateCellValue,
                               DateTimeCellValue, TimeCellValue, FormulaCellValue>;

  CellValue(TextCellValue v) : v_(std::move(v)) {}
  CellValue(IntCellValue v) : v_(v) {}
  CellValue(DoubleCellValue v) : v_(v) {}
  CellValue(BoolCellValue v) : v_(v) {}
  CellValue(DateCellValue v) : v_(v) {}
  CellValue(DateTimeCellValue v) : v_(v) {}
  CellValue(TimeCellValue v) : v_(v) {}
  CellValue(FormulaCellValue v) : v_(std::move(v)) {}

  CellValueKind kind() const { return static_cast<CellValueKind>(v_.index()); }
  template <class T>
  const T* get() const { return std::get_if<T>(&v_); }
  const Variant& variant() const { return v_; }

  // The exact text form of the value.
  std::string toString() const;

  bool operator==(const CellValue& o) const { return v_ == o.v_; }
  std::size_t hash() const;

 private:
  Variant v_;
};

// "text", "int", "double", "bool", "date", "datetime", "time", "formula"
const char* kindName(CellValueKind kind);

// The text form of a double: the shortest digits that read back, in ECMAScript's notation, with
// ".0" after a whole number in plain notation.
std::string doubleToString(double v);
// ISO 8601 with milliseconds and Z; three more digits when the microseconds are not zero.
std::string isoDateTimeString(int year, int month, int day, int hour, int minute, int second, int millisecond,
                              int microsecond);

// One cell of a sheet: its value (none for a cell that only carries a style), its style and position.
class Data {
 public:
  Data(const std::string* sheetName, int rowIndex, int columnIndex, std::optional<CellValue> value,
       const CellStyle* style)
      : value_(std::move(value)), cellStyle_(style), sheetName_(sheetName), rowIndex_(rowIndex),
        columnIndex_(columnIndex) {}

  const std::optional<CellValue>& value() const { return value_; }
  const CellStyle& cellStyle() const { return *cellStyle_; }
  const std::string& sheetName() const { return *sheetName_; }
  int rowIndex() const { return rowIndex_; }
  int columnIndex() const { return columnIndex_; }

  bool operator==(const Data& o) const;

 private:
  friend class Sheet;
  std::optional<CellValue> value_;
  const CellStyle* cellStyle_;
  const std::string* sheetName_;
  std::int32_t rowIndex_;
  std::int32_t columnIndex_;
};

}  // namespace excel

template <>
struct std::hash<excel::CellValue> {
  std::size_t operator()(const excel::CellValue& v) const { return v.hash(); }
};
