#include "text/TextMatrix.h"

#include <string>

namespace {

// numpy's header and footer lines, and Octave's.
constexpr std::string_view kCommentMarks = "#%";

std::vector<std::string> Cells(std::string_view line) {
  const std::vector<std::string_view> words = BlankSeparatedWords(line);
  return {words.begin(), words.end()};
}

}  // namespace

TableReading ReadTextMatrix(std::string_view bytes, Progress& progress) {
  TableReading reading;
  ForEachLine(WithoutByteOrderMark(bytes), progress, [&](std::string_view line, std::int64_t) {
    if (!IsBlankOrComment(line, kCommentMarks)) reading.rows.push_back(Cells(line));
  });
  return reading;
}

void WriteTextMatrix(const MatrixView& matrix, const NumberForm& form, const ByteSink& sink,
                     Progress& progress) {
  WriteRows(matrix, form, " ", "\n", sink, progress);
}
