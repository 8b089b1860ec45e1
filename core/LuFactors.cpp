#include "core/LuFactors.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Rows or columns a block of a triangular solve takes. The block's own part
// runs on one thread (about n * kBlock / 2 multiply-adds per solve), the rest
// costs one pass of the team per block.
constexpr std::int64_t kBlock = 64;

}  // namespace

// v(i) -= sum over k in [columnBegin, columnEnd) of a(i, k) v(k), one term
// after the other in ascending k, for the rows i in [begin, end). Four rows
// at a time: their sums are independent, so the unit overlaps them.
void LuFactors::SubtractColumns(Extended* v, std::int64_t columnBegin, std::int64_t columnEnd,
                                std::int64_t begin, std::int64_t end) const {
  std::int64_t i = begin;
  for (; i + 4 <= end; i += 4) {
    const Extended* a0 = Row(i);
    const Extended* a1 = Row(i + 1);
    const Extended* a2 = Row(i + 2);
    const Extended* a3 = Row(i + 3);
    Extended t0 = v[i];
    Extended t1 = v[i + 1];
    Extended t2 = v[i + 2];
    Extended t3 = v[i + 3];
    for (std::int64_t k = columnBegin; k < columnEnd; ++k) {
      const Extended f = v[k];
      t0 -= a0[k] * f;
      t1 -= a1[k] * f;
      t2 -= a2[k] * f;
      t3 -= a3[k] * f;
    }
    v[i] = t0;
    v[i + 1] = t1;
    v[i + 2] = t2;
    v[i + 3] = t3;
  }
  for (; i < end; ++i) {
    const Extended* row = Row(i);
    Extended t = v[i];
    for (std::int64_t k = columnBegin; k < columnEnd; ++k) t -= row[k] * v[k];
    v[i] = t;
  }
}

// v(j) -= sum over k in [rowBegin, rowEnd) of a(k, j) v(k), one term after
// the other in ascending k, for j in [begin, end): the entries of v a block
// of rows subtracts from. Four entries at a time share each row's cache line
// and stay in registers over the rows.
void LuFactors::SubtractRows(Extended* v, std::int64_t rowBegin, std::int64_t rowEnd,
                             std::int64_t begin, std::int64_t end) const {
  std::int64_t j = begin;
  for (; j + 4 <= end; j += 4) {
    Extended t0 = v[j];
    Extended t1 = v[j + 1];
    Extended t2 = v[j + 2];
    Extended t3 = v[j + 3];
    for (std::int64_t k = rowBegin; k < rowEnd; ++k) {
      const Extended* a = Row(k) + j;
      const Extended f = v[k];
      t0 -= a[0] * f;
      t1 -= a[1] * f;
      t2 -= a[2] * f;
      t3 -= a[3] * f;
    }
    v[j] = t0;
    v[j + 1] = t1;
    v[j + 2] = t2;
    v[j + 3] = t3;
  }
  for (; j < end; ++j) {
    Extended t = v[j];
    for (std::int64_t k = rowBegin; k < rowEnd; ++k) t -= Row(k)[j] * v[k];
    v[j] = t;
  }
}

// L y = v, L unit lower: y(i) = v(i) - sum over k < i of l(i, k) y(k). For
// each block of rows the sums over the columns before it first, row by row
// in parallel, then the block's own columns in order.
void LuFactors::ForwardL(Extended* v, RangeTeam& team) const {
  for (std::int64_t s = 0; s < n_; s += kBlock) {
    const std::int64_t e = std::min<std::int64_t>(s + kBlock, n_);
    team.ForRanges(e - s, s, [&](std::int64_t begin, std::int64_t end) {
      SubtractColumns(v, 0, s, s + begin, s + end);
    });
    for (std::int64_t i = s; i < e; ++i) {
      const Extended* row = Row(i);
      Extended t = v[i];
      for (std::int64_t k = s; k < i; ++k) t -= row[k] * v[k];
      v[i] = t;
    }
  }
}

// U z = v: z(i) = (v(i) - sum over k > i of u(i, k) z(k)) / u(i, i), blocks
// of rows from the bottom.
void LuFactors::BackwardU(Extended* v, RangeTeam& team) const {
  for (std::int64_t e = n_; e > 0;) {
    const std::int64_t s = std::max<std::int64_t>(e - kBlock, 0);
    team.ForRanges(e - s, n_ - e, [&](std::int64_t begin, std::int64_t end) {
      SubtractColumns(v, e, n_, s + begin, s + end);
    });
    for (std::int64_t i = e - 1; i >= s; --i) {
      const Extended* row = Row(i);
      Extended t = v[i];
      for (std::int64_t k = i + 1; k < e; ++k) t -= row[k] * v[k];
      v[i] = t / row[i];
    }
    e = s;
  }
}

// U^T w = v: w(k) = (v(k) - sum over l < k of u(l, k) w(l)) / u(k, k). U is
// read by rows: once a block's w is known, its rows are subtracted from the
// later entries, which the threads share by columns.
void LuFactors::ForwardUTransposed(Extended* v, RangeTeam& team) const {
  for (std::int64_t s = 0; s < n_; s += kBlock) {
    const std::int64_t e = std::min<std::int64_t>(s + kBlock, n_);
    for (std::int64_t k = s; k < e; ++k) {
      const Extended* row = Row(k);
      v[k] /= row[k];
      for (std::int64_t j = k + 1; j < e; ++j) v[j] -= row[j] * v[k];
    }
    team.ForRanges(n_ - e, e - s, [&](std::int64_t begin, std::int64_t end) {
      SubtractRows(v, s, e, e + begin, e + end);
    });
  }
}

// L^T y = v, L^T unit upper: y(k) = v(k) - sum over l > k of l(l, k) y(l),
// blocks from the bottom, L read by rows as U is above.
void LuFactors::BackwardLTransposed(Extended* v, RangeTeam& team) const {
  for (std::int64_t e = n_; e > 0;) {
    const std::int64_t s = std::max<std::int64_t>(e - kBlock, 0);
    for (std::int64_t k = e - 1; k >= s; --k) {
      const Extended* row = Row(k);
      for (std::int64_t j = s; j < k; ++j) v[j] -= row[j] * v[k];
    }
    team.ForRanges(
        s, e - s, [&](std::int64_t begin, std::int64_t end) { SubtractRows(v, s, e, begin, end); });
    e = s;
  }
}

// A = P^T L U Q^T, so A^-1 v = Q U^-1 L^-1 P v.
void LuFactors::Solve(Extended* v, RangeTeam& team) const {
  const std::vector<std::int32_t>& rowPivot = exchanges_->RowPivot;
  for (std::int64_t k = 0; k < n_; ++k) std::swap(v[k], v[rowPivot[k]]);
  ForwardL(v, team);
  BackwardU(v, team);
  const std::vector<Extended> z(v, v + n_);
  for (std::int64_t i = 0; i < n_; ++i) v[exchanges_->ColumnOrder[i]] = z[i];
}

// A^-T v = P^T L^-T U^-T Q^T v.
void LuFactors::SolveTransposed(Extended* v, RangeTeam& team) const {
  const std::vector<Extended> c(v, v + n_);
  for (std::int64_t i = 0; i < n_; ++i) v[i] = c[exchanges_->ColumnOrder[i]];
  ForwardUTransposed(v, team);
  BackwardLTransposed(v, team);
  const std::vector<std::int32_t>& rowPivot = exchanges_->RowPivot;
  for (std::int64_t k = n_ - 1; k >= 0; --k) std::swap(v[k], v[rowPivot[k]]);
}

std::vector<Extended> LuFactors::AbsoluteProductRowSums() const {
  std::vector<Extended> u(static_cast<std::size_t>(n_), 0);
  for (std::int64_t i = 0; i < n_; ++i) {
    const Extended* row = Row(i);
    for (std::int64_t k = i; k < n_; ++k) u[i] += std::fabs(row[k]);
  }
  std::vector<Extended> g(u);
  for (std::int64_t i = 1; i < n_; ++i) {
    const Extended* row = Row(i);
    Extended sum = g[i];
    for (std::int64_t k = 0; k < i; ++k) sum += std::fabs(row[k]) * u[k];
    g[i] = sum;
  }
  const std::vector<std::int32_t>& rowPivot = exchanges_->RowPivot;
  for (std::int64_t k = n_ - 1; k >= 0; --k) std::swap(g[k], g[rowPivot[k]]);
  return g;
}

bool LuFactors::OddExchanges() const {
  bool odd = false;
  for (std::int64_t k = 0; k < n_; ++k) odd ^= exchanges_->RowPivot[k] != k;
  // A cycle of length c of the column order is c - 1 exchanges.
  std::vector<bool> seen(static_cast<std::size_t>(n_), false);
  for (std::int32_t start = 0; start < n_; ++start) {
    for (std::int32_t j = start; !seen[j]; j = exchanges_->ColumnOrder[j]) {
      seen[j] = true;
      if (j != start) odd = !odd;
    }
  }
  return odd;
}
