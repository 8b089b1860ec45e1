#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/Extended.h"
#include "core/LuFactors.h"
#include "core/RangeTeam.h"

// Applies D2 A^-1 D1, or its transpose D1 A^-T D2, in place, A given by its
// factors and D1 = diag(2^before), D2 = diag(2^after) (an empty list of
// exponents stands for the identity): the inverse of a row- and
// column-scaled A without forming its factors.
class ScaledInverse {
 public:
  ScaledInverse(const LuFactors& factors, std::vector<int> before, std::vector<int> after,
                RangeTeam& team)
      : factors_(factors), before_(std::move(before)), after_(std::move(after)), team_(team) {}

  std::int32_t Order() const { return factors_.Order(); }
  void Solve(Extended* v) const;
  void SolveTransposed(Extended* v) const;

 private:
  void Scale(Extended* v, const std::vector<int>& exponents) const;

  const LuFactors& factors_;
  std::vector<int> before_;
  std::vector<int> after_;
  RangeTeam& team_;
};
