/*
 * Holds EstimateOneNorm to norms computed exactly from small dense matrices. A builder fills a
 * Dense, Estimate hands the estimator two callbacks that multiply a vector in place by the matrix
 * or by its transpose, and the tests compare the result with OneNorm of the same matrix. The
 * estimator is given just the order and these products, not the elements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/NormEstimate.h"

namespace {

// A dense n x n matrix, row after row, applied to vectors in place.
struct Dense {
  std::int32_t n;
  std::vector<Extended> a;

  Extended& At(std::int64_t i, std::int64_t j) { return a[i * n + j]; }
  Extended At(std::int64_t i, std::int64_t j) const { return a[i * n + j]; }

  // The product is gathered in a separate vector because every row reads all of v: written in
  // place, element 0 would already be changed when row 1 reads it. Swapping the indices of At
  // gives the transposed product without a second matrix.
  void Apply(Extended* v, bool transposed) const {
    std::vector<Extended> product(static_cast<std::size_t>(n), 0);
    for (std::int64_t i = 0; i < n; ++i) {
      for (std::int64_t k = 0; k < n; ++k) product[i] += (transposed ? At(k, i) : At(i, k)) * v[k];
    }
    std::copy(product.begin(), product.end(), v);
  }

  Extended OneNorm() const {
    Extended largest = 0;
    for (std::int64_t j = 0; j < n; ++j) {
      Extended sum = 0;
      for (std::int64_t i = 0; i < n; ++i) sum += std::fabs(At(i, j));
      largest = std::fmax(largest, sum);
    }
    return largest;
  }
};

Dense Identity(std::int32_t n) {
  Dense b{n, std::vector<Extended>(static_cast<std::size_t>(n) * n, 0)};
  for (std::int64_t i = 0; i < n; ++i) b.At(i, i) = 1;
  return b;
}

// I + h u w^T with u = e(p) - e(q), w = e(c) - 2 e(c + gap) + e(c + 2 gap):
// Hager's iterates tie exactly (B 1 = 1, B^T 1 = 1), its first column has
// norm 1, and with an even gap the alternating vector's weights on the
// three columns are a second difference of a linear function, 0. Its norm
// is 4 h + 1.
Dense TiedIterates(std::int32_t n, Extended h, std::int64_t p, std::int64_t q, std::int64_t c,
                   std::int64_t gap) {
  Dense b = Identity(n);
  const std::int64_t columns[] = {c, c + gap, c + 2 * gap};
  const Extended weights[] = {1, -2, 1};
  for (int k = 0; k < 3; ++k) {
    // Adding to the identity instead of assigning keeps the diagonal 1 where p or q is also one of
    // the columns: with p = 3, q = 4, c = 0, gap = 2 and h = 2^30, element (4, 4) becomes 1 -
    // 2^30.
    b.At(p, columns[k]) += h * weights[k];
    b.At(q, columns[k]) -= h * weights[k];
  }
  return b;
}

Dense RandomDense(std::int32_t n, std::uint64_t seed) {
  std::mt19937_64 generator(seed);
  std::uniform_int_distribution<int> entry(-1000, 1000);
  Dense b{n, std::vector<Extended>(static_cast<std::size_t>(n) * n)};
  // Integers of magnitude at most 1000 keep the column sums exact: at order 60 none exceeds
  // 60,000.
  for (Extended& value : b.a) value = entry(generator);
  return b;
}

Extended Estimate(const Dense& b) {
  return EstimateOneNorm(
      b.n, [&](Extended* v) { b.Apply(v, false); }, [&](Extended* v) { b.Apply(v, true); });
}

struct EstimateCase {
  std::string name;
  Dense b;
};

std::vector<EstimateCase> Cases() {
  return {
      {"TiesOfOrder12", TiedIterates(12, 0x1p20L, 1, 3, 5, 2)},
      {"TiesOfOrder40", TiedIterates(40, 0x1p30L, 0, 1, 10, 4)},
      {"TiesOfOrder100", TiedIterates(100, 0x1p24L, 50, 99, 2, 20)},
      {"TiesOfOrder100AtTheFirstColumns", TiedIterates(100, 0x1p30L, 3, 4, 0, 2)},
      {"TiesOfOrder300", TiedIterates(300, 0x1p40L, 150, 7, 8, 100)},
      {"RandomIntegersOfOrder5", RandomDense(5, 1)},
      {"RandomIntegersOfOrder9", RandomDense(9, 2)},
      {"RandomIntegersOfOrder60", RandomDense(60, 3)},
      {"Identity", Identity(30)},
  };
}

TEST(NormEstimate, IsALowerEstimateWithinThreeTimesOfTheNormAlsoWhenTheIteratesTie) {
  for (const EstimateCase& c : Cases()) {
    const Extended norm = c.b.OneNorm();
    const Extended estimate = Estimate(c.b);
    EXPECT_LE(estimate, norm * (1 + 1e-15L)) << c.name;
    // For order 12 and h = 2^20 the norm is 4194305, so an estimate stuck at the first column's 1
    // fails here.
    EXPECT_GE(estimate, norm / 3) << c.name;
  }
}

TEST(NormEstimate, IsExactUpToOrderEight) {
  for (std::int32_t n = 1; n <= 8; ++n) {
    const Dense b = RandomDense(n, 10 + static_cast<std::uint64_t>(n));
    EXPECT_EQ(Estimate(b), b.OneNorm()) << n;
  }
}

TEST(NormEstimate, GivesTheSameEstimateOnEveryCall) {
  const Dense b = RandomDense(60, 3);
  const Extended first = Estimate(b);
  for (int call = 0; call < 3; ++call) EXPECT_EQ(Estimate(b), first);
}

}  // namespace
