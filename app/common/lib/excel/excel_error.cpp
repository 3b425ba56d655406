#include "excel/excel_error.h"

namespace excel {

std::string damagedMessage(std::string_view text) {
  std::string m = "\nDamaged Excel file: ";
  m += text;
  m += '\n';
  return m;
}

void throwUnsupported() { throw ExcelError(ErrorKind::UnsupportedFormat, kUnsupportedMessage); }
void throwDamaged(std::string_view text) { throw ExcelError(ErrorKind::DamagedFile, damagedMessage(text)); }
void throwInvalidArgument(const std::string& message) { throw ExcelError(ErrorKind::InvalidArgument, message); }
void throwInvalidFormat(const std::string& message) { throw ExcelError(ErrorKind::InvalidFormat, message); }

}  // namespace excel
