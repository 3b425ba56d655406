#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace excel {

// What went wrong, so that a caller may tell the kinds apart; every message is English.
enum class ErrorKind {
  UnsupportedFormat,  // not an XLSX package at all
  DamagedFile,        // an XLSX package whose content is missing, malformed or beyond the limits
  InvalidArgument,    // a value outside what the model allows (ids, indexes, flags)
  InvalidFormat,      // a stored text that does not read as what it must be (numbers, references)
};

class ExcelError : public std::runtime_error {
 public:
  ExcelError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const noexcept { return kind_; }

 private:
  ErrorKind kind_;
};

inline constexpr const char* kUnsupportedMessage = "Excel format unsupported. Only .xlsx files are supported";

// "\nDamaged Excel file: TEXT\n"
std::string damagedMessage(std::string_view text);

[[noreturn]] void throwUnsupported();
[[noreturn]] void throwDamaged(std::string_view text);
[[noreturn]] void throwInvalidArgument(const std::string& message);
[[noreturn]] void throwInvalidFormat(const std::string& message);

}  // namespace excel
