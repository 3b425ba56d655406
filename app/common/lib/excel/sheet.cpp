#include "excel/sheet.h"

#include <algorithm>
#include <queue>

#include "excel/excel_error.h"
#include "excel/text_parse.h"

namespace excel {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr std::int64_t kSaturated = std::int64_t{1} << 40;

std::uint64_t positionKey(std::int64_t row, std::int64_t column) {
  return (static_cast<std::uint64_t>(row) << 20) | static_cast<std::uint64_t>(column);
}

bool before(const Data& a, int row, int column) {
  return a.rowIndex() < row || (a.rowIndex() == row && a.columnIndex() < column);
}

// Range add, point query over the columns.
class ColumnCoverage {
 public:
  explicit ColumnCoverage(int size) : tree_(static_cast<std::size_t>(size) + 2, 0) {}
  void add(int first, int last, int delta) {
    bump(first, delta);
    bump(last + 1, -delta);
  }
  int at(int column) const {
    int sum = 0;
    for (int i = column + 1; i > 0; i -= i & -i) sum += tree_[static_cast<std::size_t>(i)];
    return sum;
  }

 private:
  void bump(int column, int delta) {
    for (int i = column + 1; i < static_cast<int>(tree_.size()); i += i & -i) tree_[static_cast<std::size_t>(i)] += delta;
  }
  std::vector<int> tree_;
};

}  // namespace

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
  auto clampInt = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  return {clampInt(c.rowIndex), clampInt(c.columnIndex)};
}

void FastList::add(const std::string& text) {
  if (index_.insert(text).second) items_.push_back(text);
}

const CellStyle* StyleStore::add(CellStyle style) {
  styles_.push_back(std::move(style));
  return &styles_.back();
}

const CellStyle* StyleStore::intern(const CellStyle& style) {
  const std::size_t h = style.hash();
  auto [first, last] = interned_.equal_range(h);
  for (auto it = first; it != last; ++it)
    if (*it->second == style) return it->second;
  const CellStyle* stored = add(style);
  interned_.emplace(h, stored);
  return stored;
}

const CellStyle* StyleStore::withFormat(const CellStyle* style, const NumFormat& format) {
  const auto key = std::make_pair(style, format.numFmtId());
  if (auto it = repaired_.find(key); it != repaired_.end()) return it->second;
  const CellStyle* copy = add(style->copyWith({.numberFormat = format}));
  repaired_.emplace(key, copy);
  return copy;
}

std::size_t Sheet::SpanHash::operator()(const Span& s) const {
  // Unsigned, so that far-away corners wrap instead of overflowing.
  const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
  return std::hash<std::uint64_t>()(u(s.rowSpanStart) * 1000003 + u(s.columnSpanStart) * 10007 + u(s.rowSpanEnd) * 101 +
                                    u(s.columnSpanEnd));
}

Sheet::Sheet(std::string name, std::shared_ptr<StyleStore> styles)
    : name_(std::make_shared<const std::string>(std::move(name))), styles_(std::move(styles)) {}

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
  if (index.columnIndex < 0 || index.rowIndex < 0) return;
  checkMaxColumn(index.columnIndex);
  checkMaxRow(index.rowIndex);
  int row = index.rowIndex, column = index.columnIndex;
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

void Sheet::putData(int row, int column, std::optional<CellValue> value, const CellStyle* style) {
  if (maxColumns_ <= column) maxColumns_ = column + 1;
  if (maxRows_ <= row) maxRows_ = row + 1;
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
    sorted_ = false;
  }
  cells_.emplace_back(name_.get(), row, column, std::move(value), style);
}

void Sheet::sortIfNeeded() const {
  if (sorted_) return;
  std::stable_sort(cells_.begin(), cells_.end(), [](const Data& a, const Data& b) {
    return before(a, b.rowIndex(), b.columnIndex());
  });
  // A later write to a position replaces the earlier one.
  std::size_t w = 0;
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
  if (static_cast<std::int64_t>(maxRows_) * maxColumns_ > kMaxGridCells) throwDamaged("sheet too large");
  grid.assign(static_cast<std::size_t>(maxRows_), std::vector<const Data*>(static_cast<std::size_t>(maxColumns_), nullptr));
  for (const Data& d : cells_)
    if (d.rowIndex() < maxRows_ && d.columnIndex() < maxColumns_)
      grid[static_cast<std::size_t>(d.rowIndex())][static_cast<std::size_t>(d.columnIndex())] = &d;
  return grid;
}

void Sheet::removeCell(int rowIndex, int columnIndex) {
  sortIfNeeded();
  auto it = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(rowIndex, columnIndex),
                             [](const Data& d, std::pair<int, int> p) { return before(d, p.first, p.second); });
  if (it != cells_.end() && it->rowIndex() == rowIndex && it->columnIndex() == columnIndex) cells_.erase(it);
}

void Sheet::mergeRanges(const std::vector<std::pair<std::string, Span>>& ranges) {
  // Clamped to the sheet; a range with corners in the wrong order covers nothing.
  struct Active {
    int firstRow, lastRow, firstColumn, lastColumn;
  };
  std::vector<Active> added;
  std::unordered_map<std::uint64_t, int> startsAt;
  for (const auto& [reference, span] : ranges) {
    mergedCells_.add(reference);
    if (!spanSet_.insert(span).second) continue;
    spans_.push_back(span);
    const std::int64_t r0 = std::max<std::int64_t>(span.rowSpanStart, 0), r1 = std::min<std::int64_t>(span.rowSpanEnd, kMaxRows - 1);
    const std::int64_t c0 = std::max<std::int64_t>(span.columnSpanStart, 0), c1 = std::min<std::int64_t>(span.columnSpanEnd, kMaxColumns - 1);
    if (r0 > r1 || c0 > c1) continue;
    added.push_back({static_cast<int>(r0), static_cast<int>(r1), static_cast<int>(c0), static_cast<int>(c1)});
    if (span.rowSpanStart >= 0 && span.columnSpanStart >= 0) ++startsAt[positionKey(span.rowSpanStart, span.columnSpanStart)];
  }
  if (added.empty()) return;
  sortIfNeeded();
  // One sweep over the rows: a cell goes when some new range covers it without starting at it.
  std::sort(added.begin(), added.end(), [](const Active& a, const Active& b) { return a.firstRow < b.firstRow; });
  ColumnCoverage coverage(kMaxColumns);
  using Ending = std::pair<int, std::size_t>;
  std::priority_queue<Ending, std::vector<Ending>, std::greater<>> ending;
  std::size_t next = 0;
  auto keep = cells_.begin();
  for (auto it = cells_.begin(); it != cells_.end(); ++it) {
    const int row = it->rowIndex(), column = it->columnIndex();
    while (next < added.size() && added[next].firstRow <= row) {
      coverage.add(added[next].firstColumn, added[next].lastColumn, 1);
      ending.emplace(added[next].lastRow, next);
      ++next;
    }
    while (!ending.empty() && ending.top().first < row) {
      const Active& a = added[ending.top().second];
      coverage.add(a.firstColumn, a.lastColumn, -1);
      ending.pop();
    }
    const int covering = coverage.at(column);
    bool removed = false;
    if (covering > 0) {
      auto s = startsAt.find(positionKey(row, column));
      removed = s == startsAt.end() || s->second != covering;
    }
    if (!removed) {
      if (keep != it) *keep = std::move(*it);
      ++keep;
    }
  }
  cells_.erase(keep, cells_.end());
}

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
  sorted_ = true;
}

}  // namespace excel
