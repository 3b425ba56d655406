// Any bytes: decodeBytes either returns a workbook or throws ExcelError; nothing else escapes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "excel/excel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const excel::Excel workbook =
        excel::Excel::decodeBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [name, sheet] : workbook.tables()) {
      for (const excel::Data& cell : sheet->cells())
        if (cell.value()) (void)cell.value()->toString();
      try {
        (void)sheet->rows();
      } catch (const excel::ExcelError&) {
      }
    }
  } catch (const excel::ExcelError&) {
  }
  return 0;
}
