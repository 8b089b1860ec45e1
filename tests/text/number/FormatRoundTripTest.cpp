/*
 * Checks that FormatRoundTrip gives the expected short text for each value and that ParseReal
 * turns this text back into the same value, sign of zero included. A separate test pins which
 * texts IsRealText takes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/NumberText.h"

namespace {

struct RoundTripCase {
  const char* name;
  Extended value;
  const char* text;
};

// Few digits are enough where neighbours lie far apart: the smallest denormal is about 3.6e-4951,
// and 4e-4951 is still nearer to it than to twice that value.
const RoundTripCase kCases[] = {
    {"Integer", -2.0L, "-2"},
    {"NegativeZeroKeepsItsSign", -0.0L, "-0"},
    {"ShortestOfOneTenth", 0.1L, "0.1"},
    {"LargePowerOfTen", 1e20L, "1e+20"},
    {"ThirdNeedsTwentyDigits", 1.0L / 3, "0.33333333333333333334"},
    {"OneAfterOneNeedsTwentyOneDigits", std::nextafter(1.0L, 2.0L), "1.0000000000000000001"},
    {"Largest", std::numeric_limits<Extended>::max(), "1.189731495357231765e+4932"},
    {"SmallestDenormal", std::numeric_limits<Extended>::denorm_min(), "4e-4951"},
};

class FormatRoundTripForm : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(FormatRoundTripForm, is_the_shortest_text_that_reads_back_the_same_bits) {
  const std::string text = FormatRoundTrip(GetParam().value);
  EXPECT_EQ(text, GetParam().text);
  const Extended back = ParseReal(text).value;
  EXPECT_EQ(back, GetParam().value);
  // The comparison above holds for 0 and -0 alike, so the sign needs its own check.
  EXPECT_EQ(std::signbit(back), std::signbit(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Values, FormatRoundTripForm, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IsRealText, takes_the_grammar_of_ParseReal_without_raising) {
  // The value is far beyond the range, but the grammar alone decides here.
  EXPECT_TRUE(IsRealText("1e999999"));
  EXPECT_TRUE(IsRealText("."));
  EXPECT_FALSE(IsRealText("1,5"));
  EXPECT_FALSE(IsRealText(""));
  EXPECT_FALSE(IsRealText("nan"));
}

}  // namespace
