/*
 * Keeps a sheet's cells in one vector ordered by row and column, and turns cell references into
 * indexes. Writes pass through putData, which appends cheaply when they arrive in order and
 * otherwise clears sorted_; readers then call sortIfNeeded, which restores the order and drops
 * overwritten cells. Cells hold pointers into the style store, which therefore must not move its
 * styles. Merged ranges act twice: they remove covered cells when recorded, and they redirect
 * later writes to the top-left cell.
 */
#include "excel/sheet.h"

#include <algorithm>

#include "excel/excel_error.h"
#include "excel/merged_cells.h"
#include "excel/text_parse.h"

namespace excel {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Far above the last column, yet small enough that a weight below it times 26, and times 26 again,
// still fits in 64 bits.
constexpr std::int64_t kSaturated = std::int64_t{1} << 40;

// The one ordering shared by the sort, the binary searches and the append test; they must agree,
// or lookups miss cells.
bool before(const Data& a, int row, int column) {
  return a.rowIndex() < row || (a.rowIndex() == row && a.columnIndex() < column);
}

}  // namespace

// Works from the last letter with weights 1, 26, 676 and so on, where A is 1 and there is no zero
// digit. "AB" gives 2 * 1 + 1 * 26 = 28. A character that is not a letter counts as 1.
std::int64_t lettersToNumeric(std::string_view letters) {
  std::int64_t sum = 0, weight = 1;
  for (std::size_t i = letters.size(); i-- > 0;) {
    const char c = letters[i];
    int value = 1;
    if (c >= 'A' && c <= 'Z') value = c - 'A' + 1;
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 1;
    sum += weight * value;
    if (sum >= kSaturated) return kSaturated;
    weight = weight >= kSaturated ? kSaturated : weight * 26;
  }
  return sum;
}

// Collects the letters, then cuts that many characters off the front and parses the remainder as
// the row. "B3" leaves "3" and gives row 2, column 1. With letters after digits, as in "3B", the
// remainder is "B" and the call throws. A reference without letters gets column -1.
CellCoords cellCoordsFromCellId(std::string_view reference) {
  std::string letters;
  for (char c : reference)
    if (isAsciiLetter(c)) letters += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  const std::string_view rest = letters.size() <= reference.size() ? reference.substr(letters.size()) : std::string_view();
  const auto row = detail::parseInt64(rest);
  if (!row) throwInvalidFormat("Invalid cell reference: \"" + std::string(reference) + "\"");
  // The lowest number has no index below it; such a row is out of range either way.
  return {*row == std::numeric_limits<std::int64_t>::min() ? *row : *row - 1, lettersToNumeric(letters) - 1};
}

CellIndex CellIndex::indexByString(std::string_view reference) {
  const CellCoords c = cellCoordsFromCellId(reference);
  // Clamps instead of narrowing, so a huge row such as 5000000000 becomes the largest int and
  // still fails checkMaxRow, rather than wrapping to a valid index.
  auto clampInt = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  return {clampInt(c.rowIndex), clampInt(c.columnIndex)};
}

void FastList::add(const std::string& text) {
  // The set decides whether the text is new; a repeat leaves the first position unchanged.
  if (index_.insert(text).second) items_.push_back(text);
}

const CellStyle* StyleStore::add(CellStyle style) {
  // Appending to a deque leaves references to existing elements valid, which the pointers handed
  // out rely on. Equal styles are not shared here; intern does that.
  styles_.push_back(std::move(style));
  return &styles_.back();
}

const CellStyle* StyleStore::intern(const CellStyle& style) {
  const std::size_t h = style.hash();
  auto [first, last] = interned_.equal_range(h);
  // Different styles may have the same hash, so equality decides.
  for (auto it = first; it != last; ++it)
    if (*it->second == style) return it->second;
  const CellStyle* stored = add(style);
  interned_.emplace(h, stored);
  return stored;
}

const CellStyle* StyleStore::withFormat(const CellStyle* style, const NumFormat& format) {
  // The key holds the style's address and the format's id, so two formats with the same id count
  // as one, and equal styles at different addresses get separate copies.
  const auto key = std::make_pair(style, format.numFmtId());
  if (auto it = repaired_.find(key); it != repaired_.end()) return it->second;
  const CellStyle* copy = add(style->copyWith({.numberFormat = format}));
  repaired_.emplace(key, copy);
  return copy;
}

std::size_t SpanHash::operator()(const Span& s) const {
  // Unsigned, so that far-away corners wrap instead of overflowing.
  const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
  return std::hash<std::uint64_t>()(u(s.rowSpanStart) * 1000003 + u(s.columnSpanStart) * 10007 + u(s.rowSpanEnd) * 101 +
                                    u(s.columnSpanEnd));
}

Sheet::Sheet(std::string name, std::shared_ptr<StyleStore> styles)
    : name_(std::make_shared<const std::string>(std::move(name))), styles_(std::move(styles)) {}

// Accepts 0 to 1048575 and throws for the rest.
void Sheet::checkMaxRow(std::int64_t rowIndex) {
  if (rowIndex >= kMaxRows) throwInvalidArgument("Reached Max (1048576) rows value.");
  if (rowIndex < 0) throwInvalidArgument("Negative rowIndex found: " + std::to_string(rowIndex));
}

void Sheet::checkMaxColumn(std::int64_t columnIndex) {
  if (columnIndex >= kMaxColumns) throwInvalidArgument("Reached Max (16384) or (XFD) columns value.");
  if (columnIndex < 0) throwInvalidArgument("Negative columnIndex found: " + std::to_string(columnIndex));
}

void Sheet::updateCell(CellIndex index, std::optional<CellValue> value, const CellStyle& style) {
  updateCell(index, std::move(value), styles_->intern(style));
}

void Sheet::updateCell(CellIndex index, std::optional<CellValue> value, const CellStyle* style) {
  // Negative indexes return before the checks below, which would throw for them.
  if (index.columnIndex < 0 || index.rowIndex < 0) return;
  checkMaxColumn(index.columnIndex);
  checkMaxRow(index.rowIndex);
  int row = index.rowIndex, column = index.columnIndex;
  // The first recorded range that holds the position wins. With B2:C3 merged, a write to C3 lands
  // in B2.
  for (const Span& s : spans_) {
    if (s.contains(row, column)) {
      row = static_cast<int>(s.rowSpanStart);
      column = static_cast<int>(s.columnSpanStart);
      break;
    }
  }
  if (!style->numberFormat().accepts(value)) style = styles_->withFormat(style, NumFormat::defaultFor(value));
  putData(row, column, std::move(value), style);
}

// Expects a position that has already been checked. The counts only grow here; countRowsAndColumns
// can lower them.
void Sheet::putData(int row, int column, std::optional<CellValue> value, const CellStyle* style) {
  if (maxColumns_ <= column) maxColumns_ = column + 1;
  if (maxRows_ <= row) maxRows_ = row + 1;
  // Cells arriving in row and column order take this path, without a search.
  if (cells_.empty() || (sorted_ && before(cells_.back(), row, column))) {
    cells_.emplace_back(name_.get(), row, column, std::move(value), style);
    return;
  }
  if (sorted_) {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(row, column),
                               [](const Data& d, std::pair<int, int> p) { return before(d, p.first, p.second); });
    if (it != cells_.end() && it->rowIndex() == row && it->columnIndex() == column) {
      it->value_ = std::move(value);
      it->cellStyle_ = style;
      return;
    }
    // A new position before the end is appended rather than inserted, which avoids shifting the
    // tail on each such write. Until the next sort, duplicates may pile up and are resolved there.
    sorted_ = false;
  }
  cells_.emplace_back(name_.get(), row, column, std::move(value), style);
}

// Runs from const readers too, so a read after out-of-order writes can move cells; pointers from
// cell() or rows() do not outlive that.
void Sheet::sortIfNeeded() const {
  if (sorted_) return;
  // Stability keeps writes to the same position in the order they were made, so the last one is
  // the newest.
  std::stable_sort(cells_.begin(), cells_.end(), [](const Data& a, const Data& b) {
    return before(a, b.rowIndex(), b.columnIndex());
  });
  // A later write to a position replaces the earlier one.
  std::size_t w = 0;
  // w is the length of the compacted front part. For A1, A1, B1 the second A1 overwrites slot 0,
  // B1 moves to slot 1, and w ends at 2.
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (w > 0 && cells_[w - 1].rowIndex() == cells_[i].rowIndex() && cells_[w - 1].columnIndex() == cells_[i].columnIndex())
      cells_[w - 1] = std::move(cells_[i]);
    else if (w != i)
      cells_[w++] = std::move(cells_[i]);
    else
      ++w;
  }
  cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(w), cells_.end());
  sorted_ = true;
}

const std::vector<Data>& Sheet::cells() const {
  sortIfNeeded();
  return cells_;
}

const Data* Sheet::cell(int rowIndex, int columnIndex) const {
  sortIfNeeded();
  auto it = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(rowIndex, columnIndex),
                             [](const Data& d, std::pair<int, int> p) { return before(d, p.first, p.second); });
  if (it != cells_.end() && it->rowIndex() == rowIndex && it->columnIndex() == columnIndex) return &*it;
  return nullptr;
}

std::vector<std::vector<const Data*>> Sheet::rows() const {
  sortIfNeeded();
  std::vector<std::vector<const Data*>> grid;
  if (cells_.empty() || maxRows_ == 0 || maxColumns_ == 0) return grid;
  // Multiplied in 64 bits, since 1048576 * 16384 exceeds int, and checked before the grid is
  // allocated.
  if (static_cast<std::int64_t>(maxRows_) * maxColumns_ > kMaxGridCells) throwDamaged("sheet too large");
  grid.assign(static_cast<std::size_t>(maxRows_), std::vector<const Data*>(static_cast<std::size_t>(maxColumns_), nullptr));
  for (const Data& d : cells_)
    if (d.rowIndex() < maxRows_ && d.columnIndex() < maxColumns_)
      grid[static_cast<std::size_t>(d.rowIndex())][static_cast<std::size_t>(d.columnIndex())] = &d;
  return grid;
}

// An absent cell is no error. The row and column counts are left alone.
void Sheet::removeCell(int rowIndex, int columnIndex) {
  sortIfNeeded();
  auto it = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(rowIndex, columnIndex),
                             [](const Data& d, std::pair<int, int> p) { return before(d, p.first, p.second); });
  if (it != cells_.end() && it->rowIndex() == rowIndex && it->columnIndex() == columnIndex) cells_.erase(it);
}

void Sheet::mergeRanges(const std::vector<std::pair<std::string, Span>>& ranges) {
  std::vector<Span> added;
  for (const auto& [reference, span] : ranges) {
    mergedCells_.add(reference);
    // The same rectangle written in another way still has its text recorded, but is not swept
    // again.
    if (!spanSet_.insert(span).second) continue;
    spans_.push_back(span);
    added.push_back(span);
  }
  detail::MergedCellSweep sweep(added);
  if (sweep.empty()) return;
  // Sorting first offers the cells to the sweep in row and column order, and leaves one cell per
  // position.
  sortIfNeeded();
  auto keep = cells_.begin();
  for (auto it = cells_.begin(); it != cells_.end(); ++it) {
    if (sweep.removes(it->rowIndex(), it->columnIndex())) continue;
    // Survivors slide forward in order, so sorted_ stays true; the test avoids moving a cell onto
    // itself.
    if (keep != it) *keep = std::move(*it);
    ++keep;
  }
  cells_.erase(keep, cells_.end());
}

// Recomputes the counts from the cells present, since removing or merging cells does not lower
// them. A last row index of 4 gives 5; no cells gives 0.
void Sheet::countRowsAndColumns() {
  sortIfNeeded();
  maxRows_ = 0;
  maxColumns_ = 0;
  for (const Data& d : cells_) {
    maxRows_ = std::max(maxRows_, d.rowIndex() + 1);
    maxColumns_ = std::max(maxColumns_, d.columnIndex() + 1);
  }
}

void Sheet::clearCells() {
  cells_.clear();
  // An empty list counts as sorted, so the next write starts on the append path. Counts, sizes and
  // merged ranges remain.
  sorted_ = true;
}

}  // namespace excel
