/*
 * Splits a row line into one cell list per grid and writes each list into its grid, moving the
 * texts, so each list serves for one ApplyTo.
 */
#include "text/DataRowCells.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "text/DataFileFields.h"

namespace {

std::int64_t SizeOf(const std::vector<std::string>& texts) {
  return static_cast<std::int64_t>(texts.size());
}

}  // namespace

void GridRowCells::ApplyTo(TextGrid& grid, std::int64_t row) {
  // Taken before the move, which gives the texts away.
  const std::int64_t leadingCount = SizeOf(leading);
  grid.SetRowCells(row, std::move(leading));
  grid.EmptyCells(leadingCount + 1, last ? count - 1 : count, row, row);
  if (last) grid.SetCell(count, row, std::move(*last));
}

DataRowCells SplitDataRow(std::string_view line, std::int64_t n, std::int64_t m) {
  n = std::max<std::int64_t>(n, 0);
  m = std::max<std::int64_t>(m, 0);
  // For n = 3, m = 0 the line " 1 2 3" is split as two coefficients and one right side: `cut` gets
  // "1" and "2", `last` gets "3".
  const bool lastIsCoefficient = m == 0 && n > 0;
  RowFields fields =
      lastIsCoefficient ? SplitRowFields(line, n - 1, 1) : SplitRowFields(line, n, m);

  DataRowCells cells;
  cells.coefficients.count = n;
  cells.rightSides.count = m;
  std::vector<std::string>& cut = fields.cut;
  // A short line may cut fewer than n cells; the minimum keeps the iterator inside `cut`.
  const auto coefficientsCut = static_cast<std::ptrdiff_t>(std::min(SizeOf(cut), n));
  cells.rightSides.leading.assign(std::make_move_iterator(cut.begin() + coefficientsCut),
                                  std::make_move_iterator(cut.end()));
  cut.resize(static_cast<std::size_t>(coefficientsCut));
  cells.coefficients.leading = std::move(cut);
  (lastIsCoefficient ? cells.coefficients : cells.rightSides).last = std::move(fields.last);
  return cells;
}
