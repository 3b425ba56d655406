#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <string_view>
#include <utility>
#include <vector>

namespace info_pages {

// The rows read from a workbook: the header texts of the kept columns and one text per kept column
// and data row. The editing grid writes into it; a row becomes a record's header and text pairs.
// Each row keeps its texts one after another in a single string, so a hundred thousand rows take
// little more than their characters.
class ImportTable {
 public:
  ImportTable() = default;
  explicit ImportTable(QStringList headers) : headers_(std::move(headers)) {}

  const QStringList& headers() const { return headers_; }
  int columnCount() const { return int(headers_.size()); }
  int rowCount() const { return int(rows_.size()); }
  bool isEmpty() const { return rows_.empty(); }

  QStringView textView(int row, int column) const;
  QString text(int row, int column) const { return textView(row, column).toString(); }
  void setText(int row, int column, const QString& text);
  // One header and text pair per column, in column order (a header may occur twice).
  QList<std::pair<QString, QString>> rowPairs(int row) const;

  // Appends a row of columnCount() texts (missing ones empty).
  void appendRow(const std::vector<QString>& texts);
  // Builds a row a text at a time, in column order.
  void beginRow() {
    building_.truncate(0);
    buildingEnds_.clear();
  }
  void addText(QStringView text);
  void addLatin1(std::string_view text);
  void endRow();

 private:
  std::size_t endIndex(int row, int column) const { return std::size_t(row) * std::size_t(columnCount()) + std::size_t(column); }

  QStringList headers_;
  std::vector<QString> rows_;    // a row's texts, one after another
  std::vector<quint32> ends_;    // per row, where each column's text ends in the row's string
  QString building_;
  std::vector<quint32> buildingEnds_;
};

struct ImportRead {
  enum class Status {
    ok,          // rows were kept
    empty,       // no data row holds any text
    unreadable,  // not an XLSX workbook the reader opens, too large, or fewer than 2 rows
  };
  Status status = Status::unreadable;
  ImportTable table;
};

// Reads the first sheet of a workbook: row 1 is a note and is not read, row 2 holds the headers,
// every later row with some text becomes a row. A column whose header cell is absent or empty is
// skipped, so the data stays under its own header. Never throws.
ImportRead readImportWorkbook(std::string_view bytes);

}  // namespace info_pages
