/*
 * Picks a power of two near a largest entry and applies the inverse scaled by it in place,
 * splitting the scaling around the factors' solve.
 */
#include "core/UnitInverse.h"

#include <algorithm>
#include <cmath>
#include <limits>

Extended UnitOf(Extended largestEntry) {
  // The negated comparison also catches NaN, for which ilogb gives no usable exponent.
  if (!(largestEntry > 0) || !std::isfinite(largestEntry)) return 1;
  // Not below the least normal number, whose inverse is still finite.
  const int exponent =
      std::max(std::ilogb(largestEntry), std::numeric_limits<Extended>::min_exponent - 1);
  return std::ldexp(Extended{1}, exponent);
}

// The division truncates and after_ takes the remainder: for 2^-5, before_ is -2 and after_ is -3.
UnitInverse::UnitInverse(const LuFactors& factors, Extended unit, RangeTeam& team)
    : factors_(factors),
      before_(std::ilogb(unit) / 2),
      after_(std::ilogb(unit) - before_),
      team_(team) {}

void UnitInverse::Solve(Extended* v) const {
  Scale(v, before_);
  factors_.Solve(v, team_);
  Scale(v, after_);
}

void UnitInverse::SolveTransposed(Extended* v) const {
  Scale(v, before_);
  factors_.SolveTransposed(v, team_);
  Scale(v, after_);
}

void UnitInverse::Scale(Extended* v, int exponent) const {
  if (exponent == 0) return;
  for (std::int32_t i = 0; i < factors_.Order(); ++i) v[i] = std::ldexp(v[i], exponent);
}
