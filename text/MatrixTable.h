#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Extended.h"
#include "core/Progress.h"
#include "text/FileReplacement.h"

// What the readers and writers of the table formats (CsvTable, TextMatrix,
// MatrixMarket) share. Every reader has the form
//   TableReading ReadX(std::string_view bytes, Progress& progress);
// and every writer
//   void WriteX(const MatrixView& matrix, const NumberForm& form, ..., const ByteSink& sink,
//               Progress& progress);
// A reader converts no number: it hands on the texts of the cells, all their
// digits kept, so that the grids' conversion checks them as it checks typed
// ones. Progress counts bytes read, or rows written; a cancel raises
// Cancelled.

// Rows of cell texts, the first row on top.
using TextTable = std::vector<std::vector<std::string>>;

// Why a file gave no table, and where. The command layer says it in words.
struct TableRefusal {
  enum class Kind {
    kNone,
    kMatrixMarketBanner,     // no "%%MatrixMarket matrix array|coordinate ..." line it can read
    kMatrixMarketComplex,    // field complex (or hermitian symmetry)
    kMatrixMarketPattern,    // field pattern: no values
    kMatrixMarketNotSquare,  // a symmetric matrix that is not square
    kMatrixMarketSize,       // the size line is missing or not two (three) counts
    kMatrixMarketEntry,      // an entry line that cannot be read, or outside the size
    kMatrixMarketRepeated,   // an entry given twice (also through symmetry)
    kMatrixMarketCount,      // fewer or more entries than the size line says
    kNoRows,                 // not one row of cells
    kRowsDiffer,             // `row` has `cells` cells, fewer than the `expected` of the longest
    kTooFewColumns,          // `expected` rows but only `cells` columns: no right side
  };
  Kind kind = Kind::kNone;
  std::int64_t line = 0;      // the file's line, from 1, for the Matrix Market kinds
  std::int64_t row = 0;       // the table's row, from 1
  std::int64_t cells = 0;     // cells of that row (columns of the table)
  std::int64_t expected = 0;  // the longest row's cells (the table's rows)
};

// A reader's result: the table, or the refusal with no table.
struct TableReading {
  TextTable rows;
  TableRefusal refusal;
  bool Refused() const { return refusal.kind != TableRefusal::Kind::kNone; }
};

// A refusal as a reading.
TableReading Refusal(TableRefusal refusal);

// A row-major matrix the writers take; it does not own its values.
struct MatrixView {
  const Extended* values;
  std::int64_t rows;
  std::int64_t columns;
  // Element (i, j), both from 0.
  Extended At(std::int64_t i, std::int64_t j) const { return values[i * columns + j]; }
};

// The text each number is written in.
using NumberForm = std::function<std::string(Extended)>;

// The cell texts of every row, in order, as a table: the number of columns
// is the longest row's. Refuses a table with no row, and one whose rows
// differ in length (kRowsDiffer names the first row shorter than the longest).
TableRefusal RectangularShape(const TextTable& table);

// A cell that holds a number: a text ParseReal reads, with a digit in it
// (so not ".", "E5" or blanks, which it reads as 0).
bool IsNumberCell(std::string_view text);

// Whether the line is empty, blank, or a comment: its first character after
// blanks is one of `commentMarks`.
bool IsBlankOrComment(std::string_view line, std::string_view commentMarks);

// The runs of characters other than `gaps` in the line.
std::vector<std::string_view> SeparatedWords(std::string_view line, std::string_view gaps);

// The runs of characters other than blanks (space, tab) in the line.
std::vector<std::string_view> BlankSeparatedWords(std::string_view line);

// A cell that becomes a number when its one comma is a point ("12,5", as a
// spreadsheet or a text editor in a Russian locale writes it) with the point;
// any other cell as it is.
std::string CellWithDecimalPoint(std::string cell);

// Drops the first row when it holds no number: the names of the columns.
void DropHeaderRow(TextTable& table);

// The text without blanks (space, tab) at either end.
std::string_view WithoutSurroundingBlanks(std::string_view text);

// The text without a UTF-8 byte order mark at its start, which spreadsheets
// and editors on Windows put there.
std::string_view WithoutByteOrderMark(std::string_view bytes);

// Calls `line` with each line of `bytes` (without its CR LF, lone CR or lone
// LF) and its number from 1, then advances `progress` every megabyte and
// looks for a cancel there.
void ForEachLine(std::string_view bytes, Progress& progress,
                 const std::function<void(std::string_view line, std::int64_t number)>& line);

// Raises "Out of memory" unless the machine can hold a table of so many cells.
void EnsureRoomForCells(std::int64_t rows, std::int64_t columns);

// Writes each row of the matrix as its numbers in `form` between
// `separator`s, followed by `lineBreak`.
void WriteRows(const MatrixView& matrix, const NumberForm& form, std::string_view separator,
               std::string_view lineBreak, const ByteSink& sink, Progress& progress);

// Gathers a writer's text and hands it to `sink` in blocks of about a
// megabyte, so that a large file is never built whole in memory.
class BlockWriter {
 public:
  BlockWriter(const ByteSink& sink, Progress& progress) : sink_(sink), progress_(progress) {}
  std::string& Text() { return block_; }
  // After row `done` of `total`: hands the block on once it is large, with
  // the progress and a look for a cancel.
  void RowDone(std::int64_t done, std::int64_t total);
  // Hands on what is left.
  void Flush();

 private:
  const ByteSink& sink_;
  Progress& progress_;
  std::string block_;
};
