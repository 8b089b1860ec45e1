/*
 * Sums the coefficients' magnitudes, skipping each row's right-hand sides, and compares the total
 * with an absolute threshold, so scaling a matrix can change the verdict.
 */
#include "core/ZeroTest.h"

#include <cmath>

#include "core/Fault.h"
#include "core/MatrixIndex.h"

Extended CoefficientAbsSum(const axtype& augmented, std::int32_t n, std::int32_t m) {
  const std::int64_t columns = std::int64_t{n} + m;
  Extended sum = 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= n; ++j) sum += std::fabs(augmented[ElementIndex(i, j, columns)]);
  }
  // Every term is non-negative, so an overflow anywhere leaves the sum infinite.
  if (std::isinf(sum)) RaiseFault(FaultKind::kOverflow);
  return sum;
}

// A NaN sum compares false, so such a matrix is not taken for zero.
bool LooksLikeZeroMatrix(const axtype& augmented, std::int32_t n, std::int32_t m) {
  return CoefficientAbsSum(augmented, n, m) < kZeroMatrixThreshold;
}
