#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "text/NumberText.h"

namespace {

using Limits = std::numeric_limits<Extended>;

struct FixedCase {
  const char* name;
  Extended value;
  std::int32_t digits;
  std::string text;
  friend void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }
};

class FormatFixedWrites : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedWrites, TheExpectedText) {
  EXPECT_EQ(FormatFixed(GetParam().value, GetParam().digits), GetParam().text);
}

const Extended kTwoTo120 = std::ldexp(1.0L, 120);

const FixedCase kFixedCases[] = {
    {"PadsWithZeros", 2, 2, "2.00"},
    {"RoundsHalfUp", 0.125L, 2, "0.13"},
    {"RoundsHalfAwayFromZeroWithoutDecimals", 2.5L, 0, "3"},
    {"RoundsNegativeHalfAwayFromZero", -2.5L, 0, "-3"},
    {"RoundsAHalfOfTheEighteenDigits", 0.005L, 2, "0.01"},
    {"RoundsDown", 0.0049999L, 2, "0.00"},
    {"OneThird", 1.0L / 3, 8, "0.33333333"},
    {"NegativeWithoutDecimals", -1.005L, 0, "-1"},
    {"DropsTheFractionWithoutDecimals", 123.456L, 0, "123"},
    {"HalfRoundsToOne", 0.5L, 0, "1"},
    {"CarryIntoANewIntegerDigit", 9.995L, 2, "10.00"},
    {"CarryThroughManyDigits", 999.9996L, 3, "1000.000"},
    {"Zero", 0.0L, 3, "0.000"},
    {"ZeroWithoutDecimals", 0.0L, 0, "0"},
    {"NegativeZeroKeepsItsSign", -0.0L, 1, "-0.0"},
    {"NegativeRoundingToZeroKeepsItsSign", -0.001L, 2, "-0.00"},
    {"TinyValueIsZero", 1e-30L, 4, "0.0000"},
    {"BelowTheLastDecimalIsZero", 0.0004L, 3, "0.000"},
    {"BigInteger", 1e20L, 0, "100000000000000000000"},
    {"DigitsBeyondEighteenAreZeros", 123456789012345678901234.0L, 2, "123456789012345679000000.00"},
    {"EighteenDigitsThenZeros", 1.0L / 3, 20, "0.33333333333333333300"},
    {"OneTenthWithManyDecimals", 0.1L, 20, "0.10000000000000000000"},
    {"JustBelowTwoTo120IsFixed", std::ldexp(1.0L, 119), 0, "664613997892457936000000000000000000"},
    {"TwoTo120UsesTheExponentForm", kTwoTo120, 0, " 1.3E+0036"},
    {"NegativeTwoTo120UsesTheExponentForm", -kTwoTo120, 3, "-1.3E+0036"},
    {"ExponentFormRoundsWithCarry", 9.96e40L, 0, " 1.0E+0041"},
    {"ExponentFormTwoDigits", 1.2e40L, 5, " 1.2E+0040"},
    {"NegativeDigitsUseTheExponentForm", 1, -1, " 1.0E+0000"},
    {"ExponentFormNegativeExponent", 5e-3L, -1, " 5.0E-0003"},
    {"ExponentFormNegativeValue", -0.005L, -1, "-5.0E-0003"},
    {"ExponentFormRoundsHalfAwayFromZero", 1.25L, -1, " 1.3E+0000"},
    {"ExponentFormOfZero", 0.0L, -1, " 0.0E+0000"},
    {"ExponentFormOfNegativeZeroKeepsItsSign", -0.0L, -1, "-0.0E+0000"},
    {"ExponentFormOfTheLargestValue", Limits::max(), 2, " 1.2E+4932"},
    {"ExponentFormOfTheSmallestDenormal", Limits::denorm_min(), -5, " 3.6E-4951"},
    {"SmallestDenormalIsZero", Limits::denorm_min(), 216, "0." + std::string(216, '0')},
    {"DecimalsAbove216CountAs216", 1, 300, "1." + std::string(216, '0')},
    {"Infinity", Limits::infinity(), 2, "INF"},
    {"NegativeInfinity", -Limits::infinity(), -1, "-INF"},
    {"NotANumber", Limits::quiet_NaN(), 2, "NAN"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatFixedWrites, testing::ValuesIn(kFixedCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string RandomDigits(std::mt19937_64& random, int count) {
  std::uniform_int_distribution<int> digit(0, 9), leading(1, 9);
  std::string digits(1, static_cast<char>('0' + leading(random)));
  while (static_cast<int>(digits.size()) < count) digits += static_cast<char>('0' + digit(random));
  return digits;
}

// An 18-digit decimal survives Extended (whose significand holds more than 19
// digits), so 20 decimals show all of it for values from 10^-3 on, and
// reading the text back gives the same value.
TEST(FormatFixed, TwentyDecimalsOfAnEighteenDigitValueReadBackToTheSameValue) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> exponent(-2, 17);
  for (int i = 0; i < 20000; ++i) {
    const std::string text =
        "0." + RandomDigits(random, 18) + "e" + std::to_string(exponent(random));
    const Extended value = ParseReal(text).value;
    const ParsedReal back = ParseReal(FormatFixed(value, 20));
    ASSERT_TRUE(back.Valid()) << text;
    ASSERT_EQ(back.value, value) << text << " written as " << FormatFixed(value, 20);
  }
}

// The written number is the value rounded to d decimals: it lies within half
// a unit of the last place (and a little more for the 18-digit cut).
TEST(FormatFixed, WritesANumberWithinHalfAUnitOfTheLastDecimal) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> scale(-6, 12), decimals(0, 12);
  for (int i = 0; i < 20000; ++i) {
    const Extended value = std::ldexp(static_cast<Extended>(mantissa(random)), 3 * scale(random));
    const int d = decimals(random);
    const std::string text = FormatFixed(value, d);
    const ParsedReal back = ParseReal(text);
    ASSERT_TRUE(back.Valid()) << text;
    const Extended halfUnit = 0.5L * std::pow(10.0L, -d);
    ASSERT_LE(std::fabs(back.value - value), halfUnit * (1 + 1e-12L) + std::fabs(value) * 1e-17L)
        << static_cast<double>(value) << " with " << d << " decimals written as " << text;
  }
}

}  // namespace
