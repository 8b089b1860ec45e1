/*
 * Checks ScientificText, which writes a value with a chosen number of digits after the point,
 * either to nearest or rounded up so that the text can serve as an upper bound. A table pins exact
 * texts, and a random test reads the rounded-up form back and holds it between the value and one
 * unit of its last digit above.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/support/CaseName.h"
#include "text/ScientificText.h"

namespace {

struct ScientificCase {
  const char* name;
  Extended value;
  int digits;
  bool roundUp;
  const char* text;
};

class ScientificTextWrites : public testing::TestWithParam<ScientificCase> {};

// Rounding up moves only values that the digits cannot hold: 1.5 stays 1.5e+00, while 9.96 goes to
// 10.0 and is written 1.0e+01. The exponent has a sign and at least two digits.
TEST_P(ScientificTextWrites, TheValueInCsForm) {
  const ScientificCase& c = GetParam();
  EXPECT_EQ(ScientificText(c.value, c.digits, c.roundUp), c.text);
}

// 1/3 * 2^-64 as a bound: 2.71e-20 is printed 2.8e-20 up and 2.7e-20 to
// nearest, which is below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScientificTextWrites,
    testing::Values(ScientificCase{"AThirdOfAUnitUp", 0x1p-64L / 3 * 2, 1, true, "3.7e-20"},
                    ScientificCase{"ABoundJustAboveTwoPointSevenUp", 2.71e-20L, 1, true, "2.8e-20"},
                    ScientificCase{"ABoundJustAboveTwoPointSevenToNearest", 2.71e-20L, 1, false,
                                   "2.7e-20"},
                    ScientificCase{"NinesCarryIntoTheExponent", 9.96L, 1, true, "1.0e+01"},
                    ScientificCase{"AnExactDecimalStays", 1.5L, 1, true, "1.5e+00"},
                    ScientificCase{"AnExactPowerOfTenStays", 1000.0L, 1, true, "1.0e+03"},
                    ScientificCase{"ZeroStays", 0.0L, 1, true, "0.0e+00"},
                    ScientificCase{"TwoDigitsUp", 21.000001L, 2, true, "2.11e+01"},
                    ScientificCase{"NoDigitsAfterThePointUp", 2.2L, 0, true, "3e+00"},
                    ScientificCase{"TheSmallestDenormalUp", 0x1p-16445L, 1, true, "3.7e-4951"},
                    ScientificCase{"InfinityAsInf", HUGE_VALL, 1, true, "inf"}),
    CaseName());

// The printed form, read back, is never below the value, and no more than
// one unit of its last digit above it.
TEST(ScientificText, RoundedUpIsNeverBelowTheValueAndAtMostOneUnitAbove) {
  std::mt19937_64 generator(17);
  std::uniform_real_distribution<long double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-4900, 4900);
  for (int trial = 0; trial < 2000; ++trial) {
    // A mantissa below 10 with an exponent of at most 4900 keeps the product inside the range of
    // Extended.
    const Extended value = mantissa(generator) * std::pow(10.0L, exponent(generator));
    if (!std::isfinite(value) || value == 0) continue;
    const std::string text = ScientificText(value, 1, true);
    const Extended back = std::strtold(text.c_str(), nullptr);
    // The value is itself an Extended, so reading a decimal at or above it to the nearest Extended
    // cannot land below it.
    EXPECT_GE(back, value) << text;
    // One unit of the last digit is 0.1 on a mantissa of at least 1, hence at most a tenth of the
    // value. The factor 1.11 adds a little room for the rounding of the product and of the text
    // read back.
    EXPECT_LE(back, value * 1.11L) << text;
  }
}

}  // namespace
