#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "excel/cell_style.h"
#include "excel/cell_value.h"

namespace excel {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
// Sheet::rows refuses a grid of more entries than this.
inline constexpr std::int64_t kMaxGridCells = 20'000'000;

// The column number of column letters: "A" 1, "Z" 26, "AA" 27, "XFD" 16384, "" 0. Saturates far
// above the last column instead of overflowing.
std::int64_t lettersToNumeric(std::string_view letters);

struct CellCoords {
  std::int64_t rowIndex;
  std::int64_t columnIndex;
};
// Row and column index of a reference ("B3" gives 2, 1); throws when the row part is not an integer.
CellCoords cellCoordsFromCellId(std::string_view reference);

struct CellIndex {
  int rowIndex = 0;
  int columnIndex = 0;
  static CellIndex indexByString(std::string_view reference);
  static CellIndex indexByColumnRow(int columnIndex, int rowIndex) { return {rowIndex, columnIndex}; }
  bool operator==(const CellIndex&) const = default;
};

// A merged range as index rectangle, corners as written (not reordered), inclusive.
struct Span {
  std::int64_t rowSpanStart, columnSpanStart, rowSpanEnd, columnSpanEnd;
  bool operator==(const Span&) const = default;
  bool contains(std::int64_t row, std::int64_t column) const {
    return rowSpanStart <= row && row <= rowSpanEnd && columnSpanStart <= column && column <= columnSpanEnd;
  }
};
struct SpanHash {
  std::size_t operator()(const Span& s) const;
};

// An insertion-ordered set of texts.
class FastList {
 public:
  void add(const std::string& text);
  bool contains(const std::string& text) const { return index_.count(text) != 0; }
  const std::vector<std::string>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<std::string> items_;
  std::unordered_set<std::string> index_;
};

// Owns the styles that cells point to; shared by a workbook and its sheets, so a sheet stays valid
// after its workbook is gone. Addresses are stable.
class StyleStore {
 public:
  const CellStyle* add(CellStyle style);
  // One stored copy per distinct style.
  const CellStyle* intern(const CellStyle& style);
  // The style with its number format replaced by the given one, made once per pair.
  const CellStyle* withFormat(const CellStyle* style, const NumFormat& format);

 private:
  std::deque<CellStyle> styles_;
  std::map<std::pair<const CellStyle*, int>, const CellStyle*> repaired_;
  std::unordered_multimap<std::size_t, const CellStyle*> interned_;
};

class Sheet {
 public:
  explicit Sheet(std::string name, std::shared_ptr<StyleStore> styles = std::make_shared<StyleStore>());

  const std::string& name() const { return *name_; }
  int maxRows() const { return maxRows_; }
  int maxColumns() const { return maxColumns_; }

  // The dense grid of maxRows rows of maxColumns entries, none where no cell is; throws the
  // damaged-file error when that grid would exceed kMaxGridCells.
  std::vector<std::vector<const Data*>> rows() const;
  // The cells present, in row and then column order; costs nothing for empty space.
  const std::vector<Data>& cells() const;
  const Data* cell(int rowIndex, int columnIndex) const;

  const std::map<int, double>& columnWidths() const { return columnWidths_; }
  const std::map<int, double>& rowHeights() const { return rowHeights_; }
  const FastList& mergedCells() const { return mergedCells_; }
  const std::vector<Span>& spans() const { return spans_; }

  // --- Writing, used by the package parser.
  // Stores a value with a style at a position; a position inside a merged range moves to its
  // top-left cell, and a style whose number format does not accept the value gets the default
  // format of the value's kind. Negative indexes are ignored.
  void updateCell(CellIndex index, std::optional<CellValue> value, const CellStyle& style);
  // The same with a style that lives in this sheet's style store.
  void updateCell(CellIndex index, std::optional<CellValue> value, const CellStyle* style);
  void removeCell(int rowIndex, int columnIndex);
  // Records merged ranges: each new one keeps only its top-left cell. Counts stay as they are.
  void mergeRanges(const std::vector<std::pair<std::string, Span>>& ranges);
  void countRowsAndColumns();
  void reserveCells(std::size_t n) { cells_.reserve(cells_.size() + n); }
  void clearCells();
  void setColumnWidth(int columnIndex, double width) { columnWidths_[columnIndex] = width; }
  void setRowHeight(int rowIndex, double height) { rowHeights_[rowIndex] = height; }
  StyleStore& styleStore() { return *styles_; }

  static void checkMaxRow(std::int64_t rowIndex);
  static void checkMaxColumn(std::int64_t columnIndex);

 private:
  void putData(int row, int column, std::optional<CellValue> value, const CellStyle* style);
  void sortIfNeeded() const;

  std::shared_ptr<const std::string> name_;
  std::shared_ptr<StyleStore> styles_;
  int maxRows_ = 0;
  int maxColumns_ = 0;
  std::map<int, double> columnWidths_;
  std::map<int, double> rowHeights_;
  FastList mergedCells_;
  std::vector<Span> spans_;
  std::unordered_set<Span, SpanHash> spanSet_;
  // Kept in row and column order; cells written out of order are sorted on the next read.
  mutable std::vector<Data> cells_;
  mutable bool sorted_ = true;
};

}  // namespace excel
