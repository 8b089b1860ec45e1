/*
 * Wraps each solve with the factors in two power-of-two scalings of v.
 */
#include "core/ScaledInverse.h"

#include <cmath>

void ScaledInverse::Solve(Extended* v) const {
  Scale(v, before_);
  factors_.Solve(v, team_);
  Scale(v, after_);
}

void ScaledInverse::SolveTransposed(Extended* v) const {
  // Transposing reverses the product, so after_ comes first.
  Scale(v, after_);
  factors_.SolveTransposed(v, team_);
  Scale(v, before_);
}

void ScaledInverse::Scale(Extended* v, const std::vector<int>& exponents) const {
  // Exact within range: 3 with exponent -2 gives 0.75.
  for (std::size_t i = 0; i < exponents.size(); ++i) v[i] = std::ldexp(v[i], exponents[i]);
}
