/*
 * Lays out small systems in flat arrays and measures how well a solution fits them. Most loops
 * address elements by 1-based row and column plus the row width, which is n + m for the system but
 * m for the solution; MatrixOf counts from 0 instead. The measures start from 0, so an empty array
 * yields 0.
 */
#include "tests/core/AugmentedSystem.h"

#include <algorithm>
#include <cmath>

#include "core/MatrixIndex.h"

axtype AugmentedOf(const Rows& a, const Rows& b) {
  const auto n = static_cast<std::int64_t>(a.size());
  // An empty b gives m = 0, and the loop over its columns then never touches it. Otherwise b needs
  // a row for each row of a, none shorter than its first.
  const std::int64_t m = b.empty() ? 0 : static_cast<std::int64_t>(b.front().size());
  axtype augmented;
  augmented.SetLength(n * (n + m));
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= n; ++j) augmented[ElementIndex(i, j, n + m)] = a[i - 1][j - 1];
    for (std::int64_t j = 1; j <= m; ++j)
      augmented[ElementIndex(i, n + j, n + m)] = b[i - 1][j - 1];
  }
  return augmented;
}

axtype MatrixOf(const Rows& rows, std::int64_t columns) {
  axtype matrix;
  matrix.SetLength(static_cast<std::int64_t>(rows.size()) * columns);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::int64_t j = 0; j < columns; ++j) {
      matrix[static_cast<std::int64_t>(i) * columns + j] = rows[i][j];
    }
  }
  return matrix;
}

std::vector<Extended> ElementsOf(const axtype& array) {
  return std::vector<Extended>(array.Data(), array.Data() + array.Length());
}

Extended MaxResidual(const axtype& augmented, const axtype& solution, std::int32_t n,
                     std::int32_t m) {
  Extended largest = 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= m; ++j) {
      // Starts from -B and adds the products: A = 2, X = 2.5 and B = 6 give -6 + 5 = -1, which
      // counts as 1.
      Extended residual = -augmented[ElementIndex(i, n + j, n + m)];
      for (std::int64_t k = 1; k <= n; ++k) {
        residual += augmented[ElementIndex(i, k, n + m)] * solution[ElementIndex(k, j, m)];
      }
      largest = std::max(largest, std::fabs(residual));
    }
  }
  return largest;
}

// m only widens the row step: the row 1, -3 | 9 gives 4.
Extended CoefficientRowSumNorm(const axtype& augmented, std::int32_t n, std::int32_t m) {
  Extended norm = 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    Extended rowSum = 0;
    for (std::int64_t j = 1; j <= n; ++j) rowSum += std::fabs(augmented[ElementIndex(i, j, n + m)]);
    norm = std::max(norm, rowSum);
  }
  return norm;
}

Extended MaxMagnitude(const axtype& array) {
  Extended largest = 0;
  for (std::int64_t e = 0; e < array.Length(); ++e)
    largest = std::max(largest, std::fabs(array[e]));
  return largest;
}
