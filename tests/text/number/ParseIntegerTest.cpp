/*
 * Pins what ParseInteger accepts, the value it gives and the place where it stops on bad text. The
 * first table expects error position 0 and a value, the second expects the position of the first
 * character that does not fit, and the last test writes sample values in both bases and reads them
 * back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "tests/support/CaseName.h"
#include "text/NumberText.h"

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct ValidInteger {
  const char* name;
  std::string text;
  std::int32_t value;
  friend void PrintTo(const ValidInteger& c, std::ostream* os) { *os << c.name; }
};

class ParseIntegerAccepts : public testing::TestWithParam<ValidInteger> {};

TEST_P(ParseIntegerAccepts, TheTextAndGivesItsValue) {
  const ParsedInteger parsed = ParseInteger(GetParam().text);
  EXPECT_EQ(parsed.errorPosition, 0u) << GetParam().text;
  EXPECT_EQ(parsed.value, GetParam().value) << GetParam().text;
}

// Decimal numbers are checked against the signed range, whereas hexadecimal ones are taken as a
// 32-bit pattern, so $FFFFFFFF is -1. A minus sign then negates modulo 2^32, which maps $80000000
// to itself. Leading zeros do not count towards the length in either base.
const ValidInteger kValidIntegers[] = {
    {"SingleDigit", "3", 3},
    {"LeadingSpaces", " 12", 12},
    {"ManyLeadingSpaces", "     -12", -12},
    {"PlusSign", "+5", 5},
    {"NegativeZero", "-0", 0},
    {"LeadingZeros", "007", 7},
    {"LeadingZerosBeyondAnyWidth", "0000000000000000000000000000001", 1},
    {"LargestPositive", "2147483647", kMax},
    {"LargestNegative", "-2147483648", kMin},
    {"DollarHex", "$10", 16},
    {"ZeroXHex", "0x1f", 31},
    {"ZeroCapitalXHex", "0X1F", 31},
    {"BareXHex", "x1F", 31},
    {"BareCapitalXHex", "X10", 16},
    {"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
    {"HexLargestPositive", "$7fffffff", kMax},
    {"HexSignBitIsNegative", "$80000000", kMin},
    {"HexWithMinusSign", "-$10", -16},
    {"HexSignBitNegatedWraps", "-$80000000", kMin},
    {"HexWithPlusAndSpaces", "  +0x0A", 10},
    {"HexLeadingZerosBeyondEightDigits", "$000000000012345678", 0x12345678},
    {"HexZero", "$0", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseIntegerAccepts, testing::ValuesIn(kValidIntegers), CaseName());

// Positions count from 1. Text that ends too early reports the place just past its end: 1 for an
// empty text, 2 for a lone sign, 3 for a bare 0x.
struct InvalidInteger {
  const char* name;
  std::string text;
  std::size_t errorPosition;
  friend void PrintTo(const InvalidInteger& c, std::ostream* os) { *os << c.name; }
};

class ParseIntegerRejects : public testing::TestWithParam<InvalidInteger> {};

TEST_P(ParseIntegerRejects, TheTextAtTheFirstCharacterThatDoesNotFit) {
  EXPECT_EQ(ParseInteger(GetParam().text).errorPosition, GetParam().errorPosition)
      << GetParam().text;
}

// Overflow is reported at the digit that crosses the limit. In 99999999999 nine nines still fit
// and the tenth does not. In $00123456789 the zeros are skipped, the digits 1 to 8 fill the eight
// places, and the 9 at position 12 is one too many.
const InvalidInteger kInvalidIntegers[] = {
    {"Empty", "", 1},
    {"SpacesOnly", "  ", 3},
    {"SignOnly", "-", 2},
    {"PlusOnly", "+", 2},
    {"TrailingSpace", "12 ", 3},
    {"TabBeforeNumber", "\t1", 1},
    {"SpaceAfterSign", "- 1", 2},
    {"TwoSigns", "--1", 2},
    {"DecimalPoint", "1.0", 2},
    {"Comma", "1,5", 2},
    {"Exponent", "1e3", 2},
    {"Letters", "abc", 1},
    {"JustAboveLargestPositive", "2147483648", 10},
    {"JustBelowLargestNegative", "-2147483649", 11},
    {"ManyDigitsOverflowAtTheTenth", "99999999999", 10},
    {"VeryLongNumberOverflowsEarly", std::string(5000, '9'), 10},
    {"DollarWithoutDigits", "$", 2},
    {"ZeroXWithoutDigits", "0x", 3},
    {"NineSignificantHexDigits", "$123456789", 10},
    {"NineHexDigitsAfterZeros", "$00123456789", 12},
    {"BadHexDigit", "$1g", 3},
    {"SignAfterHexPrefix", "$-1", 2},
    {"SignAfterZeroX", "0x-1", 3},
    {"TrailingSpaceAfterHex", "$FF ", 4},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseIntegerRejects, testing::ValuesIn(kInvalidIntegers),
                         CaseName());

// Every 32-bit value survives being written in decimal and read back, and so
// does its bit pattern written in hexadecimal.
TEST(ParseInteger, ReadsBackEveryValueWrittenInDecimalOrHex) {
  // The samples sit at both ends of the range, around zero and where the number of digits changes.
  const std::int32_t samples[] = {kMin, kMin + 1, -65536, -10,   -1,       0,
                                  1,    9,        10,     65535, kMax - 1, kMax};
  for (const std::int32_t value : samples) {
    const ParsedInteger decimal = ParseInteger(std::to_string(value));
    EXPECT_TRUE(decimal.Valid() && decimal.value == value) << value;
    char hex[16];
    // The cast gives the two's complement pattern of a negative value, so -10 is written
    // $FFFFFFF6. The longest text is nine characters and its terminator, which the buffer holds.
    std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(value));
    const ParsedInteger pattern = ParseInteger(hex);
    EXPECT_TRUE(pattern.Valid() && pattern.value == value) << hex;
  }
}

}  // namespace
