#pragma once

#include <cstdint>

#include "core/Extended.h"
#include "core/LuFactors.h"
#include "core/RangeTeam.h"

// The power of two that the diagnostics divide A and B by, near the largest |a(i, j)| (1 when A is
// zero): the sums of huge entries cannot overflow nor the products of tiny ones underflow, and no
// bit in range changes.
Extended UnitOf(Extended largestEntry);

// Applies (A / unit)^-1 = unit A^-1, or its transpose, in place, A given by
// its factors and unit a power of two: half of unit's exponent before the
// solve and the rest after, so that neither the solve's input nor its output
// leaves the range when A is huge or tiny.
class UnitInverse {
 public:
  UnitInverse(const LuFactors& factors, Extended unit, RangeTeam& team);

  std::int32_t Order() const { return factors_.Order(); }
  void Solve(Extended* v) const;
  void SolveTransposed(Extended* v) const;

 private:
  void Scale(Extended* v, int exponent) const;

  const LuFactors& factors_;
  int before_;
  int after_;
  RangeTeam& team_;
};
