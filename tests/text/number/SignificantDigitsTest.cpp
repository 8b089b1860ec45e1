/*
 * Checks that SignificantDigitsOf turns an Extended into an integer of 18 digits and a decimal
 * exponent, rounded to nearest with ties to even and without the sign. A table pins zero, ties,
 * carries and the ends of the range, and two random sweeps compare the result with what snprintf
 * prints. A last test writes 18 digits as text, reads them with ParseReal and expects the same
 * digits back.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "tests/support/CaseName.h"
#include "text/NumberText.h"

namespace {

using Limits = std::numeric_limits<Extended>;

struct DigitsCase {
  const char* name;
  Extended value;
  std::uint64_t significand;
  // Belongs to the leading digit, so the value is significand × 10^(exponent - 17): 0.5 is
  // 500000000000000000 with exponent -1.
  std::int32_t exponent;
  friend void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }
};

class SignificantDigitsOfValue : public testing::TestWithParam<DigitsCase> {};

TEST_P(SignificantDigitsOfValue, AreTheValueRoundedToEighteenDigits) {
  const SignificantDigits digits = SignificantDigitsOf(GetParam().value);
  EXPECT_EQ(digits.significand, GetParam().significand);
  EXPECT_EQ(digits.exponent, GetParam().exponent);
}

// The integers of 19 digits below 2^63 are exact in Extended, so their last
// digit shows the tie rule.
const DigitsCase kDigitsCases[] = {
    {"Zero", 0.0L, 0, 0},
    {"NegativeZero", -0.0L, 0, 0},
    {"One", 1.0L, 100000000000000000, 0},
    {"SignIsIgnored", -0.5L, 500000000000000000, -1},
    {"OneThird", 1.0L / 3, 333333333333333333, -1},
    {"TwoThirdsRoundsUp", 2.0L / 3, 666666666666666667, -1},
    {"TieGoesDownToEven", 1234567890123456785.0L, 123456789012345678, 18},
    {"TieGoesUpToEven", 1234567890123456775.0L, 123456789012345678, 18},
    {"CarryIntoTheNextPower", 9999999999999999999.0L, 100000000000000000, 19},
    {"SmallValue", 1e-30L, 100000000000000000, -30},
    {"LargeValue", 1e300L, 100000000000000000, 300},
    {"LargestValue", Limits::max(), 118973149535723177, 4932},
    {"SmallestDenormal", Limits::denorm_min(), 364519953188247460, -4951},
};

INSTANTIATE_TEST_SUITE_P(Table, SignificantDigitsOfValue, testing::ValuesIn(kDigitsCases),
                         CaseName());

// The C library prints the exactly rounded digits (ties to even) in every
// range; the exact integer path must agree with it everywhere it is used.
SignificantDigits PrintedDigits(Extended value) {
  char text[64];
  // One digit, the point and 17 digits fill text[0] to text[18], 'e' is text[19] and the
  // exponent's sign text[20]. The fixed offsets below hold only because fabs removes a minus sign.
  std::snprintf(text, sizeof text, "%.17Le", std::fabs(value));
  std::string digits = std::string(1, text[0]) + std::string(text + 2, 17);
  SignificantDigits printed;
  std::from_chars(digits.data(), digits.data() + digits.size(), printed.significand);
  const char* exponent = text + 20;
  // from_chars takes a leading minus but no plus, so a plus is stepped over; the terminating NUL
  // ends the number.
  std::from_chars(exponent + (exponent[0] == '+' ? 1 : 0), text + sizeof text, printed.exponent);
  return printed;
}

void ExpectAgreementOnRandomValues(std::uniform_int_distribution<int> binaryExponent,
                                   unsigned seed) {
  std::mt19937_64 random(seed);
  for (int i = 0; i < 10000; ++i) {
    // The top bit is set, so the significand lies in 2^63 .. 2^64 - 1 and uses the full 64 bits.
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const Extended value = std::ldexp(static_cast<Extended>(significand), binaryExponent(random));
    const SignificantDigits digits = SignificantDigitsOf(value);
    const SignificantDigits printed = PrintedDigits(value);
    ASSERT_EQ(digits.significand, printed.significand) << static_cast<double>(value);
    ASSERT_EQ(digits.exponent, printed.exponent) << static_cast<double>(value);
  }
}

TEST(SignificantDigitsOf, AgreeWithTheLibraryWhereGridValuesLie) {
  ExpectAgreementOnRandomValues(std::uniform_int_distribution<int>(-110, 70), 5);
}

TEST(SignificantDigitsOf, AgreeWithTheLibraryOverTheWholeRange) {
  // With the significand's 2^63 taken off, the values run from 2^-16445, the smallest denormal, to
  // just below 2^16384, so none becomes zero or infinite.
  ExpectAgreementOnRandomValues(std::uniform_int_distribution<int>(-16445 - 63, 16383 - 63), 9);
}

// Short decimals of up to 18 digits come back unchanged: this is what makes
// a grid cell typed as "0.1" show as 0.1 again.
TEST(SignificantDigitsOf, GiveBackTheDigitsOfAnEighteenDigitDecimal) {
  std::mt19937_64 random(13);
  // Exactly 18 digits: a shorter significand would come back scaled up to 18 and differ from the
  // written one.
  std::uniform_int_distribution<std::uint64_t> significand(100000000000000000, 999999999999999999);
  std::uniform_int_distribution<int> exponent(-60, 60);
  for (int i = 0; i < 20000; ++i) {
    const SignificantDigits written{significand(random), exponent(random)};
    const std::string text =
        std::to_string(written.significand) + "e" + std::to_string(written.exponent - 17);
    const SignificantDigits read = SignificantDigitsOf(ParseReal(text).value);
    ASSERT_EQ(read.significand, written.significand) << text;
    ASSERT_EQ(read.exponent, written.exponent) << text;
  }
}

}  // namespace
