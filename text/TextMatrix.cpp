/*
 * Splits each content line of a text matrix into cell strings, and writes a matrix through the row
 * writer with a blank between numbers.
 */
#include "text/TextMatrix.h"

#include <string>

namespace {

// numpy's header and footer lines, and Octave's.
constexpr std::string_view kCommentMarks = "#%";

std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  for (const std::string_view word : BlankSeparatedWords(line)) {
    cells.push_back(CellWithDecimalPoint(std::string(word)));
  }
  return cells;
}

}  // namespace

TableReading ReadTextMatrix(std::string_view bytes, Progress& progress) {
  TableReading reading;
  ForEachLine(WithoutByteOrderMark(bytes), progress, [&](std::string_view line, std::int64_t) {
    if (!IsBlankOrComment(line, kCommentMarks)) reading.rows.push_back(Cells(line));
  });
  // Done after the loop, so the row tested is the first one left once blank and comment lines are
  // gone, not the first line of the text.
  DropHeaderRow(reading.rows);
  return reading;
}

void WriteTextMatrix(const MatrixView& matrix, const NumberForm& form, const ByteSink& sink,
                     Progress& progress) {
  WriteRows(matrix, form, " ", "\n", sink, progress);
}
