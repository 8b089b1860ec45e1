#include "core/FactorsInverse.h"

#include <algorithm>

#include "core/ItemPasses.h"
#include "core/RowProducts.h"

namespace {

// Rows of a triangular inverse one item solves together.
constexpr std::int64_t kGroupRows = 4;

// Rows first .. first + 3 of V (rows n apart, at `rows`, zero on entry),
// V T = I for a triangular T given by w(t) = T's column t above the
// diagonal (w(t)[l] = T(l, t) for l < t) and its diagonal d(t): for t =
// first, first + 1, ... in turn,
//   v(r, t) = (delta(t, first + r) - sum over l = first .. t - 1 of v(r, l) w(t)[l]) / d(t),
// each row zero before its own index.
template <class Column, class Diagonal>
void InverseRows(Extended* rows, std::int64_t n, std::int64_t first, const Column& w,
                 const Diagonal& d) {
  for (std::int64_t t = first; t < n; ++t) {
    const Extended* column = w(t);
    Extended s[kGroupRows] = {};
    for (std::int64_t l = first; l < t; ++l) {
      const Extended c = column[l];
      for (std::int64_t r = 0; r < kGroupRows; ++r) s[r] += rows[r * n + l] * c;
    }
    const Extended diagonal = d(t);
    for (std::int64_t r = 0; r < kGroupRows; ++r) {
      rows[r * n + t] = ((t == first + r ? 1 : 0) - s[r]) / diagonal;
    }
  }
}

// The rows of V for V T = I, n rows padded to whole groups, in passes.
template <class Column, class Diagonal>
std::vector<Extended> InverseByRows(std::int64_t n, const Column& w, const Diagonal& d,
                                    RangeTeam& team,
                                    const std::function<void(std::int64_t)>& passed) {
  const std::int64_t groups = (n + kGroupRows - 1) / kGroupRows;
  std::vector<Extended> v(static_cast<std::size_t>(groups * kGroupRows * n), 0);
  ForItemsInPasses(
      team, groups, kGroupRows * n * n / 2,
      [&](std::int64_t item, std::int64_t) {
        // The early groups cost the most: they alternate with the late ones.
        const std::int64_t g = item % 2 == 0 ? item / 2 : groups - 1 - item / 2;
        InverseRows(v.data() + g * kGroupRows * n, n, g * kGroupRows, w, d);
      },
      [&](std::int64_t begin, std::int64_t end) {
        passed(std::min(n, end * kGroupRows) - std::min(n, begin * kGroupRows));
      });
  return v;
}

// M = U^-1 L^-1 = Y X; X and Y go once M is formed.
std::vector<Extended> InverseOfTriangles(const LuFactors& factors, RangeTeam& team,
                                         const std::function<void(std::int64_t)>& passed) {
  const std::int64_t n = factors.Order();
  // X^T by rows: X^T L^T = I, L^T's column t is L's row t, unit diagonal.
  const std::vector<Extended> xt = InverseByRows(
      n, [&](std::int64_t t) { return factors.FactorRow(t); },
      [](std::int64_t) { return Extended{1}; }, team, passed);
  std::vector<Extended> y;
  {
    // Y U = I needs U's columns: U^T by rows.
    std::vector<Extended> ut(static_cast<std::size_t>(n * n), 0);
    for (std::int64_t l = 0; l < n; ++l) {
      const Extended* row = factors.FactorRow(l);
      for (std::int64_t t = l + 1; t < n; ++t) ut[t * n + l] = row[t];
    }
    y = InverseByRows(
        n, [&](std::int64_t t) { return ut.data() + t * n; },
        [&](std::int64_t t) { return factors.Pivot(t); }, team, passed);
  }
  // M = Y X: rows of Y against rows of X^T, both zero before their index.
  constexpr std::int64_t kBlockRows = 8;
  std::vector<Extended> m(static_cast<std::size_t>(n * n));
  ForItemsInPasses(
      team, (n + kBlockRows - 1) / kBlockRows, kBlockRows * n * n / 3,
      [&](std::int64_t item, std::int64_t) {
        const std::int64_t i0 = item * kBlockRows;
        const std::int64_t i1 = std::min(n, i0 + kBlockRows);
        ProductRows(y.data(), xt.data(), m.data() + i0 * n, n, i0, i1, true);
      },
      [&](std::int64_t begin, std::int64_t end) {
        passed(std::min(n, end * kBlockRows) - std::min(n, begin * kBlockRows));
      });
  return m;
}

}  // namespace

std::vector<Extended> InverseOfFactors(const LuFactors& factors, RangeTeam& team,
                                       const std::function<void(std::int64_t)>& passed) {
  const std::int64_t n = factors.Order();
  const std::vector<Extended> m = InverseOfTriangles(factors, team, passed);
  // A^-1 = Q M P: row i of M is row ColumnOrder[i] of A^-1, its column k
  // the column P's exchanges took to place k.
  const PivotExchanges& exchanges = factors.Exchanges();
  std::vector<std::int32_t> placed(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) placed[k] = static_cast<std::int32_t>(k);
  for (std::int64_t k = 0; k < n; ++k) std::swap(placed[k], placed[exchanges.RowPivot[k]]);
  std::vector<Extended> inverse(static_cast<std::size_t>(n * n));
  for (std::int64_t i = 0; i < n; ++i) {
    Extended* row = inverse.data() + std::int64_t{exchanges.ColumnOrder[i]} * n;
    for (std::int64_t k = 0; k < n; ++k) row[placed[k]] = m[i * n + k];
  }
  return inverse;
}
