#pragma once

#include <cstdint>
#include <vector>

#include "core/Extended.h"
#include "core/PivotExchanges.h"
#include "core/RangeTeam.h"

// Powers of two that equilibrate A (n x n, rows `stride` apart): row i of A
// divided by 2^row[i] has its largest magnitude in [1, 2), and column j of
// that row-scaled matrix divided by 2^column[j] has too (0 for a zero row
// or column). Scaling A's rows or columns by powers of two changes these
// exponents by the same powers and leaves R A C, with R = diag(2^-row) and
// C = diag(2^-column), as it was: the diagnostics work on R A and R A C, so
// that their figures do not depend on such a scaling.
struct Equilibration {
  std::vector<int> row;
  std::vector<int> column;
};

Equilibration EquilibrationOf(const Extended* rows, std::int32_t n, std::int64_t stride,
                              RangeTeam& team);

// ||R A C||inf.
Extended EquilibratedNorm(const Extended* rows, std::int32_t n, std::int64_t stride,
                          const Equilibration& scales, RangeTeam& team);

// [R A | R B] of the n rows of n + m values `fromStride` apart, into `to`,
// rows n + m apart.
void CopyRowScaled(const Extended* from, std::int64_t fromStride, std::int32_t n, std::int32_t m,
                   const std::vector<int>& rowExponents, Extended* to, RangeTeam& team);

// The factors of R A from those of A (n x n, rows `fromStride` apart), into
// `to`, rows n apart: with P A Q = L U and R' = P R P^T, the same exchanges
// give P (R A) Q = (R' L R'^-1) (R' U).
void CopyFactorsOfRowScaled(const Extended* from, std::int64_t fromStride, std::int32_t n,
                            const PivotExchanges& exchanges, const std::vector<int>& rowExponents,
                            Extended* to, RangeTeam& team);
