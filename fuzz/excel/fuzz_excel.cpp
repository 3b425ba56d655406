// Any bytes: decodeBytes either returns a workbook or throws ExcelError; nothing else escapes.
// Reading the first sheet row by row gives the same cells, counts and failure as decoding it whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "excel/excel.h"

namespace {

using Cell = std::tuple<int, int, std::string, std::size_t>;  // row, column, text, style
// The \x01 marker keeps a cell without a value apart from one whose text is empty.
Cell cellOf(const excel::Data& d) {
  return {d.rowIndex(), d.columnIndex(), d.value() ? d.value()->toString() : std::string("\x01none"), d.cellStyle().hash()};
}

// What one way of decoding gave. failure holds the error's kind and message and stays unset on
// success; the fuzz entry point fills one Reading per way and compares them.
struct Reading {
  std::vector<Cell> cells;
  excel::SheetSize size;
  std::optional<std::string> failure;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Reading whole;
  try {
    const excel::Excel workbook = excel::Excel::decodeBytes(bytes);
    const excel::Excel::Tables tables = workbook.tables();
    const excel::Sheet& first = *tables.front().second;
    whole.size = {first.maxRows(), first.maxColumns()};
    for (const excel::Data& cell : first.cells()) whole.cells.push_back(cellOf(cell));
    for (const auto& [name, sheet] : tables) {
      for (const excel::Data& cell : sheet->cells())
        if (cell.value()) (void)cell.value()->toString();
      // A rows() error is caught here so that it does not become whole.failure, which has to match
      // what the row-by-row read reports.
      try {
        (void)sheet->rows();
      } catch (const excel::ExcelError&) {
      }
    }
  } catch (const excel::ExcelError& e) {
    whole.failure = std::to_string(int(e.kind())) + e.what();
  }

  Reading visited;
  try {
    // Starting at -1 lets row 0 pass. Gaps are allowed: rows 0 then 3 are fine, while a second row
    // 3 aborts.
    int lastRow = -1;
    visited.size = excel::Excel::visitFirstSheet(bytes, [&](std::span<const excel::Data> row) {
      if (row.empty() || row.front().rowIndex() <= lastRow) std::abort();  // rows rising, none empty
      lastRow = row.front().rowIndex();
      for (const excel::Data& cell : row) {
        if (cell.rowIndex() != lastRow) std::abort();
        visited.cells.push_back(cellOf(cell));
      }
    });
  } catch (const excel::ExcelError& e) {
    visited.failure = std::to_string(int(e.kind())) + e.what();
  }
  if (whole.failure != visited.failure) std::abort();
  // Cells and sizes are compared only when both ways succeeded: a visit that fails late may
  // already have delivered rows.
  if (!whole.failure && (whole.cells != visited.cells || !(whole.size == visited.size))) std::abort();
  return 0;
}
