#include "ui/commands/ResultsTable.h"

#include <algorithm>
#include <unordered_set>

#include "core/MatrixIndex.h"
#include "core/ParallelRows.h"
#include "text/NumberText.h"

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

namespace {

std::string WithDigitsAsZero(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }, '0');
  return text;
}

}  // namespace

std::vector<std::vector<std::string>> ResultsTable::DataTextForms(
    std::string_view separator) const {
  // Only rows and columns whose values Shown holds; the others show empty cells.
  const std::int64_t m = std::min(columns_ - 1, problem_.Shown.Length());
  const std::int64_t n = m > 0 ? std::min(rows_ - 1, problem_.Shown.Length() / m) : 0;
  std::vector<std::vector<std::string>> forms(static_cast<std::size_t>(m));
  // Columns on several threads: a result of 2000 x 2000 has four million texts.
  RunRows(m, n, NoProgress(), [&](std::int64_t column) {
    std::unordered_set<std::string> seen;
    for (std::int64_t i = 1; i <= n; ++i)
      seen.insert(WithDigitsAsZero(Cell(column + 1, i, separator)));
    forms[static_cast<std::size_t>(column)].assign(seen.begin(), seen.end());
    return true;
  }).RethrowRaised();
  return forms;
}
