#include "excel/cell_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "excel/cell_style.h"

namespace excel {

namespace {

using std::chrono::microseconds;

// Howard Hinnant's civil-date algorithms, valid far beyond the years a workbook can hold.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

constexpr std::int64_t kUsPerDay = 86'400'000'000LL;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// v in at least `width` digits, as "%0*lld" writes it.
void pad(std::string& out, long long v, int width) {
  char buf[24];
  if (v < 0) {
    std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    out += buf;
    return;
  }
  // Every cell's text form passes here, so without the cost of formatted printing.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  const auto digits = static_cast<int>(end - buf);
  if (digits < width) out.append(static_cast<std::size_t>(width - digits), '0');
  out.append(buf, end);
}

void appendYear(std::string& out, int year) {
  if (year >= -9999 && year <= 9999) {
    if (year < 0) out += '-';
    pad(out, std::llabs(year), 4);
  } else {
    out += year < 0 ? '-' : '+';
    pad(out, std::llabs(year), 6);
  }
}

void hashCombine(std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

// Splits microseconds into a day (0 <= us < one day) into the clock fields of `T`.
template <typename T>
void setTimeOfDay(T& t, std::int64_t us) {
  t.hour = static_cast<int>(us / 3'600'000'000LL);
  us %= 3'600'000'000LL;
  t.minute = static_cast<int>(us / 60'000'000LL);
  us %= 60'000'000LL;
  t.second = static_cast<int>(us / 1'000'000LL);
  us %= 1'000'000LL;
  t.millisecond = static_cast<int>(us / 1000);
  t.microsecond = static_cast<int>(us % 1000);
}

}  // namespace

std::string doubleToString(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == 0) return "0.0";
  // Shortest round-trip digits and the decimal exponent, from the scientific form "d.ddde±x".
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  std::string out;
  if (sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // position of the decimal point after the first n digits
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<std::size_t>(n));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += n - 1 < 0 ? '-' : '+';
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

std::string isoDateTimeString(int year, int month, int day, int hour, int minute, int second, int millisecond,
                              int microsecond) {
  std::string out;
  out.reserve(32);
  appendYear(out, year);
  out += '-';
  pad(out, month, 2);
  out += '-';
  pad(out, day, 2);
  out += 'T';
  pad(out, hour, 2);
  out += ':';
  pad(out, minute, 2);
  out += ':';
  pad(out, second, 2);
  out += '.';
  pad(out, millisecond, 3);
  if (microsecond != 0) pad(out, microsecond, 3);
  out += 'Z';
  return out;
}

DateCellValue DateCellValue::fromDateTime(UtcTime t) {
  const std::int64_t us = t.time_since_epoch().count();
  DateCellValue d{};
  civilFromDays(floorDiv(us, kUsPerDay), d.year, d.month, d.day);
  return d;
}

UtcTime DateCellValue::asDateTimeUtc() const {
  return UtcTime(microseconds(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kUsPerDay));
}

DateTimeCellValue DateTimeCellValue::fromDateTime(UtcTime t) {
  const std::int64_t us = t.time_since_epoch().count();
  const std::int64_t days = floorDiv(us, kUsPerDay);
  DateTimeCellValue d{};
  civilFromDays(days, d.year, d.month, d.day);
  setTimeOfDay(d, us - days * kUsPerDay);
  return d;
}

UtcTime DateTimeCellValue::asDateTimeUtc() const {
  const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return UtcTime(microseconds(days * kUsPerDay + hour * 3'600'000'000LL + minute * 60'000'000LL +
                              second * 1'000'000LL + millisecond * 1000LL + microsecond));
}

TimeCellValue TimeCellValue::fromFractionOfDay(double fraction) {
  const double ms = std::round(fraction * 86'400'000.0);
  // Only the time of day counts, so reduce before converting to keep any fraction in range.
  const double dayMs = std::fmod(ms, 86'400'000.0);
  return fromDuration(std::chrono::milliseconds(static_cast<std::int64_t>(dayMs)));
}

TimeCellValue TimeCellValue::fromDuration(microseconds d) {
  std::int64_t rest = d.count() % kUsPerDay;
  if (rest < 0) rest += kUsPerDay;
  TimeCellValue t{};
  setTimeOfDay(t, rest);
  return t;
}

std::string CellValue::toString() const {
  struct Visitor {
    std::string operator()(const TextCellValue& v) const { return v.value().toString(); }
    std::string operator()(const IntCellValue& v) const { return std::to_string(v.value); }
    std::string operator()(const DoubleCellValue& v) const { return doubleToString(v.value); }
    std::string operator()(const BoolCellValue& v) const { return v.value ? "true" : "false"; }
    std::string operator()(const DateCellValue& v) const { return isoDateTimeString(v.year, v.month, v.day, 0, 0, 0, 0, 0); }
    std::string operator()(const DateTimeCellValue& v) const {
      return isoDateTimeString(v.year, v.month, v.day, v.hour, v.minute, v.second, v.millisecond, v.microsecond);
    }
    std::string operator()(const TimeCellValue& v) const {
      std::string out;
      pad(out, v.hour, 2);
      out += ':';
      pad(out, v.minute, 2);
      out += ':';
      pad(out, v.second, 2);
      return out;
    }
    std::string operator()(const FormulaCellValue& v) const { return v.formula; }
  };
  return std::visit(Visitor{}, v_);
}

std::size_t CellValue::hash() const {
  std::size_t h = v_.index();
  struct Visitor {
    std::size_t& h;
    void operator()(const TextCellValue& v) const { hashCombine(h, v.value().hash()); }
    void operator()(const IntCellValue& v) const { hashCombine(h, std::hash<std::int64_t>()(v.value)); }
    void operator()(const DoubleCellValue& v) const { hashCombine(h, std::hash<double>()(v.value == 0 ? 0.0 : v.value)); }
    void operator()(const BoolCellValue& v) const { hashCombine(h, v.value); }
    void operator()(const DateCellValue& v) const {
      for (int f : {v.year, v.month, v.day}) hashCombine(h, static_cast<std::size_t>(f));
    }
    void operator()(const DateTimeCellValue& v) const {
      for (int f : {v.year, v.month, v.day, v.hour, v.minute, v.second, v.millisecond, v.microsecond})
        hashCombine(h, static_cast<std::size_t>(f));
    }
    void operator()(const TimeCellValue& v) const {
      for (int f : {v.hour, v.minute, v.second, v.millisecond, v.microsecond}) hashCombine(h, static_cast<std::size_t>(f));
    }
    void operator()(const FormulaCellValue& v) const { hashCombine(h, std::hash<std::string>()(v.formula)); }
  };
  std::visit(Visitor{h}, v_);
  return h;
}

const char* kindName(CellValueKind kind) {
  switch (kind) {
    case CellValueKind::Text: return "text";
    case CellValueKind::Int: return "int";
    case CellValueKind::Double: return "double";
    case CellValueKind::Bool: return "bool";
    case CellValueKind::Date: return "date";
    case CellValueKind::DateTime: return "datetime";
    case CellValueKind::Time: return "time";
    case CellValueKind::Formula: return "formula";
  }
  return "";
}

bool Data::operator==(const Data& o) const {
  return value_ == o.value_ && columnIndex_ == o.columnIndex_ && rowIndex_ == o.rowIndex_ &&
         *cellStyle_ == *o.cellStyle_ && *sheetName_ == *o.sheetName_;
}

}  // namespace excel
