#include "core/LuFactors.h"

#include <algorithm>
#include <utility>

namespace {

// Rows or columns a block of a triangular solve takes. The block's own part
// runs on one thread (about n * kBlock / 2 multiply-adds per solve), the rest
// costs one pass of the team per block.
constexpr std::int64_t kBlock = 64;

}  // namespace

// L y = v, L unit lower: y(i) = v(i) - sum over k < i of l(i, k) y(k). For
// each block of rows the sums over the columns before it first, row by row
// in parallel, then the block's own columns in order.
void LuFactors::ForwardL(Extended* v, RangeTeam& team) const {
  for (std::int64_t s = 0; s < n_; s += kBlock) {
    const std::int64_t e = std::min<std::int64_t>(s + kBlock, n_);
    team.ForRanges(e - s, s, [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t i = s + begin; i < s + end; ++i) {
        const Extended* row = Row(i);
        Extended t = v[i];
        for (std::int64_t k = 0; k < s; ++k) t -= row[k] * v[k];
        v[i] = t;
      }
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
      for (std::int64_t i = s + begin; i < s + end; ++i) {
        const Extended* row = Row(i);
        Extended t = v[i];
        for (std::int64_t k = e; k < n_; ++k) t -= row[k] * v[k];
        v[i] = t;
      }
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
      for (std::int64_t k = s; k < e; ++k) {
        const Extended* row = Row(k);
        for (std::int64_t j = e + begin; j < e + end; ++j) v[j] -= row[j] * v[k];
      }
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
    team.ForRanges(s, e - s, [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t k = s; k < e; ++k) {
        const Extended* row = Row(k);
        for (std::int64_t j = begin; j < end; ++j) v[j] -= row[j] * v[k];
      }
    });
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
