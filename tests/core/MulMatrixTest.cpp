/*
 * Checks the residual A X - B in its two steps: MulMatrix writes A X into an array, then
 * SubtractRightSides takes B from it in place. Both read the augmented layout, in which the right
 * sides follow the coefficients in each row. The cases cover the row stride, the order of
 * summation, empty sizes and exact results. The overflow cases run both steps, since either may be
 * the one that overflows.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/MulMatrix.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/CaseName.h"

namespace {

constexpr Extended kMax = LDBL_MAX;
// Far below half the spacing of Extended values at 1, so 1 + 2^-70 rounds back to 1.
const Extended kTiny = std::ldexp(Extended{1}, -70);

// The left factor is read with row length rows + cols, whatever inner is.
struct ProductCase {
  const char* name;
  std::int32_t rows;
  std::int32_t inner;
  std::int32_t cols;
  std::vector<Extended> left;
  std::vector<Extended> right;
  std::vector<Extended> product;
};

class MulMatrixTest : public testing::TestWithParam<ProductCase> {};

axtype ArrayOf(const std::vector<Extended>& elements) {
  axtype array;
  array.SetLength(static_cast<std::int64_t>(elements.size()));
  for (std::size_t e = 0; e < elements.size(); ++e)
    array[static_cast<std::int64_t>(e)] = elements[e];
  return array;
}

TEST_P(MulMatrixTest, WritesTheProductOfTheCoefficientBlockAndTheSolution) {
  const ProductCase& c = GetParam();
  // The filler -99 shows which elements are written: a product of inner size 0 must replace it
  // with zeros, while one without rows must leave it.
  axtype shown = ArrayOf(std::vector<Extended>(c.product.size(), -99));
  MulMatrix(ArrayOf(c.left), ArrayOf(c.right), shown, c.rows, c.inner, c.cols);
  EXPECT_EQ(ElementsOf(shown), c.product);
}

// In the first case 1*5 + 2*7 = 19 and 3*6 + 4*8 = 50. The 9s stand where right sides would, so a
// wrong stride or one factor too many changes the result.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MulMatrixTest,
    testing::Values(
        // [[1, 2 | 9, 9], [3, 4 | 9, 9]] times [[5, 6], [7, 8]].
        ProductCase{
            "AugmentedLayout", 2, 2, 2, {1, 2, 9, 9, 3, 4, 9, 9}, {5, 6, 7, 8}, {19, 22, 43, 50}},
        // Rows of 3 elements although only the first is a factor.
        ProductCase{"InnerBelowRows", 2, 1, 1, {2, 9, 9, 3, 9, 9}, {5}, {10, 15}},
        // (1 - 1) + 2^-70 is exact; summed the other way it would give 0.
        ProductCase{"SumsInAscendingOrder", 1, 3, 1, {1, 1, kTiny}, {1, -1, 1}, {kTiny}},
        ProductCase{"InnerZeroWritesZeros", 1, 0, 2, {9, 9, 9}, {}, {0, 0}},
        ProductCase{"NoColumnsWritesNothing", 2, 2, 0, {1, 2, 3, 4}, {}, {}},
        ProductCase{"NoRowsLeavesShownAlone", 0, 2, 1, {}, {1, 1}, {-99}}),
    CaseName());

// 4 * 0.5 - 2 has no rounding at any step, so exact equality with 0 can be asked.
TEST(ResidualTest, OneByOneExactSolutionLeavesExactlyZero) {
  const axtype augmented = AugmentedOf({{4}}, {{2}});
  const axtype solution = MatrixOf({{0.5L}}, 1);
  axtype shown;
  shown.SetLength(1);
  MulMatrix(augmented, solution, shown, 1, 1, 1);
  SubtractRightSides(augmented, shown, 1, 1);
  EXPECT_EQ(shown[0], 0);
}

TEST(ResidualTest, SubtractsEachRightSideFromItsOwnEntry) {
  // The coefficients are 0 and the right sides all differ, so reading from a wrong column or row
  // shows: 10 - 1 = 9, 40 - 4 = 36.
  const axtype augmented = AugmentedOf({{0, 0}, {0, 0}}, {{1, 2}, {3, 4}});
  axtype shown = MatrixOf({{10, 20}, {30, 40}}, 2);
  SubtractRightSides(augmented, shown, 2, 2);
  EXPECT_EQ(ElementsOf(shown), (std::vector<Extended>{9, 18, 27, 36}));
}

struct OverflowCase {
  const char* name;
  Rows a;
  Rows x;
  Rows b;
};

class CheckOverflowTest : public testing::TestWithParam<OverflowCase> {};

TEST_P(CheckOverflowTest, RaisesOverflow) {
  const OverflowCase& c = GetParam();
  const auto n = static_cast<std::int32_t>(c.a.size());
  const auto m = static_cast<std::int32_t>(c.x.front().size());
  const axtype augmented = AugmentedOf(c.a, c.b);
  axtype shown;
  shown.SetLength(std::int64_t{n} * m);
  // Both steps share one try block, because in the last case the product is still finite.
  try {
    MulMatrix(augmented, MatrixOf(c.x, m), shown, n, n, m);
    SubtractRightSides(augmented, shown, n, m);
    FAIL() << "the check ended without a fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), FaultText(FaultKind::kOverflow));
  }
}

// In the last case kMax * 1 fits, and subtracting -kMax then doubles it past the range. In the
// second, row one gives +inf and -inf while row two is a finite 0.
INSTANTIATE_TEST_SUITE_P(
    Checks, CheckOverflowTest,
    testing::Values(OverflowCase{"Product", {{kMax}}, {{2}}, {{0}}},
                    // +inf + -inf is NaN: still the overflow that made them.
                    OverflowCase{
                        "ProductTermsCancel", {{kMax, kMax}, {1, 1}}, {{2}, {-2}}, {{0}, {0}}},
                    OverflowCase{"SubtractingTheRightSide", {{kMax}}, {{1}}, {{-kMax}}}),
    CaseName());

}  // namespace
