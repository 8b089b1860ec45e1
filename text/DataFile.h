#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Extended.h"
#include "core/Progress.h"
#include "text/DataText.h"
#include "text/NumberText.h"
#include "text/TextGrid.h"

// The data file, written and read. Its first line, the header, holds the
// order field's text, two spaces and the column-count field's text; line
// 1 + i holds row i of the system: for a(i, 1) .. a(i, n), then
// b(i, 1) .. b(i, m), a space and the number in FormatFixed. Every line ends
// in CR LF (DataText's save).

// The header line for these field texts: "3  1".
std::string DataFileHeader(std::string_view orderText, std::string_view rhsCountText);

// Appends one number of a row line: a space and FormatFixed(value, digits).
void AppendDataNumber(std::string& line, Extended value, std::int32_t digits);

// An empty row line with room for `count` numbers with `digits` decimals,
// and the line written, its room given back where it is much too large:
// DataRowLine's first and last step.
std::string RowLineRoom(std::int64_t count, std::int32_t digits);
void FitRowLine(std::string& line);

// The row line of `count` numbers, got in turn as number(k) for
// k = 0 .. count - 1, each an optional Extended: AppendDataNumber for each.
// A conversion gets each number as it parses its cell, so that the number
// is written while that cell is at hand (BM_GridsToText, n = 2000, one
// thread: a parse of the whole row first was 10% slower). No line when `number` gives no value: the
// row stops there. Rows may be written on several threads at once.
template <class Number>
std::optional<std::string> DataRowLine(std::int64_t count, std::int32_t digits, Number number) {
  std::string line = RowLineRoom(count, digits);
  for (std::int64_t k = 0; k < count; ++k) {
    const std::optional<Extended> value = number(k);
    if (!value) return std::nullopt;
    AppendDataNumber(line, *value, digits);
  }
  FitRowLine(line);
  return line;
}

// A data text read back into what the main window shows: the two field
// texts of its header and the cell texts of its rows. No number is converted.
//
// "Leading blanks" are every leading character with a code from 0 to 32;
// fields are separated by the first space (code 32) only. The header without
// leading blanks splits at its first space into the order text (before it;
// "" when there is no space) and the column-count text (everything after,
// without leading blanks). When both parse (ParseInteger) as n and m, line r
// (r = 1, 2, ... after the header) fills data row r of both grids: without
// its leading blanks, each of the n coefficient cells and then of the first
// m - 1 right-side cells takes the text before the next space, after which
// the space and the blanks that follow it are dropped; once no space is
// left, each further such cell gets "". The last right-side cell takes all
// that is left of the line, trailing blanks included. Without right sides
// (m <= 0) the last coefficient takes what is left only when no space is
// left for it, as in the written form " 1.00 2.00"; text after it is
// ignored. A negative n or m counts as 0. Lines beyond row n fill the rows
// after it, which a grid keeps without showing them.
class DataFile {
 public:
  // The reading of an empty text: no header, so no valid size.
  DataFile();
  // Reads `text`. Rows are split on several threads when they are many;
  // progress counts rows, and a cancel raises Cancelled.
  explicit DataFile(DataText text, Progress& progress = NoProgress());
  // Reads a file's bytes (ReadFileBytes), letting them go once they are
  // lines, so that the rows are split beside the text alone, not the file
  // twice; progress covers both steps.
  static DataFile FromBytes(std::string bytes, Progress& progress = NoProgress());

  // Whether the line, as the header, gives a valid order and column count.
  static bool IsHeader(std::string_view line);

  const std::string& OrderText() const { return orderText_; }
  const std::string& RhsCountText() const { return rhsCountText_; }
  const ParsedInteger& Order() const { return order_; }
  const ParsedInteger& RhsCount() const { return rhsCount_; }

  // Hands over the text as read; the reading keeps its fields and rows.
  DataText TakeText() { return std::move(text_); }

  // Sets data rows 1, 2, ... of both grids, whatever size they have, from
  // the lines after the header; nothing when a size is invalid. A row's cells
  // past those the line reaches, up to n and m, are emptied, and so are the
  // cells of rows up to n that have no line; cells beyond n and m columns
  // keep their texts. Moves the cell texts out, so it works once. A row
  // costs what its line, or the grids' stored row, holds, whatever n and m
  // are.
  void MoveRowsInto(TextGrid& coefficients, TextGrid& rightSides);

 private:
  // A row line's fields for n >= 0 coefficients and m >= 0 right sides,
  // kept so that the split costs what the line holds: `cut` holds the texts
  // of cells 1 .. cut.size() counted across both grids, coefficients first;
  // every cell after them up to cell n + m - 1 (cell n when m is 0) gets "",
  // and `last`, when set, is the text of cell n + m (n when m is 0).
  struct RowFields {
    std::vector<std::string> cut;
    std::optional<std::string> last;
  };
  // Null when every cell of the line is empty.
  static std::unique_ptr<RowFields> SplitRow(std::string_view line, std::int64_t n, std::int64_t m);
  // Cells 1 .. leading.size() of one grid's data row get the leading texts,
  // the cells after them up to `count` get "", except cell `count`, which
  // gets `last` when it is set.
  static void MoveGridRow(TextGrid& grid, std::int64_t row, std::vector<std::string> leading,
                          std::optional<std::string> last, std::int64_t count);
  void SplitRows(Progress& progress);

  DataText text_;
  std::string orderText_;
  std::string rhsCountText_;
  ParsedInteger order_;
  ParsedInteger rhsCount_;
  // Of lines 2, 3, ... when both sizes are valid; null for a line whose
  // cells are all empty, so that such lines cost a pointer each.
  std::vector<std::unique_ptr<RowFields>> rows_;
};
