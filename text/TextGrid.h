#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

class ChangeRecord;

// The cell texts of one grid, addressed (column, row) from 0; row 0 and
// column 0 are the header cells. The row and column counts are kept >= 1.
//
// Setting a size keeps every text, also of cells outside it, which show again
// when the size grows; cells outside the size can be written and read; a cell
// never written reads as "", and so does a cell emptied. Storage grows only
// with the cells written, so a size of a million rows costs nothing by
// itself, a cell written far to the right of its row costs no more than one
// near it, and header labels are kept as a count, not one string per row.
//
// Threads: data cells (column and row from 1) may be read from several
// threads at once while no thread writes the grid. Reading a header cell
// keeps its label in a cache, so header cells are read from one thread only;
// that thread may read them while others read data cells.
class TextGrid {
 public:
  // Cells first .. last of a line of cells; none when last < first.
  struct Span {
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t last = std::numeric_limits<std::int64_t>::min();

    bool Empty() const { return last < first; }
    // Widens the span to hold cells from .. to as well.
    void Add(std::int64_t from, std::int64_t to);
    bool operator==(const Span&) const = default;
  };

  // The cells whose texts the writes since the last TakeChanges may have
  // changed, for the views to show them again: a block of data cells, and a
  // span of each line of header cells. A data cell written with the text it
  // holds does not count, but a row written whole (SetRowCells) counts every
  // cell written, and an emptied row its cells up to its last stored one;
  // labelling counts the cells it gives a new text. The corner cell, which
  // no view shows, is not counted.
  struct Changes {
    Span columns;  // of the data cells
    Span rows;
    Span rowHeaders;     // cells (0, k)
    Span columnHeaders;  // cells (k, 0)
    bool operator==(const Changes&) const = default;
  };

  TextGrid(std::int64_t columns, std::int64_t rows);

  std::int64_t ColCount() const { return columns_; }
  std::int64_t RowCount() const { return rows_; }
  void SetColCount(std::int64_t columns);
  void SetRowCount(std::int64_t rows);

  // The reference stays valid until the grid is next written. A negative
  // column or row raises "Range check error", as in SetCell.
  const std::string& Cell(std::int64_t column, std::int64_t row) const;
  void SetCell(std::int64_t column, std::int64_t row, std::string text);

  // Data cells 1 .. texts.size() of data row `row` (from 1) get the texts, in
  // one move when the row stores no cell beyond them; the row's later cells
  // keep theirs. A row below 1 raises "Range check error".
  void SetRowCells(std::int64_t row, std::vector<std::string> texts);

  // Whether data row `row` (from 1) stores a text for each of its cells
  // 1 .. lastColumn; a stored text may be empty, a cell not stored reads as
  // "". One step, whatever lastColumn is.
  bool RowStoresCells(std::int64_t row, std::int64_t lastColumn) const;

  // Empties the data cells of columns firstColumn .. lastColumn in rows
  // firstRow .. lastRow (both ranges clipped to start at 1). It costs what
  // those rows store, not the size of the block, and gives back the memory
  // of cells it empties at the end of a row.
  void EmptyCells(std::int64_t firstColumn, std::int64_t lastColumn, std::int64_t firstRow,
                  std::int64_t lastRow);

  // The last column of data row `row` (from 1) that may hold a text: every
  // cell after it reads as "". 0 for a row that holds none.
  std::int64_t LastStoredColumn(std::int64_t row) const;

  // Cells (0, k) for k = 1 .. count get HeaderLabel(k).
  void LabelRowHeaders(std::int64_t count);
  // Cells (k, 0) for k = 1 .. count get HeaderLabel(k).
  void LabelColumnHeaders(std::int64_t count);

  // While set, every write of a data cell that changes its text is noted in
  // `changes`, which must outlive the recording; null ends it. Header cells
  // are not noted.
  void RecordChangesIn(ChangeRecord* changes) { changes_ = changes; }

  // The changes since the last call, and none from then on. Sizes are not
  // among them: the views compare those themselves.
  Changes TakeChanges();

 private:
  // The explicit texts of one line of header cells and how far it has been
  // labelled. Cell k reads its explicit text if there is one, else its label
  // when k <= labelledUpTo, else "".
  struct HeaderLine {
    std::map<std::int64_t, std::string> explicitTexts;
    std::int64_t labelledUpTo = 0;
    Span changed;  // since the last TakeChanges
  };

  // The data cells of one row: cells 1 .. leading.size() in order, and the
  // cells written beyond them by column. Every key of `further` is above
  // leading.size(); a cell written just after the leading ones joins them,
  // with the further cells that then follow without a gap.
  struct Row {
    std::vector<std::string> leading;
    std::map<std::int64_t, std::string> further;
  };

  const std::string& HeaderCell(const HeaderLine& line, std::int64_t k) const;
  static void SetHeaderCell(HeaderLine& line, std::int64_t k, std::string text);
  static void Label(HeaderLine& line, std::int64_t count);
  const std::string& DataCell(std::int64_t column, std::int64_t row) const;
  void SetDataCell(std::int64_t column, std::int64_t row, std::string text);
  Row& RowForWriting(std::int64_t row);
  void AppendLeading(Row& row, std::string text) const;
  void JoinFurtherCells(Row& row) const;
  static void EmptyRowCells(Row& row, std::int64_t firstColumn, std::int64_t lastColumn);
  void NoteRowCells(std::int64_t row, const std::vector<std::string>& texts) const;
  void NoteEmptiedCells(const Row& stored, std::int64_t row, std::int64_t firstColumn,
                        std::int64_t lastColumn) const;
  void AddChangedCells(std::int64_t firstColumn, std::int64_t lastColumn, std::int64_t row);

  std::int64_t columns_;
  std::int64_t rows_;
  std::string corner_;        // cell (0, 0)
  HeaderLine rowHeaders_;     // cells (0, k)
  HeaderLine columnHeaders_;  // cells (k, 0)
  // Data row r is dataRows_[r - 1]; rows past the last one written are not
  // stored.
  std::vector<Row> dataRows_;
  // HeaderLabel(k) for every k read so far; map nodes keep references valid.
  mutable std::map<std::int64_t, std::string> labels_;
  ChangeRecord* changes_ = nullptr;
  Span changedColumns_;  // of the data cells changed since the last TakeChanges
  Span changedRows_;
};
