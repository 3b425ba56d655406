#include "import_table.h"

#include <QThread>
#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "excel/excel.h"

namespace info_pages {

QStringView ImportTable::textView(int row, int column) const {
  const QString& all = rows_[std::size_t(row)];
  const quint32 end = ends_[endIndex(row, column)];
  const quint32 begin = column == 0 ? 0 : ends_[endIndex(row, column - 1)];
  return QStringView(all).mid(qsizetype(begin), qsizetype(end - begin));
}

void ImportTable::setText(int row, int column, const QString& text) {
  std::vector<QString> texts;
  texts.reserve(std::size_t(columnCount()));
  for (int c = 0; c < columnCount(); ++c) texts.push_back(c == column ? text : this->text(row, c));
  QString all;
  quint32 at = 0;
  for (int c = 0; c < columnCount(); ++c) {
    all += texts[std::size_t(c)];
    at += quint32(texts[std::size_t(c)].size());
    ends_[endIndex(row, c)] = at;
  }
  rows_[std::size_t(row)] = std::move(all);
}

QList<std::pair<QString, QString>> ImportTable::rowPairs(int row) const {
  QList<std::pair<QString, QString>> pairs;
  pairs.reserve(columnCount());
  for (int c = 0; c < columnCount(); ++c) pairs.append({headers_[c], text(row, c)});
  return pairs;
}

void ImportTable::appendRow(const std::vector<QString>& texts) {
  beginRow();
  for (int c = 0; c < columnCount(); ++c) addText(std::size_t(c) < texts.size() ? QStringView(texts[std::size_t(c)]) : QStringView());
  endRow();
}

void ImportTable::addText(QStringView text) {
  building_.append(text);
  buildingEnds_.push_back(quint32(building_.size()));
}

void ImportTable::addLatin1(std::string_view text) {
  building_.append(QLatin1StringView(text.data(), qsizetype(text.size())));
  buildingEnds_.push_back(quint32(building_.size()));
}

void ImportTable::endRow() {
  buildingEnds_.resize(std::size_t(columnCount()), quint32(building_.size()));
  rows_.emplace_back(building_.constData(), building_.size());  // at its own size; the buffer is reused
  ends_.insert(ends_.end(), buildingEnds_.begin(), buildingEnds_.end());
  beginRow();
}

void ImportTable::appendRows(ImportTable&& other) {
  rows_.insert(rows_.end(), std::make_move_iterator(other.rows_.begin()), std::make_move_iterator(other.rows_.end()));
  ends_.insert(ends_.end(), other.ends_.begin(), other.ends_.end());
  other.rows_.clear();
  other.ends_.clear();
}

void ImportTable::reserveRows(std::size_t n) {
  rows_.reserve(n);
  ends_.reserve(n * std::size_t(columnCount()));
}

namespace {

// Writes the text forms of cells into a row under construction; a shared string is converted
// once. Numbers, dates, times and booleans have ASCII text forms and go in without a conversion.
class CellTexts {
 public:
  // False when the cell adds no text.
  bool add(const excel::Data* cell, ImportTable& table) {
    const auto& value = cell ? cell->value() : std::optional<excel::CellValue>();
    if (!value) {
      table.addText({});
      return false;
    }
    if (const auto* text = value->get<excel::TextCellValue>()) {
      const QString& t = sharedText(text->value());
      table.addText(t);
      return !t.isEmpty();
    }
    const std::string t = value->toString();
    if (value->kind() == excel::CellValueKind::Formula) table.addText(QString::fromStdString(t));
    else table.addLatin1(t);
    return !t.empty();
  }
  QString text(const excel::Data& cell) {
    const auto& value = cell.value();
    if (!value) return {};
    if (const auto* text = value->get<excel::TextCellValue>()) return sharedText(text->value());
    return QString::fromStdString(value->toString());
  }

 private:
  const QString& sharedText(const excel::TextSpan& span) {
    auto it = shared_.find(&span);
    if (it == shared_.end()) it = shared_.emplace(&span, QString::fromStdString(span.toString())).first;
    return it->second;
  }
  std::unordered_map<const excel::TextSpan*, QString> shared_;
};

struct Piece {
  ImportTable rows;
  bool failed = false;
};

// The rows whose cells lie in [begin, end) that hold some text, each cell under the slot of its
// column; cells of skipped columns are left out.
Piece readRows(const excel::Data* begin, const excel::Data* end, const std::vector<int>& slotOfColumn,
               const QStringList& headers) {
  Piece out{ImportTable(headers)};
  try {
    CellTexts texts;
    const std::size_t columns = std::size_t(headers.size());
    std::vector<const excel::Data*> row(columns);
    for (const excel::Data* c = begin; c != end;) {
      const int r = c->rowIndex();
      std::fill(row.begin(), row.end(), nullptr);
      for (; c != end && c->rowIndex() == r; ++c) {
        const auto column = std::size_t(c->columnIndex());
        const int slot = column < slotOfColumn.size() ? slotOfColumn[column] : -1;
        if (slot >= 0) row[std::size_t(slot)] = c;
      }
      out.rows.beginRow();
      bool hasText = false;
      for (const excel::Data* cell : row) hasText = texts.add(cell, out.rows) || hasText;
      // Rows whose cells are all empty are left out, like rows without a cell.
      if (hasText) out.rows.endRow();
    }
  } catch (...) {
    out.failed = true;
  }
  return out;
}

ImportRead readSheet(const excel::Sheet& sheet) {
  ImportRead read;
  if (sheet.maxRows() < 2) return read;  // unreadable

  const std::vector<excel::Data>& cells = sheet.cells();  // row and column order
  CellTexts texts;
  auto it = cells.begin();
  while (it != cells.end() && it->rowIndex() < 1) ++it;

  // Headers: the present, non-empty cells of row 2; each keeps its own column.
  QStringList headers;
  std::vector<int> slotOfColumn(std::size_t(sheet.maxColumns()), -1);
  for (; it != cells.end() && it->rowIndex() == 1; ++it) {
    QString header = texts.text(*it);
    if (header.isEmpty() || std::size_t(it->columnIndex()) >= slotOfColumn.size()) continue;
    slotOfColumn[std::size_t(it->columnIndex())] = int(headers.size());
    headers.append(std::move(header));
  }
  read.table = ImportTable(headers);
  if (headers.isEmpty()) {
    read.status = ImportRead::Status::empty;
    return read;
  }

  // The data rows, in pieces that end at row boundaries, read side by side: the cells are only
  // read, and each piece has its own cache of shared-string texts.
  const excel::Data* first = cells.data() + (it - cells.begin());
  const excel::Data* last = cells.data() + cells.size();
  const std::size_t count = std::size_t(last - first);
  const int pieces = count < 20'000 ? 1 : std::clamp(QThread::idealThreadCount(), 1, 8);
  std::vector<const excel::Data*> cuts{first};
  for (int k = 1; k < pieces; ++k) {
    const excel::Data* cut = std::max(cuts.back(), first + count * std::size_t(k) / std::size_t(pieces));
    while (cut != last && cut != first && cut->rowIndex() == (cut - 1)->rowIndex()) ++cut;
    cuts.push_back(cut);
  }
  cuts.push_back(last);
  std::vector<Piece> results(static_cast<std::size_t>(pieces));
  auto readPiece = [&](std::size_t k) { results[k] = readRows(cuts[k], cuts[k + 1], slotOfColumn, headers); };
  std::vector<std::thread> helpers;
  for (std::size_t k = 1; k < std::size_t(pieces); ++k) {
    try {
      helpers.emplace_back(readPiece, k);
    } catch (const std::system_error&) {
      readPiece(k);  // no thread to spare: read it here
    }
  }
  readPiece(0);
  for (std::thread& t : helpers) t.join();
  std::size_t rows = 0;
  for (const Piece& p : results) {
    if (p.failed) return ImportRead{};
    rows += std::size_t(p.rows.rowCount());
  }
  read.table.reserveRows(rows);
  for (Piece& p : results) read.table.appendRows(std::move(p.rows));
  read.status = read.table.isEmpty() ? ImportRead::Status::empty : ImportRead::Status::ok;
  return read;
}

}  // namespace

ImportRead readImportWorkbook(std::string_view bytes) {
  try {
    if (bytes.size() > excel::kMaxFileBytes) return {};
    const excel::Excel workbook = excel::Excel::decodeBytes(bytes);
    const excel::Excel::Tables tables = workbook.tables();
    return readSheet(*tables.front().second);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace info_pages
