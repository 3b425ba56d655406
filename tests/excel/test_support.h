/*
 * Turns workbooks and failed decodes into plain values that a test can compare in one step. Bytes
 * are read from disk, decoded by the test, and reduced to cell tuples or sheet names, or to the
 * error thrown.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "excel/excel.h"

namespace excel_test {

using CellLine = std::tuple<int, int, std::string, std::string>;  // row, column, kind, text

inline std::vector<CellLine> valuedCells(const excel::Sheet& sheet) {
  // Cells without a value are left out, so styled empty cells do not show in the result.
  std::vector<CellLine> out;
  for (const excel::Data& d : sheet.cells())
    if (d.value()) out.emplace_back(d.rowIndex(), d.columnIndex(), excel::kindName(d.value()->kind()), d.value()->toString());
  return out;
}

inline std::vector<std::string> sheetNames(const excel::Excel& workbook) {
  std::vector<std::string> names;
  for (const auto& [name, sheet] : workbook.tables()) names.push_back(name);
  return names;
}

inline std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty string and no error.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The path is relative, so the tests must run from the directory that holds data.
inline std::string fixture(const std::string& name) { return readFile("data/" + name); }

// The error a decode throws, or nothing when it succeeds.
inline std::optional<excel::ExcelError> decodeError(const std::string& bytes) {
  try {
    excel::Excel::decodeBytes(bytes);
  } catch (const excel::ExcelError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace excel_test
