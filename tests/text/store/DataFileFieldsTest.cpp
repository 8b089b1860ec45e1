/*
 * Checks, one table for each function, how WithoutLeadingBlanks, SplitHeader and SplitRow cut the
 * lines of a data file into texts. Bytes of code 0 to 32 are blanks and are dropped before a
 * field, but only a space ends one. Each test loops over its table with EXPECT_EQ, so a failing
 * case is named and the later ones still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/DataFileFields.h"

using namespace std::string_literals;

namespace {

struct BlanksCase {
  const char* name;
  // A std::string, because a plain C string would end at the first NUL byte of the "NulBytes"
  // case.
  std::string text;
  std::string expected;
};

// Codes 128 and 255 are negative where char is signed, so comparing them with 32 as plain char
// would wrongly drop them.
const BlanksCase kBlanksCases[] = {
    {"SpacesAndControls", " \t\r\n\001\037a", "a"},
    {"NulBytes", "\0\0x"s, "x"},
    {"OnlyBlanks", " \t ", ""},
    {"Empty", "", ""},
    {"InnerAndTrailingBlanksStay", "  a b  ", "a b  "},
    {"ByteOf128IsNoBlank", "\200a", "\200a"},
    {"ByteOf255IsNoBlank", "\xff", "\xff"},
    {"CodeOf33IsNoBlank", "!a", "!a"},
};

TEST(WithoutLeadingBlanks, DropsExactlyTheLeadingCodesUpTo32) {
  for (const BlanksCase& c : kBlanksCases) {
    EXPECT_EQ(WithoutLeadingBlanks(c.text), c.expected) << c.name;
  }
}

struct HeaderCase {
  const char* name;
  const char* line;
  const char* orderText;
  const char* rhsCountText;
};

// "12 \t 4" is cut at its first space into "12" and "\t 4", whose leading blanks then go, leaving
// "4". A line without a space, such as "3", goes whole into the count and leaves the order empty.
const HeaderCase kHeaderCases[] = {
    {"TwoSpaces", "3  1", "3", "1"},
    {"OneSpace", "3 1", "3", "1"},
    {"LeadingAndInnerSpaces", "  3   1", "3", "1"},
    {"LeadingTab", "\t3 1", "3", "1"},
    {"CommaLeavesNoOrder", "3,1", "", "3,1"},
    {"OrderAloneLeavesNoOrder", "3", "", "3"},
    {"TabSeparatesNothing", "3\t1", "", "3\t1"},
    {"RestGoesWhole", "3  1 x", "3", "1 x"},
    {"TrailingSpaceLeavesEmptyCount", "3 ", "3", ""},
    {"EmptyLine", "", "", ""},
    {"BlanksAfterTheSpaceAreDropped", "12 \t 4", "12", "4"},
};

TEST(SplitHeader, CutsTheOrderAtTheFirstSpaceAndKeepsTheRestAsCount) {
  for (const HeaderCase& c : kHeaderCases) {
    const HeaderFields fields = SplitHeader(c.line);
    EXPECT_EQ(fields.orderText, c.orderText) << c.name;
    EXPECT_EQ(fields.rhsCountText, c.rhsCountText) << c.name;
  }
}

struct RowCase {
  const char* name;
  std::string line;
  std::int64_t n;
  std::int64_t m;
  std::vector<std::string> expected;
};

// A field ended by a space fills the next cell, and the last right side takes the rest of the
// line: "1 2 3 4 5" with n = 2 and m = 1 gives "1", "2", "3 4 5". In "1 2" with n = 3 no space
// follows the 2, so it is already the rest and lands in the last cell, with empty cells between.
// Negative sizes count as 0.
const RowCase kRowCases[] = {
    {"LeadingSpace", " 1 2 3 4", 3, 1, {"1", "2", "3", "4"}},
    {"TooFewFieldsGiveEmptyCellsAndTheLastFieldLastCell", "1 2", 3, 1, {"1", "", "", "2"}},
    {"TabsSeparateNothing", "1\t2\t3\t4", 3, 1, {"", "", "", "1\t2\t3\t4"}},
    {"TrailingBlanksStayInTheLastCell", "1 2 3 4 \t ", 3, 1, {"1", "2", "3", "4 \t "}},
    {"SeveralSpacesBetweenFields", "1    2", 1, 1, {"1", "2"}},
    {"TabAfterASpaceIsABlank", "1 \t2", 1, 1, {"1", "2"}},
    {"SeveralRightSides", "1 2 3", 1, 2, {"1", "2", "3"}},
    {"ExtraFieldsLandInTheLastCell", "1 2 3 4 5", 2, 1, {"1", "2", "3 4 5"}},
    {"EmptyLine", "", 2, 1, {"", "", ""}},
    {"EightBitBytesAreText", "\xe9 1", 1, 1, {"\xe9", "1"}},
    {"NoRightSideDropsTheRest", "1 2 3", 2, 0, {"1", "2"}},
    {"NegativeRightSideCountDropsTheRest", "1 2 3", 2, -3, {"1", "2"}},
    {"NoCoefficients", "5 6", 0, 2, {"5", "6"}},
    {"NegativeOrderGivesNoCoefficients", " 5 6", -1, 1, {"5 6"}},
    {"NothingToFill", "1 2", 0, 0, {}},
};

TEST(SplitRow, FillsCoefficientsThenRightSidesAsTheReaderDoes) {
  for (const RowCase& c : kRowCases) {
    EXPECT_EQ(SplitRow(c.line, c.n, c.m), c.expected) << c.name;
  }
}

}  // namespace
