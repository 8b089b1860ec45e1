/*
 * Pins down when LooksLikeZeroMatrix refuses a system: when the absolute values of its
 * coefficients add up to strictly less than 1e-15, whatever the right sides hold. Each case keeps
 * coefficients and right sides apart; AugmentedOf joins them, and the order and the number of
 * right sides are read off their shapes. The last test calls CoefficientAbsSum directly to see
 * that an overflowing sum ends in a Fault.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "core/Fault.h"
#include "core/ZeroTest.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/CaseName.h"

namespace {

struct ZeroCase {
  const char* name;
  Rows a;
  Rows b;
  bool refused;
};

class ZeroMatrixTest : public testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroMatrixTest, RefusesOnlyWhenTheAbsoluteSumIsBelowTheThreshold) {
  const ZeroCase& c = GetParam();
  const auto n = static_cast<std::int32_t>(c.a.size());
  // Without right sides b has no first row to measure, so emptiness is tested before front().
  const auto m = static_cast<std::int32_t>(c.b.empty() ? 0 : c.b.front().size());
  EXPECT_EQ(LooksLikeZeroMatrix(AugmentedOf(c.a, c.b), n, m), c.refused);
}

// Three entries of 1e-16 sum to 3e-16 and are refused; a thousand times larger they sum to 3e-13
// and pass.
INSTANTIATE_TEST_SUITE_P(
    Matrices, ZeroMatrixTest,
    testing::Values(ZeroCase{"TinyDiagonal",
                             {{1e-16L, 0, 0}, {0, 1e-16L, 0}, {0, 0, 1e-16L}},
                             {{1}, {1}, {1}},
                             true},
                    ZeroCase{"TinyDiagonalScaledByAThousand",
                             {{1e-13L, 0, 0}, {0, 1e-13L, 0}, {0, 0, 1e-13L}},
                             {{1}, {1}, {1}},
                             false},
                    // The threshold is the Extended nearest to 1e-15, not the double
                    // (which lies above it), and the comparison is strict.
                    ZeroCase{"ExactlyOneQuadrillionthIsKept", {{1e-15L}}, {{0}}, false},
                    ZeroCase{"JustBelowIsRefused", {{std::nextafter(1e-15L, 0.0L)}}, {{0}}, true},
                    ZeroCase{"RightSidesDoNotCount", {{0, 0}, {0, 0}}, {{5}, {7}}, true},
                    // A signed sum would cancel to 0.
                    ZeroCase{"SignsDoNotCancel", {{1e-15L, -1e-15L}, {0, 0}}, {{0}, {0}}, false},
                    ZeroCase{"NoRightSides", {{0, 0}, {0, 0}}, {}, true}),
    CaseName());

TEST(ZeroMatrixTest, ASumBeyondTheRangeRaisesOverflow) {
  try {
    // The absolute values add up to twice LDBL_MAX, whereas a signed sum would be 0 and raise
    // nothing.
    CoefficientAbsSum(AugmentedOf({{LDBL_MAX, -LDBL_MAX}, {0, 0}}, {{0}, {0}}), 2, 1);
    FAIL() << "the sum ended without a fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), FaultText(FaultKind::kOverflow));
  }
}

}  // namespace
