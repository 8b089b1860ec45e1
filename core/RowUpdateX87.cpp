#include <cstdint>

#include "core/RowUpdate.h"

namespace {

// The rows of a batch, `Rows` of them, through the x87 unit: each pivot
// value is loaded once for all rows, which makes the update about a fifth
// faster than a row at a time (two rows, measured with the pair kernel this
// replaces). The branch of Meet must stay a branch (see CMakeLists.txt): a
// conditional move would chain the iterations.
template <int Rows>
void SubtractScaled(const RowBatch& batch, const Extended* __restrict pivotRow, std::int64_t from,
                    std::int64_t to, PivotCandidate* largest) {
  Extended* __restrict rows[Rows];
  Extended factors[Rows];
  PivotCandidate found[Rows];
  for (int r = 0; r < Rows; ++r) {
    rows[r] = batch.rows[r];
    factors[r] = batch.factors[r];
    found[r].row = batch.firstRow + r;
  }
  for (std::int64_t j = from; j < to; ++j) {
    const Extended pivotValue = pivotRow[j];
#pragma GCC unroll 4
    for (int r = 0; r < Rows; ++r) {
      const Extended value = rows[r][j] - factors[r] * pivotValue;
      rows[r][j] = value;
      found[r].Meet(value, j);
    }
  }
  for (int r = 0; r < Rows; ++r) largest[r] = found[r];
}

}  // namespace

void SubtractScaledRowsX87(const RowBatch& batch, const Extended* pivotRow, std::int64_t from,
                           std::int64_t to, PivotCandidate* largest) {
  WithRowCount(batch.count, [&](auto rows) {
    SubtractScaled<decltype(rows)::value>(batch, pivotRow, from, to, largest);
  });
}
