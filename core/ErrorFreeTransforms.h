#pragma once

#include <cmath>

#include "core/Extended.h"

// Error-free transformations of Extended values: exact when the x87 unit
// rounds to nearest and nothing overflows or underflows (the halves' and
// the parts' products then stay normal).

// value = high + low exactly, each with at most 32 significant bits.
struct Halves {
  Extended high;
  Extended low;
};

// A rounded result and the error that makes it exact: exact = value + error.
struct ExactParts {
  Extended value;
  Extended error;
};

namespace error_free_detail {

// 2^32 + 1 splits a 64-bit significand into two halves of 32 bits
// (Veltkamp).
inline constexpr Extended kSplitter = 0x1p32L + 1;
// Above this the splitter's product would overflow; such values are split
// scaled down by 2^64, which is exact.
inline constexpr Extended kLargestSplit = 0x1p16000L;
inline constexpr Extended kSplitScale = 0x1p64L;

}  // namespace error_free_detail

inline Halves Split(Extended value) {
  using namespace error_free_detail;
  if (std::fabs(value) > kLargestSplit) {
    const Halves scaled = Split(value / kSplitScale);
    return {scaled.high * kSplitScale, scaled.low * kSplitScale};
  }
  const Extended product = kSplitter * value;
  const Extended high = product - (product - value);
  return {high, value - high};
}

// Dekker's product: a b = value + error, the halves' products being exact
// in the 64 bits of Extended.
inline ExactParts TwoProduct(Extended a, const Halves& aHalves, Extended b, const Halves& bHalves) {
  const Extended p = a * b;
  const Extended e = ((aHalves.high * bHalves.high - p) + aHalves.high * bHalves.low +
                      aHalves.low * bHalves.high) +
                     aHalves.low * bHalves.low;
  return {p, e};
}

// Knuth's two-sum: a + b = value + error, with no condition on the order of
// magnitudes.
inline ExactParts TwoSum(Extended a, Extended b) {
  const Extended t = a + b;
  const Extended z = t - a;
  return {t, (a - (t - z)) + (b - z)};
}
