/*
 * Checks that ParseSlauArguments accepts an empty line or one file name, and returns nothing for
 * an option or a second file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/SlauArguments.h"
#include "tests/support/CaseName.h"

namespace {

struct ArgumentsCase {
  const char* name;
  std::vector<const char*> arguments;
  bool valid;
  // Set to nullopt when no file is named, which is distinct from a file named by an empty string.
  std::optional<std::string> file;
};

class SlauArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(SlauArgumentsTest, TakesAtMostOneFileAndNoOption) {
  const ArgumentsCase& line = GetParam();
  const std::optional<SlauArguments> parsed = ParseSlauArguments(line.arguments);
  ASSERT_EQ(parsed.has_value(), line.valid);
  // A refused line has no file to compare, so the nullopt in its case is not looked at.
  if (parsed) {
    EXPECT_EQ(parsed->file, line.file);
  }
}

// Two leading dashes make an option: "--x" is refused, while "-x.txt" and "./--x.txt" are files.
INSTANTIATE_TEST_SUITE_P(
    Lines, SlauArgumentsTest,
    ::testing::Values(ArgumentsCase{"Nothing", {}, true, std::nullopt},
                      ArgumentsCase{"OneFile", {"system.txt"}, true, "system.txt"},
                      ArgumentsCase{"FileNamedLikeAnOption", {"./--x.txt"}, true, "./--x.txt"},
                      ArgumentsCase{"SingleDashIsAFile", {"-x.txt"}, true, "-x.txt"},
                      ArgumentsCase{"EmptyName", {""}, true, ""},
                      ArgumentsCase{"UnknownOption", {"--x"}, false, std::nullopt},
                      ArgumentsCase{"OptionAfterFile", {"a.txt", "--x"}, false, std::nullopt},
                      ArgumentsCase{"TwoFiles", {"a.txt", "b.txt"}, false, std::nullopt}),
    CaseName());

}  // namespace
