/*
 * Checks FormatGeneral in two ways: a table pins exact texts at the edges of the form, then random
 * decimals are written, read back and compared. The second test uses ParseReal to make the value
 * and to read the text again, so a parser error can show up here too. HeaderLabel has a small
 * table of its own at the end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "tests/support/CaseName.h"
#include "text/NumberText.h"

namespace {

using Limits = std::numeric_limits<Extended>;

// PrintTo makes gtest show just the name of a failing case instead of the raw bytes of the struct.
struct GeneralCase {
  const char* name;
  Extended value;
  std::string separator;
  std::string text;
  friend void PrintTo(const GeneralCase& c, std::ostream* os) { *os << c.name; }
};

class FormatGeneralWrites : public testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralWrites, TheExpectedText) {
  EXPECT_EQ(FormatGeneral(GetParam().value, GetParam().separator), GetParam().text);
}

// The notation is chosen after rounding to fifteen digits: 999999999999999.9 becomes 1E15, while
// 999999999999999 stays fixed. At the low end 0.0001 is still fixed and 0.000099999 is not. The
// multi-byte text is split in two literals because a hex escape would swallow the 5 that follows
// it.
const GeneralCase kGeneralCases[] = {
    {"Half", 0.5L, ".", "0.5"},
    {"HalfWithACommaSeparator", 0.5L, ",", "0,5"},
    {"MultiByteSeparator", 1.5L, "\xD9\xAB",
     "1\xD9\xAB"
     "5"},
    {"OneThirdHasFifteenDigits", 1.0L / 3, ".", "0.333333333333333"},
    {"TwoThirdsRoundsTheFifteenthDigit", 2.0L / 3, ".", "0.666666666666667"},
    {"TenToTheFifteenIsExponential", 1e15L, ".", "1E15"},
    {"CarryIntoTenToTheFifteen", 999999999999999.9L, ".", "1E15"},
    {"LargestFixedInteger", 999999999999999.0L, ".", "999999999999999"},
    {"IntegerWithoutSeparator", 123456, ".", "123456"},
    {"IntegerPaddedWithZeros", 1e14L, ".", "100000000000000"},
    {"FixedWithFraction", 123.456L, ".", "123.456"},
    {"Negative", -2.5L, ".", "-2.5"},
    {"SmallestFixed", 1e-4L, ".", "0.0001"},
    {"SmallFixedWithDigits", 0.00012345L, ".", "0.00012345"},
    {"JustBelowTheSmallestFixed", 0.000099999L, ".", "9.9999E-5"},
    {"NegativeExponential", -0.00001L, ".", "-1E-5"},
    {"ExponentialWithFraction", 1.5e20L, ",", "1,5E20"},
    {"ExponentialRoundsToFifteenDigits", 12345678901234567.0L, ".", "1.23456789012346E16"},
    {"TinyExponential", 1e-20L, ".", "1E-20"},
    {"Zero", 0.0L, ".", "0"},
    {"NegativeZero", -0.0L, ".", "0"},
    {"LargestValue", Limits::max(), ".", "1.18973149535723E4932"},
    {"SmallestDenormal", Limits::denorm_min(), ".", "3.64519953188247E-4951"},
    {"Infinity", Limits::infinity(), ".", "INF"},
    {"NotANumber", Limits::quiet_NaN(), ".", "NAN"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatGeneralWrites, testing::ValuesIn(kGeneralCases), CaseName());

// A 15-digit decimal survives Extended, so its general form is that decimal
// again, in fixed or exponent notation, and reads back to the same value.
TEST(FormatGeneral, AFifteenDigitValueReadsBackToTheSameValue) {
  std::mt19937_64 random(3);
  // The wide exponents stay inside the range of Extended; the near ones, from -8 to 20, land often
  // around 1e-4 and 1e15, where the notation changes.
  std::uniform_int_distribution<int> digit(0, 9), exponent(-4900, 4900), near(-8, 20), pick(0, 1);
  for (int i = 0; i < 20000; ++i) {
    std::string text = pick(random) != 0 ? "-" : "";
    // The remainder keeps the first digit from 1 to 9, so with the fourteen digits below the text
    // has exactly fifteen significant ones.
    text += static_cast<char>('1' + digit(random) % 9);
    text += '.';
    for (int k = 0; k < 14; ++k) text += static_cast<char>('0' + digit(random));
    text += 'e';
    text += std::to_string(pick(random) != 0 ? exponent(random) : near(random));
    const Extended value = ParseReal(text).value;
    // The default separator has to be a point here, since ParseReal takes no other.
    const std::string general = FormatGeneral(value);
    const ParsedReal back = ParseReal(general);
    ASSERT_TRUE(back.Valid()) << general;
    ASSERT_EQ(back.value, value) << text << " written as " << general;
  }
}

struct HeaderCase {
  std::int64_t number;
  std::string label;
};

// The two spaces are a fixed prefix, not padding to a width, and 2147483648 does not fit in a
// signed 32-bit integer.
TEST(HeaderLabel, IsTwoSpacesAndTheNumber) {
  const HeaderCase cases[] = {{0, "  0"}, {1, "  1"}, {12, "  12"}, {2147483648, "  2147483648"}};
  for (const HeaderCase& c : cases) EXPECT_EQ(HeaderLabel(c.number), c.label);
}

}  // namespace
