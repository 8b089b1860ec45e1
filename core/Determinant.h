#pragma once

#include <cstdint>

#include "core/Extended.h"
#include "core/LuFactors.h"

// A determinant as mantissa * 10^exponent with 1 <= |mantissa| < 10, so that
// no order and no size of pivots can overflow it (4000 pivots of 1e4000 give
// an exponent of 16 million). 0 stands as mantissa 0, exponent 0.
struct Determinant {
  Extended mantissa = 0;
  std::int64_t exponent = 0;
};

// det A = (-1)^(exchanges) times the product of the pivots. The product is
// kept as a fraction and a binary exponent, then turned decimal in
// __float128, which holds the logarithm of any such exponent to far more
// places than the mantissa shows.
Determinant DeterminantOf(const LuFactors& factors);
