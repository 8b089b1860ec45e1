/*
 * Checks ParseReal down to the last bit, since a correctly rounded result can be pinned exactly.
 * Tables cover accepted, rejected, overflowing and very long texts; random texts are compared with
 * the C library; and exact decimals built at and around the midpoint between two neighbouring
 * values test the rounding itself. Bad text is reported through errorPosition, overflow through a
 * raised Fault, and IsRealText must agree with the grammar in both cases.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "core/Fault.h"
#include "tests/support/CaseName.h"
#include "tests/text/number/ExactDecimal.h"
#include "text/NumberText.h"

namespace {

using Limits = std::numeric_limits<Extended>;

// Plain equality would take -0 for 0. Comparing the whole object would also read its padding
// bytes, whose content is not part of the value.
bool SameBits(Extended a, Extended b) {
  return std::memcmp(&a, &b, 10) == 0;  // the 80 bits of the x87 format
}

// The text of the fault that `action` raises, or "" if it raises none.
std::string FaultRaisedBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "";
}

// The grammar is looser than that of most parsers: a lone point, an exponent without a mantissa
// and spaces alone all mean zero, and a minus sign gives negative zero. An exponent too small for
// the range yields zero, not an error. Half the smallest denormal is about 1.82e-4951, so
// 1.8e-4951 rounds down to zero.
struct ValidReal {
  const char* name;
  std::string text;
  Extended value;
  friend void PrintTo(const ValidReal& c, std::ostream* os) { *os << c.name; }
};

class ParseRealAccepts : public testing::TestWithParam<ValidReal> {};

TEST_P(ParseRealAccepts, TheTextAndGivesItsCorrectlyRoundedValue) {
  const ParsedReal parsed = ParseReal(GetParam().text);
  EXPECT_EQ(parsed.errorPosition, 0u) << GetParam().text;
  EXPECT_TRUE(IsRealText(GetParam().text)) << GetParam().text;
  EXPECT_TRUE(SameBits(parsed.value, GetParam().value))
      << GetParam().text << " gave " << static_cast<double>(parsed.value);
}

// Long double literals are correctly rounded by the compiler, and so is a
// single division of exact operands: both are independent of the parser.
const ValidReal kValidReals[] = {
    {"PointFraction", "1.5", 1.5L},
    {"NegativeWithExponent", "-2e3", -2000.0L},
    {"NoIntegerDigits", ".5", 0.5L},
    {"NoFractionDigits", "5.", 5.0L},
    {"LeadingSpaces", " 7", 7.0L},
    {"PlusSign", "+1", 1.0L},
    {"CapitalExponentWithSign", "1E+2", 100.0L},
    {"NegativeExponent", "1e-2", 1.0L / 100},
    {"OneTenth", "0.1", 1.0L / 10},
    {"LonePointIsZero", ".", 0.0L},
    {"LoneExponentIsZero", "E5", 0.0L},
    {"SignAndPointIsNegativeZero", "-.", -0.0L},
    {"MinusZero", "-0", -0.0L},
    {"SpacesOnlyAreZero", "   ", 0.0L},
    {"ManyDigitsAfterThePoint", "123.456", 123.456L},
    {"NineteenDigits", "9999999999999999999", 9999999999999999999.0L},
    {"TwentyDigits", "12345678901234567890", 12345678901234567890.0L},
    {"LeadingAndTrailingZeros", "000120.0500", 120.05L},
    {"FractionOfLeadingZeros", "0.000000012345678", 0.000000012345678L},
    {"TrailingIntegerZeros", "1200e-2", 12.0L},
    {"ExactPowerOfTen", "1e27", 1e27L},
    {"BeyondExactPowers", "1e28", 1e28L},
    {"LargeExponent", "1.5e4000", 1.5e4000L},
    {"SmallExponent", "-2.5e-4000", -2.5e-4000L},
    {"LargestExtended", "1.18973149535723176502e4932", Limits::max()},
    {"SmallestNormal", "3.36210314311209350626e-4932", Limits::min()},
    {"SmallestDenormal", "3.64519953188247460253e-4951", Limits::denorm_min()},
    {"ThreeSmallestDenormals", "1.09355985956474238076e-4950", 3 * Limits::denorm_min()},
    {"BelowHalfTheSmallestDenormalIsZero", "1.8e-4951", 0.0L},
    {"FarBelowTheRangeIsZero", "1e-99999999999999999999", 0.0L},
    {"ZeroWithAHugeExponent", "0e99999999999999999999", 0.0L},
    {"ZerosWithAHugeExponent", "0000.0000e+99999999999999999999999999", 0.0L},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseRealAccepts, testing::ValuesIn(kValidReals), CaseName());

struct InvalidReal {
  const char* name;
  std::string text;
  std::size_t errorPosition;
  friend void PrintTo(const InvalidReal& c, std::ostream* os) { *os << c.name; }
};

// Positions count from 1, and text that ends too early reports the place just past its end.
class ParseRealRejects : public testing::TestWithParam<InvalidReal> {};

TEST_P(ParseRealRejects, TheTextAtTheFirstCharacterThatDoesNotFit) {
  EXPECT_EQ(ParseReal(GetParam().text).errorPosition, GetParam().errorPosition) << GetParam().text;
  EXPECT_FALSE(IsRealText(GetParam().text)) << GetParam().text;
}

// An exponent letter must be followed by a digit, so a lone e fails at 2 although E5 is accepted.
// In 0x10 the zero is a complete number and the x is the misfit. Spaces may lead but not follow,
// and a tab is not a space.
const InvalidReal kInvalidReals[] = {
    {"Empty", "", 1},
    {"PlusOnly", "+", 2},
    {"MinusOnly", "-", 2},
    {"SpacesAndSign", "  -", 4},
    {"Comma", "1,5", 2},
    {"TrailingSpace", "7 ", 2},
    {"TabBeforeNumber", "\t1", 1},
    {"SpaceAfterSign", "- 1", 2},
    {"TwoSigns", "--1", 2},
    {"TwoPoints", "1.2.3", 4},
    {"ExponentWithoutDigits", "1e", 3},
    {"ExponentSignWithoutDigits", "1e+", 4},
    {"LoneExponentLetter", "e", 2},
    {"PointInExponent", "1e5.0", 4},
    {"SpaceInsideNumber", "1 2", 2},
    {"HexPrefix", "0x10", 2},
    {"Infinity", "inf", 1},
    {"NotANumber", "nan", 1},
    {"DigitGrouping", "1_000", 2},
    {"LetterAfterLongDigits", std::string(3000, '7') + "x", 3001},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseRealRejects, testing::ValuesIn(kInvalidReals), CaseName());

struct OverflowingReal {
  const char* name;
  std::string text;
  friend void PrintTo(const OverflowingReal& c, std::ostream* os) { *os << c.name; }
};

class ParseRealOverflow : public testing::TestWithParam<OverflowingReal> {};

// Overflow is no grammar error: it is raised as a fault and not reported through errorPosition.
TEST_P(ParseRealOverflow, RaisesTheOverflowFault) {
  EXPECT_EQ(FaultRaisedBy([] { ParseReal(GetParam().text); }), FaultText(FaultKind::kOverflow));
  // The grammar alone takes it, without the value.
  EXPECT_TRUE(IsRealText(GetParam().text));
}

// In the last text the 1 stands 100001 places after the point, yet its exponent is vastly larger,
// so the value still overflows. A limit put on the exponent while reading must therefore exceed
// any shift that the length of the text can cause.
const OverflowingReal kOverflowingReals[] = {
    {"JustAboveTheLargest", "1.1898e4932"},
    {"PowerOfTenAboveTheRange", "1e4933"},
    {"Negative", "-1e5000"},
    {"HugeExponent", "1e99999999999999999999"},
    {"HugeDigitCount", std::string(6000, '9')},
    {"LongZerosThenAHugeExponent", "0." + std::string(100000, '0') + "1e99999999999999999999"},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseRealOverflow, testing::ValuesIn(kOverflowingReals),
                         CaseName());

// Created on first use and kept for the whole run. Passing it to strtold_l keeps the reference
// independent of the locale in force.
locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
  return classic;
}

// The C library's conversion is correctly rounded and accepts every text of
// our grammar that has a digit before the exponent, so it serves as the
// reference on texts short enough for the exact fast path and just beyond.
std::string RandomDecimalText(std::mt19937_64& random) {
  // Up to 24 digits with exponents within 45 either way stay far from overflow and underflow, so
  // each text has an ordinary finite value.
  std::uniform_int_distribution<int> digitCount(1, 24), digit(0, 9), exponent(-45, 45),
      choice(0, 3);
  std::string text;
  if (choice(random) == 0) text += '-';
  const int count = digitCount(random);
  // A position equal to the count is never reached by the loop, which gives a text without a
  // point; 0 puts the point before the first digit.
  const int pointAt = std::uniform_int_distribution<int>(0, count)(random);
  for (int i = 0; i < count; ++i) {
    if (i == pointAt) text += '.';
    text += static_cast<char>('0' + digit(random));
  }
  if (choice(random) != 0) text += 'e' + std::to_string(exponent(random));
  return text;
}

TEST(ParseReal, AgreesWithTheCorrectlyRoundedLibraryConversionOnRandomTexts) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 50000; ++i) {
    const std::string text = RandomDecimalText(random);
    const Extended expected = strtold_l(text.c_str(), nullptr, ClassicLocale());
    const ParsedReal parsed = ParseReal(text);
    ASSERT_TRUE(parsed.Valid()) << text;
    ASSERT_TRUE(SameBits(parsed.value, expected)) << text;
  }
}

// Values whose neighbourhoods test every part of the conversion: the fast
// path, the library path, denormals (0 and the smallest denormal), the edge
// of the normal range and the largest finite value below the overflow edge.
const Extended kMidpointBases[] = {
    0.0L,
    Limits::denorm_min(),
    2 * Limits::denorm_min(),
    Limits::min() - Limits::denorm_min(),
    Limits::min(),
    1e-300L,
    0.1L,
    1.0L,
    std::nextafter(1.0L, 2.0L),
    1.0L / 3,
    123456.789L,
    1e10L,
    9007199254740993.0L,
    1e300L,
    1e4000L,
    std::nextafter(Limits::max(), 0.0L),
};

// One step towards infinity; for the largest finite value the result is infinity.
Extended Above(Extended x) { return std::nextafter(x, Limits::infinity()); }

// The gap to the next value is one unit of the last place, so the quotient is the significand as a
// whole number. For 1 it is 2^63, which is even; for the value after 1 it is 2^63 + 1, which is
// odd. The argument must lie below the largest finite value, whose gap would be infinite.
bool HasEvenSignificand(Extended x) { return std::fmod(x / (Above(x) - x), 2.0L) == 0; }

// A tie goes to the neighbour with the even significand. Halfway above 1 the result is 1 itself,
// while halfway above the next value, whose significand is odd, it goes up. The text must hold
// every digit of the midpoint, since a shortened one would no longer be a tie.
TEST(ParseReal, RoundsAnExactHalfwayDecimalToTheEvenNeighbour) {
  for (const Extended lower : kMidpointBases) {
    const Extended even = HasEvenSignificand(lower) ? lower : Above(lower);
    const std::string text = ExactDecimal(MidpointAbove(lower));
    EXPECT_TRUE(SameBits(ParseReal(text).value, even)) << text;
  }
}

TEST(ParseReal, RoundsJustOffHalfwayToTheNearerNeighbour) {
  for (const Extended lower : kMidpointBases) {
    const Quad midpoint = MidpointAbove(lower);
    // The nudge is 1/4096 of the gap, so both texts stay close to the midpoint but clearly on one
    // side of it. It is worked out in Quad because the points between two neighbours do not exist
    // in Extended.
    const Quad nudge = (static_cast<Quad>(Above(lower)) - static_cast<Quad>(lower)) / 4096;
    const std::string below = ExactDecimal(midpoint - nudge);
    const std::string above = ExactDecimal(midpoint + nudge);
    EXPECT_TRUE(SameBits(ParseReal(below).value, lower)) << below;
    EXPECT_TRUE(SameBits(ParseReal(above).value, Above(lower))) << above;
  }
}

// The digits that decide the rounding may lie tens of thousands of places
// beyond the significant ones.
TEST(ParseReal, ADigitFarBeyondAHalfwayPointRoundsUp) {
  // For 1 the tie alone would round down to even, so only the distant digit can bring the result
  // up.
  for (const Extended lower : {1.0L, 1e300L, Limits::denorm_min()}) {
    std::string text = ExactDecimal(MidpointAbove(lower));
    const std::size_t exponentAt = text.find('e');
    // The digits go in just before the exponent, which extends the fraction and leaves the scale
    // unchanged.
    text.insert(exponentAt, std::string(50000, '0') + "1");
    EXPECT_TRUE(SameBits(ParseReal(text).value, Above(lower))) << lower;
  }
}

TEST(ParseReal, TheLargestValueRoundsUpToOverflowOnlyFromItsHalfwayPoint) {
  const Quad midpoint = MidpointAbove(Limits::max());
  // One unit at the top is the largest value divided by about 1.8e19, so this nudge is about 0.18
  // of a unit. The text then lies some 0.32 units above the largest value and must still round
  // down to it.
  const Quad nudge = static_cast<Quad>(Limits::max()) / 1e20;
  EXPECT_TRUE(SameBits(ParseReal(ExactDecimal(midpoint - nudge)).value, Limits::max()));
  // The largest value's significand is odd, so the tie goes up, beyond the range.
  EXPECT_EQ(FaultRaisedBy([&] { ParseReal(ExactDecimal(midpoint)); }),
            FaultText(FaultKind::kOverflow));
}

// These texts run to about 100000 characters, so a failure prints the name alone. Length and
// exponent have to be weighed together: a 1 in the 100000th place after the point with exponent
// 100000 is exactly 1. Leading zeros in an exponent add nothing to it.
struct HugeReal {
  const char* name;
  std::string text;
  Extended value;
  friend void PrintTo(const HugeReal& c, std::ostream* os) { *os << c.name; }
};

class ParseRealHugeText : public testing::TestWithParam<HugeReal> {};

TEST_P(ParseRealHugeText, GivesTheCorrectlyRoundedValue) {
  const ParsedReal parsed = ParseReal(GetParam().text);
  // The value is compared only once the text is known to be accepted.
  ASSERT_TRUE(parsed.Valid());
  EXPECT_TRUE(SameBits(parsed.value, GetParam().value));
}

// 0.333… with 100000 threes lies within 10^-100000 of 1/3, which is far from
// any midpoint, so both round to the same Extended.
const HugeReal kHugeReals[] = {
    {"OneAfterManyZeros", "0." + std::string(99999, '0') + "1e100000", 1.0L},
    {"OneBeforeManyZeros", "1" + std::string(100000, '0') + "e-100000", 1.0L},
    {"ManyThrees", "." + std::string(100000, '3'), 1.0L / 3},
    {"ManyNinesBelowOne", "0." + std::string(100000, '9'), 1.0L},
    {"ManyDigitsWithANegativeHugeExponent", std::string(100000, '9') + "e-99999999999999999999",
     0.0L},
    {"LongExponentWithLeadingZeros", "1e" + std::string(100000, '0') + "3", 1000.0L},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseRealHugeText, testing::ValuesIn(kHugeReals), CaseName());

}  // namespace
