/*
 * Multiplies the pivots with the exponent held apart, then splits the product's decimal logarithm
 * into mantissa and exponent. The sign is tracked separately, because the logarithm needs a
 * positive value.
 */
#include "core/Determinant.h"

#include <quadmath.h>

#include <cmath>

Determinant DeterminantOf(const LuFactors& factors) {
  // |product| = fraction * 2^binaryExponent, 0.5 <= fraction < 1.
  Extended fraction = 1;
  std::int64_t binaryExponent = 0;
  bool negative = factors.OddExchanges();
  for (std::int64_t k = 0; k < factors.Order(); ++k) {
    const Extended pivot = factors.Pivot(k);
    // A zero pivot makes the determinant 0, which has no logarithm.
    if (pivot == 0) return {};
    negative ^= pivot < 0;
    int exponent = 0;
    fraction *= std::frexp(std::fabs(pivot), &exponent);
    binaryExponent += exponent;
    // Two fractions in [0.5, 1) can multiply to as little as 0.25, so each step normalizes again.
    fraction = std::frexp(fraction, &exponent);
    binaryExponent += exponent;
  }
  const __float128 decimalLog = static_cast<__float128>(binaryExponent) * log10q(2) +
                                log10q(static_cast<__float128>(fraction));
  // Rounding down keeps the mantissa at least 1 for small products too: 0.05 has logarithm -1.301,
  // giving exponent -2 and mantissa 5.
  const __float128 decimalExponent = floorq(decimalLog);
  Determinant determinant{static_cast<Extended>(powq(10, decimalLog - decimalExponent)),
                          static_cast<std::int64_t>(decimalExponent)};
  // The power can round up to 10 itself.
  if (determinant.mantissa >= 10) {
    determinant.mantissa /= 10;
    ++determinant.exponent;
  }
  if (negative) determinant.mantissa = -determinant.mantissa;
  return determinant;
}
