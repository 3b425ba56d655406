/*
 * Judges cells against merged ranges by sweeping down the rows, with a count per column of the
 * ranges active at the current row. The constructor clamps and sorts the ranges; removes() takes
 * each in at its first row and out after its last, so rows must be asked in rising order.
 */
#include "excel/merged_cells.h"

#include <algorithm>
#include <unordered_set>

namespace excel::detail {

namespace {

// Keys stay distinct only while the column is below 2^20, because the row starts at bit 20.
std::uint64_t positionKey(std::int64_t row, std::int64_t column) {
  return (static_cast<std::uint64_t>(row) << 20) | static_cast<std::uint64_t>(column);
}

}  // namespace

// A prefix sum over a Fenwick tree of differences. Adding columns 1 to 3 puts +1 at 1 and -1 at 4,
// so column 2 reads 1 and column 4 reads 0.
int MergedCellSweep::ColumnCoverage::at(int column) const {
  int sum = 0;
  for (int i = column + 1; i > 0; i -= i & -i) sum += tree_[static_cast<std::size_t>(i)];
  return sum;
}

void MergedCellSweep::ColumnCoverage::bump(int column, int delta) {
  for (int i = column + 1; i < static_cast<int>(tree_.size()); i += i & -i) tree_[static_cast<std::size_t>(i)] += delta;
}

MergedCellSweep::MergedCellSweep(const std::vector<Span>& spans) : coverage_(0) {
  std::unordered_set<Span, SpanHash> seen;
  for (const Span& span : spans) {
    if (!seen.insert(span).second) continue;
    const std::int64_t r0 = std::max<std::int64_t>(span.rowSpanStart, 0), r1 = std::min<std::int64_t>(span.rowSpanEnd, kMaxRows - 1);
    const std::int64_t c0 = std::max<std::int64_t>(span.columnSpanStart, 0), c1 = std::min<std::int64_t>(span.columnSpanEnd, kMaxColumns - 1);
    if (r0 > r1 || c0 > c1) continue;
    ranges_.push_back({static_cast<int>(r0), static_cast<int>(r1), static_cast<int>(c0), static_cast<int>(c1)});
    // Taken from the unclamped corner: a range from row -1 starts outside the sheet, so its
    // visible cells are all removed.
    if (span.rowSpanStart >= 0 && span.columnSpanStart >= 0) ++startsAt_[positionKey(span.rowSpanStart, span.columnSpanStart)];
  }
  std::sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) { return a.firstRow < b.firstRow; });
  if (!ranges_.empty()) coverage_ = ColumnCoverage(kMaxColumns);
}

bool MergedCellSweep::removes(int row, int column) {
  while (next_ < ranges_.size() && ranges_[next_].firstRow <= row) {
    coverage_.add(ranges_[next_].firstColumn, ranges_[next_].lastColumn, 1);
    ending_.emplace(ranges_[next_].lastRow, next_);
    ++next_;
  }
  while (!ending_.empty() && ending_.top().first < row) {
    const Range& r = ranges_[ending_.top().second];
    coverage_.add(r.firstColumn, r.lastColumn, -1);
    ending_.pop();
  }
  const int covering = coverage_.at(column);
  if (covering == 0) return false;
  // A cell stays only when every range that covers it starts at it.
  auto s = startsAt_.find(positionKey(row, column));
  // Two different ranges starting here give 2 and 2, and the cell stays; a third covering it from
  // elsewhere makes 3, and it goes.
  return s == startsAt_.end() || s->second != covering;
}

}  // namespace excel::detail
