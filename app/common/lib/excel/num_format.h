#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace excel {

class CellValue;

enum class NumFormatKind {
  StandardNumericNumFormat,
  CustomNumericNumFormat,
  StandardDateTimeNumFormat,
  CustomDateTimeNumFormat,
  StandardTimeNumFormat,
};

// How a stored number text is read under a format.
enum class NumFormatFamily { NumericNumFormat, DateTimeNumFormat, TimeNumFormat };

// Where serial day numbers count from (workbookPr/@date1904).
enum class DateSystem { Date1900, Date1904 };

class NumFormat {
 public:
  static NumFormat standard(NumFormatKind kind, int numFmtId, std::string formatCode);
  // A format defined by a workbook: date-time when its code is a date code, numeric otherwise.
  static NumFormat custom(std::string formatCode);

  // The built-in formats the cell defaults use.
  static const NumFormat& standardGeneral();  // 0 "General"
  static const NumFormat& standardInt();      // 1 "0"
  static const NumFormat& standardDouble();   // 2 "0.00"
  static const NumFormat& standardDate();     // 14 "mm-dd-yy"
  static const NumFormat& standardDateTime(); // 22 "m/d/yy h:mm"
  static const NumFormat& standardTime();     // 20 "h:mm"
  // The default format of a value kind; none counts like text.
  static const NumFormat& defaultFor(const std::optional<CellValue>& value);

  NumFormatKind kind() const { return kind_; }
  NumFormatFamily family() const;
  bool isStandard() const;
  // The id of a standard format; -1 for a custom one.
  int numFmtId() const { return numFmtId_; }
  const std::string& formatCode() const { return formatCode_; }

  // Whether a cell with this format may hold the value (none always fits).
  bool accepts(const std::optional<CellValue>& value) const;
  // The typed value of a stored number text; throws ExcelError when the text is no number.
  CellValue read(std::string_view text, DateSystem dates = DateSystem::Date1900) const;

  // e.g. StandardNumericNumFormat(1, "0")
  std::string toString() const;

  bool operator==(const NumFormat& other) const { return kind_ == other.kind_ && formatCode_ == other.formatCode_; }
  std::size_t hash() const;

 private:
  NumFormat(NumFormatKind kind, int id, std::string code) : kind_(kind), numFmtId_(id), formatCode_(std::move(code)) {}

  NumFormatKind kind_;
  int numFmtId_;
  std::string formatCode_;
};

// Whether a format code shows dates or times: its first section names a year, month, day, hour,
// minute or second outside quoted text, escapes and bracketed colour or locale parts, or an
// elapsed-time part such as [h].
bool formatCodeLooksLikeDateTime(std::string_view code);

// Reads of stored number texts (the family reads of NumFormat::read).
CellValue readNumeric(std::string_view text);
CellValue readDateTime(std::string_view text, DateSystem dates);

// The formats of one workbook by id.
class NumFormatMaintainer {
 public:
  static constexpr int kFirstCustomId = 164;

  NumFormatMaintainer();

  // Registers a format added by code: the id must be free and at least 164.
  void add(int numFmtId, const NumFormat& format);
  // A format that the workbook itself defines takes the id it gives, replacing the built-in one.
  void define(int numFmtId, const NumFormat& format);

  const NumFormat* getByNumFmtId(int numFmtId) const;
  std::optional<int> idOf(const NumFormat& format) const;
  int nextCustomId() const { return nextCustomId_; }

  // The built-in formats, implied East Asian ones included.
  static const std::map<int, NumFormat>& builtIn();

 private:
  struct FormatHash {
    std::size_t operator()(const NumFormat& f) const { return f.hash(); }
  };
  std::map<int, NumFormat> formats_;
  std::unordered_map<NumFormat, int, FormatHash> ids_;
  int nextCustomId_ = kFirstCustomId;
};

}  // namespace excel
