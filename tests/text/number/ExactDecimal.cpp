/*
 * Builds exact decimal texts and exact halfway points between neighbouring Extended values, using
 * 113-bit arithmetic.
 */
#include "tests/text/number/ExactDecimal.h"

#include <quadmath.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {
// Enough for the longest expansion: a midpoint below the smallest denormal,
// 2^-16446, has about 11500 significant digits.
constexpr int kExactPrecision = 12000;
}  // namespace

std::string ExactDecimal(Quad x) {
  // The 32 spare bytes hold the sign, first digit, point, exponent and terminating null.
  std::vector<char> buffer(kExactPrecision + 32);
  quadmath_snprintf(buffer.data(), buffer.size(), "%.*Qe", kExactPrecision, x);
  std::string text = buffer.data();
  const std::size_t exponentAt = text.find('e');
  // Trailing zeros go, and the point too if nothing follows it: "5.000e-01" becomes "5e-01".
  std::size_t digitsEnd = text.find_last_not_of('0', exponentAt - 1) + 1;
  if (text[digitsEnd - 1] == '.') --digitsEnd;
  return text.erase(digitsEnd, exponentAt - digitsEnd);
}

Quad MidpointAbove(Extended lower) {
  const Extended upper = std::nextafter(lower, std::numeric_limits<Extended>::infinity());
  // Above the largest finite value the next one is infinity, so the spacing below it is used
  // instead.
  const Quad step = std::isinf(upper)
                        ? static_cast<Quad>(lower) - std::nextafter(lower, Extended{0})
                        : static_cast<Quad>(upper) - static_cast<Quad>(lower);
  return static_cast<Quad>(lower) + step / 2;
}
