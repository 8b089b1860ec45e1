#include "core/MulMatrix.h"

#include <cmath>

#include "core/Fault.h"
#include "core/MatrixIndex.h"

namespace {

// The inputs are finite, so a result that is not comes from an overflow on
// the way (an infinite term, or infinities of both signs cancelling to NaN).
void RaiseIfOverflowed(Extended result) {
  if (!std::isfinite(result)) RaiseFault(FaultKind::kOverflow);
}

}  // namespace

void MulMatrix(const axtype& augmented, const axtype& solution, axtype& shown, std::int32_t rows,
               std::int32_t inner, std::int32_t cols) {
  const std::int64_t leftColumns = std::int64_t{rows} + cols;
  for (std::int64_t i = 1; i <= rows; ++i) {
    for (std::int64_t j = 1; j <= cols; ++j) {
      Extended sum = 0;
      for (std::int64_t k = 1; k <= inner; ++k) {
        sum += augmented[ElementIndex(i, k, leftColumns)] * solution[ElementIndex(k, j, cols)];
      }
      RaiseIfOverflowed(sum);
      shown[ElementIndex(i, j, cols)] = sum;
    }
  }
}

void SubtractRightSides(const axtype& augmented, axtype& shown, std::int32_t n, std::int32_t m) {
  const std::int64_t columns = std::int64_t{n} + m;
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= m; ++j) {
      const Extended residual =
          shown[ElementIndex(i, j, m)] - augmented[ElementIndex(i, n + j, columns)];
      RaiseIfOverflowed(residual);
      shown[ElementIndex(i, j, m)] = residual;
    }
  }
}
