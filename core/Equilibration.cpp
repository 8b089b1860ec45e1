/*
 * Computes power-of-two scales for a matrix and applies them to its norm, its rows and its
 * factors. EquilibrationOf comes first, as the other functions take its exponents. The team shares
 * the work by rows, and each range writes only its own rows, except for the column maxima, which
 * are merged under a lock. Scaling by ldexp changes only exponents, so it adds no rounding error
 * while values stay in the normal range.
 */
#include "core/Equilibration.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "core/LargestMagnitude.h"

namespace {

// The exponent e with largest / 2^e in [1, 2); 0 for 0.
int ExponentOf(Extended largest) { return largest > 0 ? std::ilogb(largest) : 0; }

}  // namespace

Equilibration EquilibrationOf(const Extended* rows, std::int32_t n, std::int64_t stride,
                              RangeTeam& team) {
  Equilibration scales{std::vector<int>(static_cast<std::size_t>(n)),
                       std::vector<int>(static_cast<std::size_t>(n))};
  // The row exponents must be complete before the column pass, which reads them. A row (3, -12)
  // has largest magnitude 12 and gets exponent 3, as 12 / 8 = 1.5.
  team.ForRanges(n, n, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i)
      scales.row[i] = ExponentOf(LargestMagnitude(rows + i * stride, n));
  });
  // Each range's column maxima of R A, merged: a maximum does not depend on
  // the order in which they come.
  std::vector<Extended> largest(static_cast<std::size_t>(n), 0);
  std::mutex merge;
  team.ForRanges(n, n, [&](std::int64_t begin, std::int64_t end) {
    std::vector<Extended> own(static_cast<std::size_t>(n), 0);
    for (std::int64_t i = begin; i < end; ++i) {
      const Extended* row = rows + i * stride;
      for (std::int64_t j = 0; j < n; ++j)
        own[j] = std::fmax(own[j], std::ldexp(std::fabs(row[j]), -scales.row[i]));
    }
    // Each range scans into its own maxima and takes the lock once, not for every entry.
    const std::lock_guard lock(merge);
    for (std::int64_t j = 0; j < n; ++j) largest[j] = std::fmax(largest[j], own[j]);
  });
  for (std::int64_t j = 0; j < n; ++j) scales.column[j] = ExponentOf(largest[j]);
  return scales;
}

Extended EquilibratedNorm(const Extended* rows, std::int32_t n, std::int64_t stride,
                          const Equilibration& scales, RangeTeam& team) {
  std::vector<Extended> sums(static_cast<std::size_t>(n), 0);
  team.ForRanges(n, n, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      const Extended* row = rows + i * stride;
      Extended sum = 0;
      // Both exponents go into one ldexp, so no intermediate value can overflow or underflow
      // between two scalings.
      for (std::int64_t j = 0; j < n; ++j)
        sum += std::ldexp(std::fabs(row[j]), -scales.row[i] - scales.column[j]);
      sums[i] = sum;
    }
  });
  return LargestMagnitude(sums.data(), n);
}

void CopyRowScaled(const Extended* from, std::int64_t fromStride, std::int32_t n, std::int32_t m,
                   const std::vector<int>& rowExponents, Extended* to, RangeTeam& team) {
  // The width takes in the right sides: scaling B along with A leaves the solution unchanged.
  const std::int64_t width = std::int64_t{n} + m;
  team.ForRanges(n, width, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      const Extended* row = from + i * fromStride;
      Extended* copy = to + i * width;
      for (std::int64_t j = 0; j < width; ++j) copy[j] = std::ldexp(row[j], -rowExponents[i]);
    }
  });
}

void CopyFactorsOfRowScaled(const Extended* from, std::int64_t fromStride, std::int32_t n,
                            const PivotExchanges& exchanges, const std::vector<int>& rowExponents,
                            Extended* to, RangeTeam& team) {
  // The exponent of the row that stands at each place after the exchanges.
  std::vector<int> placed = rowExponents;
  // The swaps must run in ascending k, as they did on the rows: exponents (1, 2, 3) with RowPivot
  // (2, 2, 2) become (3, 2, 1), then (3, 1, 2).
  for (std::int64_t k = 0; k < n; ++k) std::swap(placed[k], placed[exchanges.RowPivot[k]]);
  team.ForRanges(n, n, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      const Extended* row = from + i * fromStride;
      Extended* copy = to + i * n;
      // A multiplier relates row i to pivot row k, so it takes both scales: with exponents 3 at k
      // and 1 at i, 0.5 becomes 0.5 * 2^2 = 2. L's unit diagonal stays 1 and is not stored; that
      // place holds U's pivot.
      for (std::int64_t k = 0; k < i; ++k) copy[k] = std::ldexp(row[k], placed[k] - placed[i]);
      for (std::int64_t k = i; k < n; ++k) copy[k] = std::ldexp(row[k], -placed[i]);
    }
  });
}
