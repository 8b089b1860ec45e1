#include "ui/commands/ResultsTable.h"

#include <algorithm>

#include "core/MatrixIndex.h"
#include "text/NumberText.h"
#include "ui/commands/ResultsStatus.h"
#include "ui/commands/TextForms.h"

void ResultsTable::FormActivate() {
  // The grid keeps at least one row and one column, as the window's grid does.
  rows_ = std::max<std::int64_t>(std::int64_t{problem_.Order} + 1, 1);
  columns_ = std::max<std::int64_t>(std::int64_t{problem_.RhsCount} + 1, 1);
}

std::string ResultsTable::Cell(std::int64_t column, std::int64_t row,
                               std::string_view separator) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return "";
  if (column == 0 && row == 0) return "";
  if (column == 0) return HeaderLabel(row);
  if (row == 0) return HeaderLabel(column);
  // A view may repaint after the matrices were released; a missing value reads as "".
  const std::int64_t index = ElementIndex(row, column, problem_.RhsCount);
  if (index >= problem_.Shown.Length()) return "";
  return FormatGeneral(problem_.Shown[index], separator);
}

std::vector<std::vector<std::string>> ResultsTable::DataTextForms(
    std::string_view separator) const {
  // Only rows and columns whose values Shown holds; the others show empty cells.
  const std::int64_t m = std::min(columns_ - 1, problem_.Shown.Length());
  const std::int64_t n = m > 0 ? std::min(rows_ - 1, problem_.Shown.Length() / m) : 0;
  return ColumnTextForms(
      m, n, [&](std::int64_t column, std::int64_t row) { return Cell(column, row, separator); },
      [m](std::int64_t) { return m; });
}

std::string ResultsTable::Note(std::int64_t column, std::int64_t row,
                               std::string_view separator) const {
  if (column < 1 || row < 1 || column >= columns_ || row >= rows_) return {};
  return ComponentNote(problem_, row - 1, column - 1, separator);
}

std::string ResultsTable::ProofNote(std::int64_t column, std::int64_t row,
                                    std::string_view separator) const {
  if (column < 1 || row < 1 || column >= columns_ || row >= rows_) return {};
  return ::ProofNote(problem_, row - 1, column - 1, separator);
}
