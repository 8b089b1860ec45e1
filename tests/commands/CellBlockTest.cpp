#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"
#include "ui/commands/CellBlock.h"
#include "ui/commands/CellChanges.h"
#include "ui/commands/DecimalComma.h"

namespace {

struct ParseCase {
  const char* name;
  const char* text;
  CellBlock cells;
};

// What a spreadsheet or an editor puts on the clipboard, and the cells a
// paste must make of it.
const ParseCase kParseCases[] = {
    {"TabsSplitEveryCellAndKeepEmptyOnes", "1\t\t3\n4\t5\t6", {{"1", "", "3"}, {"4", "5", "6"}}},
    {"AFinalLineBreakStartsNoRow", "1\t2\n", {{"1", "2"}}},
    {"CrLfLineBreaksLeaveNoCarriageReturn", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
    {"OneSpreadsheetColumnHasNoTab", "1.5\n\n2.5\n", {{"1.5"}, {""}, {"2.5"}}},
    {"SpacesSplitAtRunsOfSpaces", "  1   2 3  \n4 5", {{"1", "2", "3"}, {"4", "5"}}},
    {"ABlankEditorLineGivesOneEmptyCell", "1 2\n   \n3 4", {{"1", "2"}, {""}, {"3", "4"}}},
    {"TabsWinOverSpaces", "a b\tc", {{"a b", "c"}}},
    {"DecimalCommasOfASpreadsheetBecomePoints",
     "12,5\t-3\t\n,5\t1,5E-3\t7",
     {{"12.5", "-3", ""}, {".5", "1.5E-3", "7"}}},
    {"OneSpreadsheetColumnWithCommasBecomesPoints", "12,5\n3,25\n", {{"12.5"}, {"3.25"}}},
    {"EditorTextWithCommasBecomesPoints",
     "91,207 -3,5\n  1,5E2   7",
     {{"91.207", "-3.5"}, {"1.5E2", "7"}}},
    {"CommasBecomePointsBesideExponentsAndWords",
     "-73,127\t6.9487e+01\tx\t1,5",
     {{"-73.127", "6.9487e+01", "x", "1.5"}}},
    {"ACommaAfterLeadingBlanksBecomesAPoint", "  1,5\t2", {{"  1.5", "2"}}},
    {"ALoneCommaReadsAsALonePoint", ",\t1", {{".", "1"}}},
    {"TwoCommasInACellAreNoNumber", "1,2,3\t4", {{"1,2,3", "4"}}},
    {"ACommaBesideAPointIsNoNumber", "1,2.5\t1.5,", {{"1,2.5", "1.5,"}}},
    {"AnExponentWithoutDigitsIsNoNumber", "1,5E\t2", {{"1,5E", "2"}}},
    {"ACommaInAWordStays", "a,b 1,5x", {{"a,b", "1,5x"}}},
    {"AnExponentBeyondExtendedStillBecomesAPoint", "1,5E99999", {{"1.5E99999"}}},
    {"NumbersWithoutCommasStayAsTheyAre", "1\t2", {{"1", "2"}}},
    {"EmptyTextIsAnEmptyBlock", "", {}},
};

class ParseCellBlockTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCellBlockTest, SplitsTheClipboardTextIntoCells) {
  EXPECT_EQ(ParseCellBlock(GetParam().text), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(Clipboard, ParseCellBlockTest, testing::ValuesIn(kParseCases), CaseName());

// A block of several columns comes back whatever its cells hold; a single
// column has no tab to tell it from editor text, so its cells must hold no
// space.
TEST(CellBlockText, CopiedBlocksPasteBackToTheSameCells) {
  const CellBlock blocks[] = {
      {{"2.00", "1.00", ""}, {"", "", "-3E5"}},
      {{"  1", "a b"}, {"", ""}},
      {{"1"}, {""}, {"x"}},
      {{"1,5,0", "abc"}},
  };
  for (const CellBlock& block : blocks) {
    EXPECT_EQ(ParseCellBlock(CellBlockText(block)), block) << CellBlockText(block);
  }
}

TEST(PastedCells, WriteFromTheGivenCellAndKeepTheSizes) {
  TextGrid grid(3, 3);
  grid.SetCell(1, 1, "kept");
  ChangeCells(grid, PastedCells({{"a", "b"}, {"c"}}, 2, 2));

  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(1, 1), "kept");
  EXPECT_EQ(grid.Cell(2, 2), "a");
  EXPECT_EQ(grid.Cell(3, 2), "b");  // beyond the size, stored
  EXPECT_EQ(grid.Cell(2, 3), "c");
  EXPECT_EQ(grid.Cell(3, 3), "");
  grid.SetColCount(4);
  EXPECT_EQ(grid.Cell(3, 2), "b");
}

}  // namespace

// A keypad of a Russian locale types a decimal comma; the typed cell must
// read as the same text pasted into it would.
TEST(WithDecimalPoint, ATypedCellKeepsWhatThePastedTextWouldGive) {
  for (const char* text :
       {"1,5", ",5", "-1,5E3", "7", "1.5", "1,2,3", "1,5x", ",", "1,5E", "a,b", "+,e1", "1,5e+"}) {
    EXPECT_EQ(WithDecimalPoint(text), ParseCellBlock(text).front().front()) << text;
  }
  EXPECT_EQ(WithDecimalPoint("-1,5E3"), "-1.5E3");
  EXPECT_EQ(WithDecimalPoint("1,2,3"), "1,2,3");
  EXPECT_EQ(WithDecimalPoint(""), "");
  // ParseReal's grammar decides: blanks only before the number, every digit run may be empty.
  EXPECT_EQ(WithDecimalPoint("  1,5"), "  1.5");
  EXPECT_EQ(WithDecimalPoint("- 1,5"), "- 1,5");
  EXPECT_EQ(WithDecimalPoint("1 ,5"), "1 ,5");
  EXPECT_EQ(WithDecimalPoint("+,e1"), "+.e1");
  EXPECT_EQ(WithDecimalPoint("1,5 "), "1,5 ");
}
