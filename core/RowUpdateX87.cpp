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
  // Two rows a pass: the x87 unit's eight registers hold the pivot value, two
  // factors and two magnitudes; with four rows the factors and magnitudes go
  // through memory as slow 80-bit loads (bench/SolveSystemBench.cpp, n = 1000,
  // one Zen 5 core: 1.22 s with four rows a pass, 1.03 s with two).
  std::int32_t r = 0;
  for (; r + 1 < batch.count; r += 2) {
    const RowBatch pair{{batch.rows[r], batch.rows[r + 1]},
                        {batch.factors[r], batch.factors[r + 1]},
                        2,
                        batch.firstRow + r};
    SubtractScaled<2>(pair, pivotRow, from, to, largest + r);
  }
  if (r < batch.count) {
    const RowBatch one{{batch.rows[r]}, {batch.factors[r]}, 1, batch.firstRow + r};
    SubtractScaled<1>(one, pivotRow, from, to, largest + r);
  }
}
