#pragma once

#include <cmath>

#include "core/Extended.h"

// Error-free transformations of Extended values: exact when the x87 unit
// rounds to nearest and nothing overflows or underflows (the halves' and
// the parts' products then stay normal).

// value = high + low exactly, each with at most 32 significant bits.
template <class Half>
struct HalvesOf {
  Half high;
  Half low;
};
using Halves = HalvesOf<Extended>;
// Halves held as doubles, exact where a value's halves lie in double's
// normal range: half the memory, and the x87 unit loads them faster.
using NarrowHalves = HalvesOf<double>;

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

// Split for |value| <= kLargestSplit, where the splitter's product stays
// finite.
inline Halves SplitInRange(Extended value) {
  const Extended product = error_free_detail::kSplitter * value;
  const Extended high = product - (product - value);
  return {high, value - high};
}

inline Halves Split(Extended value) {
  using namespace error_free_detail;
  if (std::fabs(value) > kLargestSplit) {
    const Halves scaled = Split(value / kSplitScale);
    return {scaled.high * kSplitScale, scaled.low * kSplitScale};
  }
  return SplitInRange(value);
}

// Dekker's product: a b = value + error, the halves' products being exact
// in the 64 bits of Extended (narrow halves are widened exactly first).
template <class AHalf, class BHalf>
ExactParts TwoProduct(Extended a, const HalvesOf<AHalf>& aHalves, Extended b,
                      const HalvesOf<BHalf>& bHalves) {
  const Extended ah = aHalves.high;
  const Extended al = aHalves.low;
  const Extended bh = bHalves.high;
  const Extended bl = bHalves.low;
  const Extended p = a * b;
  const Extended e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
  return {p, e};
}

// Knuth's two-sum: a + b = value + error, with no condition on the order of
// magnitudes.
inline ExactParts TwoSum(Extended a, Extended b) {
  const Extended t = a + b;
  const Extended z = t - a;
  return {t, (a - (t - z)) + (b - z)};
}
