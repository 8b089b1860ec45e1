#pragma once

#include <cstdint>
#include <vector>

#include "core/Extended.h"
#include "core/RangeTeam.h"

// The residuals of a solution X (n x m, row after row) of the system
// [A | B] kept at `system` (n rows of n + m), column by column: for column j
// and row i, at j * n + i,
//   residual = b(i, j) - sum over k of a(i, k) x(k, j), rounded to Extended
//              once;
//   magnitude = sum over k of |a(i, k)| |x(k, j)|, in Extended;
//   scale     = magnitude + |b(i, j)|, what the residual's rounding error is
//               relative to.
// Each product is formed exactly as the sum of two Extended values (Dekker's
// product: the 64-bit significands split into halves of 32 bits, whose
// products the x87 unit holds exactly) and the sum is compensated (Ogita,
// Rump and Oishi's Dot2): as if summed with twice the 64 bits of Extended,
// which is both closer than __float128's 113 bits and, in hardware, several
// times faster than its software arithmetic.
// Rows are shared by the team's threads; each sum runs in column order.
struct WideResidual {
  std::vector<Extended> residual;
  std::vector<Extended> magnitude;
  std::vector<Extended> scale;
};

WideResidual WideResidualOf(const Extended* system, std::int32_t n, std::int32_t m,
                            const Extended* solution, RangeTeam& team);

// Bound on |computed residual - exact residual| as a multiple of the scale,
// beyond the final rounding to Extended: gamma(n + 1)^2 of Dot2 with
// u = 2^-64, doubled for the scale's own rounding.
Extended WideResidualError(std::int32_t n);
