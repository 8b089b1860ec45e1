#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "tests/support/CaseName.h"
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
    {"TwoTo120IsRoundedUpToReadBackAtTwoTo120", kTwoTo120, 0, " 1.32922799578491588E+0036"},
    {"NegativeTwoTo120UsesTheExponentForm", -kTwoTo120, 3, "-1.32922799578491588E+0036"},
    {"LargeValueKeepsItsTenSignificantDigits", 1.3300000001e36L, 8, " 1.33000000010000000E+0036"},
    {"LargeValueOfTwoDigitsWritesAllEighteen", 1.2e40L, 5, " 1.20000000000000000E+0040"},
    {"LargeValueNearTheTopWritesAllEighteen", 1.16e4932L, 8, " 1.16000000000000000E+4932"},
    {"LargestValueIsCutNotRoundedPastTheOverflow", Limits::max(), 2, " 1.18973149535723176E+4932"},
    {"NegativeLargestValueIsCutToo", -Limits::max(), 0, "-1.18973149535723176E+4932"},
    {"ExponentFormRoundsWithCarry", 9.96e40L, -1, " 1.0E+0041"},
    {"TwoDigitFormOfALargeValue", 1.2e40L, -1, " 1.2E+0040"},
    {"NegativeDigitsUseTheExponentForm", 1, -1, " 1.0E+0000"},
    {"ExponentFormNegativeExponent", 5e-3L, -1, " 5.0E-0003"},
    {"ExponentFormNegativeValue", -0.005L, -1, "-5.0E-0003"},
    {"ExponentFormRoundsHalfAwayFromZero", 1.25L, -1, " 1.3E+0000"},
    {"ExponentFormOfZero", 0.0L, -1, " 0.0E+0000"},
    {"ExponentFormOfNegativeZeroKeepsItsSign", -0.0L, -1, "-0.0E+0000"},
    {"TwoDigitFormOfTheLargestValueIsCutNotRoundedPastTheOverflow", Limits::max(), -1,
     " 1.1E+4932"},
    {"TwoDigitFormJustBelowTheCutRoundsAsAlways", 1.149e4932L, -1, " 1.1E+4932"},
    {"TwoDigitFormOfALargeValueRoundsAsAlways", 1.05e4931L, -1, " 1.1E+4931"},
    {"ExponentFormOfTheSmallestDenormal", Limits::denorm_min(), -5, " 3.6E-4951"},
    {"SmallestDenormalIsZero", Limits::denorm_min(), 216, "0." + std::string(216, '0')},
    {"DecimalsAbove216CountAs216", 1, 300, "1." + std::string(216, '0')},
    {"Infinity", Limits::infinity(), 2, "INF"},
    {"NegativeInfinity", -Limits::infinity(), -1, "-INF"},
    {"NotANumber", Limits::quiet_NaN(), 2, "NAN"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatFixedWrites, testing::ValuesIn(kFixedCases), CaseName());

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

// An Extended from its bits: a 64-bit significand (explicit leading bit) and
// a 15-bit biased exponent, 0 for denormals.
Extended FromBits(std::uint64_t significand, std::uint16_t biasedExponent) {
  Extended value = 0;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof significand, &biasedExponent,
              sizeof biasedExponent);
  return value;
}

// What saving and reading a data file does to one cell, twice: the first
// read may lose what 18 digits (or d decimals) do not hold, but from then on
// every save writes the same text and every read gives the same value (from
// 2^120 on, already the first).
// Before, values of 2^120 and more kept two digits, so a value just above
// 2^120 read back below it and was written in fixed form the next time, and
// the largest values read back as an overflow.
void ExpectSaveAndReadSettle(Extended value, std::int32_t d) {
  const std::string first = FormatFixed(value, d);
  const ParsedReal read = ParseReal(first);
  ASSERT_TRUE(read.Valid()) << first;
  const std::string second = FormatFixed(read.value, d);
  const ParsedReal readAgain = ParseReal(second);
  ASSERT_EQ(readAgain.value, read.value) << first << " then " << second;
  ASSERT_EQ(FormatFixed(readAgain.value, d), second);
  if (d >= 0 && std::fabs(value) >= kTwoTo120) {
    ASSERT_LE(std::fabs(read.value - value), std::fabs(value) * 1e-17L) << first;
  }
  if (d < 0 || std::fabs(value) >= kTwoTo120) {
    ASSERT_EQ(second, first);
  }
}

TEST(FormatFixed, SaveAndReadOfValuesAcrossTheWholeRangeSettleAfterTheFirstRead) {
  const Extended edges[] = {Limits::max(),
                            std::nextafter(Limits::max(), 0.0L),
                            Limits::min(),
                            Limits::denorm_min(),
                            std::nextafter(Limits::min(), 0.0L),
                            kTwoTo120,
                            std::nextafter(kTwoTo120, 0.0L),
                            std::nextafter(kTwoTo120, Limits::infinity()),
                            1.3300000001e36L,
                            1.16e4932L};
  for (const std::int32_t d : {-1, 0, 8, 20, 216}) {
    for (const Extended edge : edges) {
      ExpectSaveAndReadSettle(edge, d);
      ExpectSaveAndReadSettle(-edge, d);
    }
  }
  std::mt19937_64 random(13);
  std::uniform_int_distribution<int> biasedExponent(0, 32766), decimals(-1, 30);
  for (int i = 0; i < 50000; ++i) {
    const auto exponent = static_cast<std::uint16_t>(biasedExponent(random));
    // Normal values have the leading bit set; denormals (exponent 0) clear it.
    const std::uint64_t topBit = std::uint64_t{1} << 63;
    const std::uint64_t significand = exponent == 0 ? random() & ~topBit : random() | topBit;
    ExpectSaveAndReadSettle(FromBits(significand, exponent), decimals(random));
  }
}

}  // namespace
