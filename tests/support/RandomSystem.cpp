/*
 * Draws the (n + m) * n entries in storage order from one seeded generator, so a seed repeats its
 * system.
 */
#include "tests/support/RandomSystem.h"

#include <random>

axtype RandomSystem(std::int32_t n, std::int32_t m, std::uint64_t seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> entry(-1.0, 1.0);
  axtype augmented;
  augmented.SetLength((std::int64_t{n} + m) * n);
  for (std::int64_t e = 0; e < augmented.Length(); ++e) augmented[e] = entry(generator);
  return augmented;
}
