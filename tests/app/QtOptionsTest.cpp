/*
 * Checks which words of a command line WithoutQtOptions drops as Qt's own and which it leaves, in
 * their order.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/QtOptions.h"
#include "tests/support/CaseName.h"

namespace {

struct QtOptionsCase {
  const char* name;
  std::vector<const char*> arguments;
  std::vector<std::string_view> rest;
};

class QtOptionsTest : public ::testing::TestWithParam<QtOptionsCase> {};

TEST_P(QtOptionsTest, LeavesOnlyWhatQtDoesNotTake) {
  const QtOptionsCase& line = GetParam();
  const std::vector<const char*> rest = WithoutQtOptions(line.arguments);
  // Both sides are compared as string_views, since comparing the const char* elements themselves
  // would compare addresses, not text.
  EXPECT_EQ(std::vector<std::string_view>(rest.begin(), rest.end()), line.rest);
}

// A value goes with its option, as the next word or after "=", but a flag takes nothing with it:
// of "-reverse a.txt", a.txt remains. Unknown options and lone dashes must stay in the result.
INSTANTIATE_TEST_SUITE_P(
    Lines, QtOptionsTest,
    ::testing::Values(
        QtOptionsCase{"PlatformAndItsValue", {"-platform", "offscreen", "a.txt"}, {"a.txt"}},
        QtOptionsCase{"TwoDashesAsOne", {"--platform", "offscreen", "a.txt"}, {"a.txt"}},
        QtOptionsCase{"ValueAfterEquals", {"-style=fusion", "a.txt"}, {"a.txt"}},
        QtOptionsCase{"Flag", {"a.txt", "-reverse"}, {"a.txt"}},
        QtOptionsCase{"FlagTakesNoValue", {"-reverse", "a.txt"}, {"a.txt"}},
        QtOptionsCase{"SeveralOptions",
                      {"-display", ":1", "-geometry", "800x600", "-qwindowtitle", "t", "b.txt"},
                      {"b.txt"}},
        QtOptionsCase{"UnknownOptionStays", {"--bogus"}, {"--bogus"}},
        QtOptionsCase{"SecondFileStays", {"a.txt", "b.txt"}, {"a.txt", "b.txt"}},
        QtOptionsCase{"OptionNameAsAFileStays", {"platform"}, {"platform"}},
        QtOptionsCase{"LoneDashesStay", {"-", "--"}, {"-", "--"}}),
    CaseName());

}  // namespace
