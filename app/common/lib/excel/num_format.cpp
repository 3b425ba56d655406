/*
 * Decides how a stored number text becomes a typed value, and which values a number format admits.
 * A format's family sends read() either to readNumeric or to readDateTime, and accepts() checks
 * most value kinds against the same family. Built-in formats get their kind from a fixed table,
 * while custom() works it out from the format code. NumFormatMaintainer starts as a copy of that
 * table and takes in a workbook's own formats, keeping two maps so that look-ups work from id to
 * format and from format to id.
 */
#include "excel/num_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>

#include "excel/cell_value.h"
#include "excel/excel_error.h"
#include "excel/text_parse.h"

namespace excel {

namespace {

using K = NumFormatKind;

NumFormat make(K kind, int id, const char* code) { return NumFormat::standard(kind, id, code); }

// The kind given here, not the code text, settles the family of a built-in format. Ids that are
// not listed, such as 5 to 8, have no entry, so a look-up gives null until a workbook defines
// them.
std::map<int, NumFormat> buildBuiltIn() {
  std::map<int, NumFormat> m;
  auto put = [&](K kind, int id, const char* code) { m.emplace(id, make(kind, id, code)); };
  const K num = K::StandardNumericNumFormat, date = K::StandardDateTimeNumFormat, time = K::StandardTimeNumFormat;
  put(num, 0, "General");
  put(num, 1, "0");
  put(num, 2, "0.00");
  put(num, 3, "#,##0");
  put(num, 4, "#,##0.00");
  put(num, 9, "0%");
  put(num, 10, "0.00%");
  put(num, 11, "0.00E+00");
  put(num, 12, "# ?/?");
  put(num, 13, "# ?" "?/?" "?");
  put(date, 14, "mm-dd-yy");
  put(date, 15, "d-mmm-yy");
  put(date, 16, "d-mmm");
  put(date, 17, "mmm-yy");
  put(time, 18, "h:mm AM/PM");
  put(time, 19, "h:mm:ss AM/PM");
  put(time, 20, "h:mm");
  put(time, 21, "h:mm:ss");
  put(date, 22, "m/d/yy h:mm");
  put(num, 37, "#,##0 ;(#,##0)");
  put(num, 38, "#,##0 ;[Red](#,##0)");
  put(num, 39, "#,##0.00;(#,##0.00)");
  put(num, 40, "#,##0.00;[Red](#,##0.00)");
  put(time, 45, "mm:ss");
  put(time, 46, "[h]:mm:ss");
  put(time, 47, "mmss.0");
  put(num, 48, "##0.0E+0");
  put(num, 49, "@");
  // Chinese, Japanese and Korean Excel write these ids without defining them; their codes differ by
  // locale, but all are dates or times of day (the simplified Chinese codes stand for them).
  put(date, 27, "yyyy\"年\"m\"月\"");
  put(date, 28, "m\"月\"d\"日\"");
  put(date, 29, "m\"月\"d\"日\"");
  put(date, 30, "m-d-yy");
  put(date, 31, "yyyy\"年\"m\"月\"d\"日\"");
  put(time, 32, "h\"时\"mm\"分\"");
  put(time, 33, "h\"时\"mm\"分\"ss\"秒\"");
  put(time, 34, "上午/下午h\"时\"mm\"分\"");
  put(time, 35, "上午/下午h\"时\"mm\"分\"ss\"秒\"");
  put(date, 36, "yyyy\"年\"m\"月\"");
  put(date, 50, "yyyy\"年\"m\"月\"");
  put(date, 51, "m\"月\"d\"日\"");
  put(date, 52, "yyyy\"年\"m\"月\"");
  put(date, 53, "m\"月\"d\"日\"");
  put(date, 54, "m\"月\"d\"日\"");
  put(time, 55, "上午/下午h\"时\"mm\"分\"");
  put(time, 56, "上午/下午h\"时\"mm\"分\"ss\"秒\"");
  put(date, 57, "yyyy\"年\"m\"月\"");
  put(date, 58, "m\"月\"d\"日\"");
  return m;
}

const char* kindName(K kind) {
  switch (kind) {
    case K::StandardNumericNumFormat: return "StandardNumericNumFormat";
    case K::CustomNumericNumFormat: return "CustomNumericNumFormat";
    case K::StandardDateTimeNumFormat: return "StandardDateTimeNumFormat";
    case K::CustomDateTimeNumFormat: return "CustomDateTimeNumFormat";
    case K::StandardTimeNumFormat: return "StandardTimeNumFormat";
  }
  return "";
}

// Takes the text between the brackets and accepts one letter out of h, m and s, repeated in either
// case. So hh and MM pass, while Red fails at its first letter and h:mm at its colon.
bool isElapsedTimeBracket(std::string_view inner) {
  if (inner.empty()) return false;
  const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(inner.front())));
  if (first != 'h' && first != 'm' && first != 's') return false;
  for (char c : inner)
    if (std::tolower(static_cast<unsigned char>(c)) != first) return false;
  return true;
}

// Days from 1970-01-01 to the day that serial 0 stands for.
constexpr std::int64_t kEpoch1900Days = -25569;  // 1899-12-30
// This day lies 1462 days after the other epoch (25569 - 24107), so one serial number stands for a
// day 1462 days later under the 1904 system.
constexpr std::int64_t kEpoch1904Days = -24107;  // 1904-01-01
constexpr std::int64_t kMsPerDay = 86'400'000;
// The range of moments a date value may hold: 100,000,000 days either side of 1970.
constexpr std::int64_t kMaxMs = 100'000'000LL * kMsPerDay;

}  // namespace

NumFormat NumFormat::standard(NumFormatKind kind, int numFmtId, std::string formatCode) {
  return NumFormat(kind, numFmtId, std::move(formatCode));
}

// The format carries id -1, as its id is known only to the maintainer that registers it. There is
// no custom time kind: h:mm defined by a workbook becomes a date-time format, which accepts dates
// and date-times but not a plain time of day.
NumFormat NumFormat::custom(std::string formatCode) {
  if (formatCode == "General") return NumFormat(K::CustomNumericNumFormat, -1, std::move(formatCode));
  const bool date = formatCodeLooksLikeDateTime(formatCode);
  return NumFormat(date ? K::CustomDateTimeNumFormat : K::CustomNumericNumFormat, -1, std::move(formatCode));
}

// Each of these functions builds its format on the first call and then returns the same object, so
// callers may hold on to the reference.
const NumFormat& NumFormat::standardGeneral() { static const NumFormat f = make(K::StandardNumericNumFormat, 0, "General"); return f; }
const NumFormat& NumFormat::standardInt() { static const NumFormat f = make(K::StandardNumericNumFormat, 1, "0"); return f; }
const NumFormat& NumFormat::standardDouble() { static const NumFormat f = make(K::StandardNumericNumFormat, 2, "0.00"); return f; }
const NumFormat& NumFormat::standardDate() { static const NumFormat f = make(K::StandardDateTimeNumFormat, 14, "mm-dd-yy"); return f; }
const NumFormat& NumFormat::standardDateTime() { static const NumFormat f = make(K::StandardDateTimeNumFormat, 22, "m/d/yy h:mm"); return f; }
const NumFormat& NumFormat::standardTime() { static const NumFormat f = make(K::StandardTimeNumFormat, 20, "h:mm"); return f; }

const NumFormat& NumFormat::defaultFor(const std::optional<CellValue>& value) {
  if (!value) return standardGeneral();
  switch (value->kind()) {
    case CellValueKind::Int: return standardInt();
    case CellValueKind::Double: return standardDouble();
    case CellValueKind::Date: return standardDate();
    case CellValueKind::DateTime: return standardDateTime();
    case CellValueKind::Time: return standardTime();
    default: return standardGeneral();
  }
}

NumFormatFamily NumFormat::family() const {
  switch (kind_) {
    case K::StandardNumericNumFormat:
    case K::CustomNumericNumFormat: return NumFormatFamily::NumericNumFormat;
    case K::StandardDateTimeNumFormat:
    case K::CustomDateTimeNumFormat: return NumFormatFamily::DateTimeNumFormat;
    case K::StandardTimeNumFormat: return NumFormatFamily::TimeNumFormat;
  }
  return NumFormatFamily::NumericNumFormat;
}

bool NumFormat::isStandard() const { return kind_ != K::CustomNumericNumFormat && kind_ != K::CustomDateTimeNumFormat; }

bool NumFormat::accepts(const std::optional<CellValue>& value) const {
  if (!value) return true;
  const NumFormatFamily f = family();
  switch (value->kind()) {
    case CellValueKind::Formula: return true;
    case CellValueKind::Int:
    case CellValueKind::Double:
    case CellValueKind::Bool: return f == NumFormatFamily::NumericNumFormat;
    // Tested by kind and id instead of family, so a custom format whose code is General does not
    // admit text.
    case CellValueKind::Text: return kind_ == K::StandardNumericNumFormat && numFmtId_ == 0;
    case CellValueKind::Date:
    case CellValueKind::DateTime: return f == NumFormatFamily::DateTimeNumFormat;
    case CellValueKind::Time: return f == NumFormatFamily::TimeNumFormat;
  }
  return false;
}

CellValue NumFormat::read(std::string_view text, DateSystem dates) const {
  if (family() == NumFormatFamily::NumericNumFormat) return readNumeric(text);
  // Time formats take this path as well: the size of the number, not the family, decides whether a
  // time of day or a date comes out.
  return readDateTime(text, dates);
}

std::string NumFormat::toString() const {
  std::string s = kindName(kind_);
  s += '(';
  if (isStandard()) s += std::to_string(numFmtId_) + ", ";
  s += '"' + formatCode_ + "\")";
  return s;
}

// Equality leaves out the id, so the hash must too. Formats with the same kind and code but
// different ids are one key in the maintainer's map.
std::size_t NumFormat::hash() const {
  return std::hash<std::string>()(formatCode_) * 31 + static_cast<std::size_t>(kind_);
}

// Walks the code once and stops at the first telling character. For example, yyyy is a date at
// once, 0.00;d is numeric because the semicolon ends the first section, and a d between quotes is
// passed over.
bool formatCodeLooksLikeDateTime(std::string_view code) {
  bool escaped = false, quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (escaped) {
      escaped = false;
      continue;
    }
    if (c == '\\') {
      escaped = true;
      continue;
    }
    if (quoted) {
      if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') {
      quoted = true;
      continue;
    }
    if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      // An opening bracket without its partner makes the code count as numeric, whatever follows
      // it.
      if (close == std::string_view::npos) return false;
      if (isElapsedTimeBracket(code.substr(i + 1, close - i - 1))) return true;
      // Leaves i on the closing bracket, and the loop steps past it. Without the jump, the d in
      // [Red] would make a number format look like a date.
      i = close;  // colour, condition or locale
      continue;
    }
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 'y': case 'm': case 'd': case 'h': case 's': return true;
      case ';': return false;
      default: break;
    }
  }
  return false;
}

// Gives an integer when only zeros follow the decimal point or there is no point, and a double
// otherwise. So 12.00 is cut to 12 and read as an integer, 12.50 stops at the 5 and becomes a
// double, and 1E5 is a double because of its exponent. An integer part that parseInt64 refuses
// throws; it does not fall back to a double.
CellValue readNumeric(std::string_view s) {
  auto fail = [&]() -> CellValue { throwInvalidFormat("Invalid number: \"" + std::string(s) + "\""); };
  // One pass: find_first_of searches its set once per character.
  const bool exponent = std::any_of(s.begin(), s.end(), [](char c) { return c == 'e' || c == 'E'; });
  const std::size_t point = s.find('.');
  std::string_view integral = s;
  if (exponent || point != std::string_view::npos) {
    const std::size_t from = point == std::string_view::npos ? 0 : point + 1;
    for (std::size_t i = from; i < s.size(); ++i) {
      if (s[i] != '0') {
        auto d = detail::parseDouble(s);
        if (!d) return fail();
        return DoubleCellValue{*d};
      }
    }
    integral = s.substr(0, point);
  }
  auto i = detail::parseInt64(integral);
  if (!i) return fail();
  return IntCellValue{*i};
}

// Numbers below 1, negative ones included, become a time of day; larger ones count days from the
// epoch. Under the 1900 system 45292 is 2024-01-01, since 45292 - 25569 = 19723 days after
// 1970-01-01.
CellValue readDateTime(std::string_view s, DateSystem dates) {
  if (s == "0") return TimeCellValue{0, 0, 0, 0, 0};
  auto n = detail::parseDouble(s);
  if (!n || !std::isfinite(*n)) throwInvalidFormat("Invalid number: \"" + std::string(s) + "\"");
  if (*n < 1) {
    // A fraction so far below zero that its milliseconds overflow has no time of day.
    if (!std::isfinite(*n * static_cast<double>(kMsPerDay))) throwInvalidFormat("Date out of range: \"" + std::string(s) + "\"");
    return TimeCellValue::fromFractionOfDay(*n);
  }
  const std::int64_t epochMs = (dates == DateSystem::Date1904 ? kEpoch1904Days : kEpoch1900Days) * kMsPerDay;
  const double offset = std::round(*n * static_cast<double>(kMsPerDay));
  // Compared as doubles before the cast, because converting a double that does not fit in 64 bits
  // is undefined. The number is at least 1 here, so only the upper end can be passed.
  if (offset > static_cast<double>(kMaxMs - epochMs)) throwInvalidFormat("Date out of range: \"" + std::string(s) + "\"");
  const UtcTime moment{std::chrono::milliseconds(epochMs + static_cast<std::int64_t>(offset))};
  // Judged by the text, not the value: 45292 and 45292.0 give a date, 45292.5 gives a date-time at
  // noon.
  const bool hasTime = s.find('.') != std::string_view::npos && !s.ends_with(".0");
  if (hasTime) return DateTimeCellValue::fromDateTime(moment);
  return DateCellValue::fromDateTime(moment);
}

NumFormatMaintainer::NumFormatMaintainer() : formats_(builtIn()) {
  // emplace keeps the first id met for equal formats, and the map runs in rising id order. Ids 27,
  // 36, 50, 52 and 57 share one kind and code, so idOf answers 27 for them.
  for (const auto& [id, format] : formats_) ids_.emplace(format, id);
}

const std::map<int, NumFormat>& NumFormatMaintainer::builtIn() {
  static const std::map<int, NumFormat> table = buildBuiltIn();
  return table;
}

void NumFormatMaintainer::add(int numFmtId, const NumFormat& format) {
  // This check comes first, so a built-in id such as 14 is reported as taken, while a free low id
  // such as 5 gets the message about the minimum.
  if (formats_.count(numFmtId)) throwInvalidArgument("numFmtId " + std::to_string(numFmtId) + " already exists");
  if (numFmtId < kFirstCustomId)
    throwInvalidArgument("invalid numFmtId " + std::to_string(numFmtId) + ", custom numFmtId must be " +
                         std::to_string(kFirstCustomId) + " or greater");
  define(numFmtId, format);
}

void NumFormatMaintainer::define(int numFmtId, const NumFormat& format) {
  if (numFmtId < 0) throwInvalidArgument("invalid numFmtId " + std::to_string(numFmtId));
  formats_.insert_or_assign(numFmtId, format);
  // Unlike the constructor, this lets the newest id win when an equal format is already known.
  ids_.insert_or_assign(format, numFmtId);
  // Keeps the next id above the highest one defined: after 200 it is 201, and a later 170 leaves
  // it there. The largest int is left out because adding 1 to it would overflow.
  if (numFmtId >= nextCustomId_ && numFmtId < std::numeric_limits<int>::max()) nextCustomId_ = numFmtId + 1;
}

// The pointer leads into a std::map node, so it stays valid while other formats are added;
// defining the same id again changes what it points to. The parser stores such pointers for its
// cell formats.
const NumFormat* NumFormatMaintainer::getByNumFmtId(int numFmtId) const {
  auto it = formats_.find(numFmtId);
  return it == formats_.end() ? nullptr : &it->second;
}

std::optional<int> NumFormatMaintainer::idOf(const NumFormat& format) const {
  auto it = ids_.find(format);
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

}  // namespace excel
