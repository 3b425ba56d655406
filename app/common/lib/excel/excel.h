#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "excel/cell_style.h"
#include "excel/cell_value.h"
#include "excel/excel_error.h"
#include "excel/num_format.h"
#include "excel/shared_strings.h"
#include "excel/sheet.h"
#include "excel/zip_package.h"

namespace excel {

namespace detail {
class Parser;
}

// Hard limits on what a workbook may hold; beyond them the read fails as damaged.
inline constexpr std::size_t kMaxMergedRanges = 100'000;
inline constexpr std::size_t kMaxCells = 5'000'000;
inline constexpr std::size_t kMaxSharedStrings = 5'000'000;
// A file larger than this is refused unread; callers can check a file's size before loading it.
inline constexpr std::uint64_t kMaxFileBytes = detail::kMaxFileBytes;

// A sheet's maxRows and maxColumns.
struct SheetSize {
  int maxRows = 0;
  int maxColumns = 0;
  bool operator==(const SheetSize&) const = default;
};

// A decoded workbook: its sheets in the order of the workbook's sheet list.
class Excel {
 public:
  using Tables = std::vector<std::pair<std::string, std::shared_ptr<Sheet>>>;
  using RowVisit = std::function<void(std::span<const Data> cells)>;

  // Decodes the whole workbook at once; throws ExcelError and returns nothing on any failure.
  static Excel decodeBytes(std::string_view bytes);

  // For a caller that needs the first sheet's cells once, in order: reads the bytes as
  // decodeBytes does and fails where it or tables() would, but hands the cells() of the first
  // sheet to visit a row at a time (every row that holds a cell, rising; its cells by column)
  // instead of keeping them, and returns that sheet's counts. A cell lives only during its call.
  // The rows are held together only when the sheet part does not write them in order. After a
  // failure, the rows visited so far are to be dropped.
  static SheetSize visitFirstSheet(std::string_view bytes, const RowVisit& visit);

  // Every sheet by name, first sheet first; the sheets are shared with the workbook. Throws the
  // damaged-file error "Corrupted Excel file." when there is none.
  Tables tables() const;
  // The sheet of that name, created empty (and appended) when there is none.
  Sheet& operator[](const std::string& name);

  DateSystem dateSystem() const { return dates_; }
  const NumFormatMaintainer& numFormats() const { return formats_; }
  const SharedStrings& sharedStrings() const { return sharedStrings_; }

 private:
  friend class detail::Parser;
  Excel();

  std::shared_ptr<StyleStore> styles_;
  std::vector<std::shared_ptr<Sheet>> sheets_;
  std::unordered_map<std::string, std::size_t> byName_;
  NumFormatMaintainer formats_;
  SharedStrings sharedStrings_;
  DateSystem dates_ = DateSystem::Date1900;
};

}  // namespace excel
