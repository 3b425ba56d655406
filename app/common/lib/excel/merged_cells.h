#pragma once

#include <cstddef>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "excel/sheet.h"

namespace excel::detail {

// Which cells a set of newly merged ranges removes: every cell one of them covers without starting
// at it. Asked cell by cell in row and then column order, so that a sheet's cells can be judged
// as a whole or a row at a time. Ranges are clamped to the sheet; one with corners in the wrong
// order covers nothing; a range given twice counts once.
class MergedCellSweep {
 public:
  explicit MergedCellSweep(const std::vector<Span>& spans);

  // No range covers any cell.
  bool empty() const { return ranges_.empty(); }
  bool removes(int row, int column);

 private:
  struct Range {
    int firstRow, lastRow, firstColumn, lastColumn;
  };
  // Range add, point query over the columns.
  class ColumnCoverage {
   public:
    explicit ColumnCoverage(int size) : tree_(static_cast<std::size_t>(size) + 2, 0) {}
    void add(int first, int last, int delta) {
      bump(first, delta);
      bump(last + 1, -delta);
    }
    int at(int column) const;

   private:
    void bump(int column, int delta);
    std::vector<int> tree_;
  };
  using Ending = std::pair<int, std::size_t>;

  std::vector<Range> ranges_;  // by first row
  std::unordered_map<std::uint64_t, int> startsAt_;
  ColumnCoverage coverage_;
  std::priority_queue<Ending, std::vector<Ending>, std::greater<>> ending_;
  std::size_t next_ = 0;
};

}  // namespace excel::detail
