#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The cell texts of one grid, addressed (column, row) from 0; row 0 and
// column 0 are the header cells. The row and column counts are kept >= 1.
//
// Setting a size keeps every text, also of cells outside it, which show again
// when the size grows; cells outside the size can be written and read; a cell
// never written reads as "". Storage grows only with the cells written, so a
// size of a million rows costs nothing by itself, and header labels are kept
// as a count, not one string per row.
//
// Reading is not safe from several threads at once: the header labels read
// are kept in a cache so that Cell can hand out references.
class TextGrid {
 public:
  TextGrid(std::int64_t columns, std::int64_t rows);

  std::int64_t ColCount() const { return columns_; }
  std::int64_t RowCount() const { return rows_; }
  void SetColCount(std::int64_t columns);
  void SetRowCount(std::int64_t rows);

  // The reference stays valid until the next SetCell or ReserveRow. A
  // negative column or row raises "Range check error", as in SetCell.
  const std::string& Cell(std::int64_t column, std::int64_t row) const;
  void SetCell(std::int64_t column, std::int64_t row, std::string text);

  // Cells (0, k) for k = 1 .. count get HeaderLabel(k).
  void LabelRowHeaders(std::int64_t count);
  // Cells (k, 0) for k = 1 .. count get HeaderLabel(k).
  void LabelColumnHeaders(std::int64_t count);

  // Keeps room for `columns` cells in data row `row`, so a row filled left
  // to right costs no growth slack.
  void ReserveRow(std::int64_t row, std::int64_t columns);

 private:
  using Row = std::vector<std::string>;

  // The explicit texts of one line of header cells and how far it has been
  // labelled. Cell k reads its explicit text if there is one, else its label
  // when k <= labelledUpTo, else "".
  struct HeaderLine {
    std::map<std::int64_t, std::string> explicitTexts;
    std::int64_t labelledUpTo = 0;
  };

  const std::string& HeaderCell(const HeaderLine& line, std::int64_t k) const;
  static void SetHeaderCell(HeaderLine& line, std::int64_t k, std::string text);
  static void Label(HeaderLine& line, std::int64_t count);
  const std::string& DataCell(std::int64_t column, std::int64_t row) const;
  void SetDataCell(std::int64_t column, std::int64_t row, std::string text);

  std::int64_t columns_;
  std::int64_t rows_;
  std::string corner_;        // cell (0, 0)
  HeaderLine rowHeaders_;     // cells (0, k)
  HeaderLine columnHeaders_;  // cells (k, 0)
  // Data cell (c, r) is dataRows_[r - 1][c - 1]; rows and columns past the
  // last one written are not stored.
  std::vector<Row> dataRows_;
  // HeaderLabel(k) for every k read so far; map nodes keep references valid.
  mutable std::map<std::int64_t, std::string> labels_;
};
