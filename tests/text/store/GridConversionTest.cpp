/*
 * Runs GridsToText on two text grids and three field texts and checks what it leaves behind: the
 * lines of the data text, the converted elements, the digits count and the result. The fixture
 * carries the state from step to step: Size sets the sizes and marks the elements, Autofill or
 * single SetCell calls fill the grids, and Run converts. Size comes first, because Autofill takes
 * its bounds from the state and Size overwrites the order and count texts. Bad digits and
 * malformed cells come back as a refusal in the result, while overflow, arrays of the wrong length
 * and a cancel arrive as exceptions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/MatrixIndex.h"
#include "core/WorkerThreads.h"
#include "tests/support/CancellingProgress.h"
#include "text/DataFile.h"
#include "text/GridCellPlace.h"
#include "text/GridConversion.h"
#include "text/NumberText.h"

namespace {

using Lines = std::vector<std::string>;

// A value no conversion writes, to see which elements a stopped one reached.
constexpr Extended kUntouched = -777;

Lines LinesOf(const DataText& text) {
  Lines lines;
  for (std::size_t i = 0; i < text.LineCount(); ++i) lines.push_back(text.Line(i));
  return lines;
}

// The two grids, the three field texts and the problem state of a
// conversion, sized for n and m as the commands leave them.
class Conversion : public ::testing::Test {
 protected:
  // Both grids get one row and one column more than the system, since values sit at indexes from
  // 1. The digits text is left as it is, so a test that runs several cases sets it for itself.
  void Size(std::int32_t n, std::int32_t m) {
    state_.Order = n;
    state_.RhsCount = m;
    orderText_ = std::to_string(n);
    rhsCountText_ = std::to_string(m);
    coefficients_.SetColCount(n + 1);
    coefficients_.SetRowCount(n + 1);
    rightSides_.SetColCount(m + 1);
    rightSides_.SetRowCount(n + 1);
    AllocArrays(state_);
    // Comes after the arrays have their length, so that an element still holding the mark after
    // Run was not converted.
    for (std::int64_t k = 0; k < state_.Augmented.Length(); ++k) state_.Augmented[k] = kUntouched;
  }

  // The test system: 2 on the diagonal, 1 elsewhere, right side column j
  // holding (n + 1)·j.
  void Autofill() {
    // A row's coefficients add up to 2 + (n - 1) = n + 1, so the solution for right side j is j in
    // every unknown. For n = 3 and j = 1 the right side is 4.00.
    const std::int64_t n = state_.Order;
    for (std::int64_t i = 1; i <= n; ++i) {
      for (std::int64_t j = 1; j <= n; ++j) coefficients_.SetCell(j, i, i == j ? "2.00" : "1.00");
      for (std::int64_t j = 1; j <= state_.RhsCount; ++j) {
        rightSides_.SetCell(j, i, FormatFixed(static_cast<Extended>((n + 1) * j), 2));
      }
    }
  }

  // Reads the members as they are at the call, so a test changes texts and cells before it.
  ConversionResult Run(Progress& progress = NoProgress()) {
    return GridsToText({orderText_, rhsCountText_, digitsText_, coefficients_, rightSides_}, state_,
                       buffer_, progress);
  }

  Extended A(std::int64_t i, std::int64_t j) const {
    // A row of the array holds its n coefficients and then its m right sides, so its width is n +
    // m. With n = 2 and m = 1, the right side of row 1 is A(1, 3), which B(1, 1) reaches as well.
    return state_.Augmented[ElementIndex(i, j, state_.Order + state_.RhsCount)];
  }
  Extended B(std::int64_t i, std::int64_t j) const { return A(i, state_.Order + j); }

  ProblemState state_;
  std::string orderText_;
  std::string rhsCountText_;
  std::string digitsText_ = "8";
  TextGrid coefficients_{1, 1};
  TextGrid rightSides_{1, 1};
  DataText buffer_;
};

TEST_F(Conversion, TwoByTwoWithTwoDigitsGivesTheDocumentedFile) {
  Size(2, 1);
  digitsText_ = "2";
  const char* cells[2][3] = {{"2", "1", "3"}, {"1", "2", "3"}};
  for (int i = 0; i < 2; ++i) {
    // SetCell takes the column before the row, while the table above is written row by row.
    coefficients_.SetCell(1, i + 1, cells[i][0]);
    coefficients_.SetCell(2, i + 1, cells[i][1]);
    rightSides_.SetCell(1, i + 1, cells[i][2]);
  }
  const ConversionResult result = Run();
  EXPECT_TRUE(result.Ok());
  EXPECT_EQ(result.refusal, ConversionRefusal::kNone);
  EXPECT_EQ(LinesOf(buffer_), (Lines{"2  1", " 2.00 1.00 3.00", " 1.00 2.00 3.00"}));
  EXPECT_EQ(state_.FileDigits, 2);
  // Elements lie row by row, right side included: indexes 0 to 2 are row 1 and 3 to 5 are row 2.
  const Extended expected[] = {2, 1, 3, 1, 2, 3};
  for (std::int64_t k = 0; k < 6; ++k) EXPECT_EQ(state_.Augmented[k], expected[k]) << k;
}

TEST_F(Conversion, TheAutofilledStartUpSystemWritesEightDigits) {
  Size(3, 1);
  Autofill();
  ASSERT_TRUE(Run().Ok());
  EXPECT_EQ(LinesOf(buffer_), (Lines{"3  1", " 2.00000000 1.00000000 1.00000000 4.00000000",
                                     " 1.00000000 2.00000000 1.00000000 4.00000000",
                                     " 1.00000000 1.00000000 2.00000000 4.00000000"}));
  EXPECT_EQ(state_.FileDigits, 8);
}

TEST_F(Conversion, NoDigitsWritesNumbersWithoutAPoint) {
  Size(1, 2);
  digitsText_ = "0";
  coefficients_.SetCell(1, 1, "2");
  rightSides_.SetCell(1, 1, "-1");
  rightSides_.SetCell(2, 1, "2.5");
  ASSERT_TRUE(Run().Ok());
  // The text rounds 2.5 to 3, a half going away from zero, but the element below keeps 2.5: digits
  // limit what is written, not what is computed with.
  EXPECT_EQ(LinesOf(buffer_), (Lines{"1  2", " 2 -1 3"}));
  EXPECT_EQ(B(1, 2), 2.5L);
}

TEST_F(Conversion, TheLargestDigitsCountWritesAtMost216Decimals) {
  Size(2, 1);
  Autofill();
  digitsText_ = "2147483647";
  ASSERT_TRUE(Run().Ok());
  // The state keeps the count as typed; the limit of 216 applies to the written decimals alone.
  EXPECT_EQ(state_.FileDigits, 2147483647);
  ASSERT_EQ(buffer_.LineCount(), 3u);
  TextGrid coefficients(3, 3);
  TextGrid rightSides(2, 3);
  DataFile(buffer_).MoveRowsInto(coefficients, rightSides);
  for (const std::string& field :
       {coefficients.Cell(1, 1), coefficients.Cell(2, 1), rightSides.Cell(1, 1)}) {
    // Characters after the point: for "1.5" this is 3 - 1 - 1 = 1.
    EXPECT_EQ(field.size() - field.find('.') - 1, 216u) << field;
  }
}

TEST_F(Conversion, NoRightSidesWritesTheCoefficientsOnly) {
  // With m = 0 the right-side grid keeps just its column 0, and Autofill's inner loop over right
  // sides does not run.
  Size(2, 0);
  digitsText_ = "1";
  Autofill();
  ASSERT_TRUE(Run().Ok());
  EXPECT_EQ(LinesOf(buffer_), (Lines{"2  0", " 2.0 1.0", " 1.0 2.0"}));
}

TEST_F(Conversion, OrderZeroWritesTheHeaderAlone) {
  Size(0, 1);
  ASSERT_TRUE(Run().Ok());
  EXPECT_EQ(LinesOf(buffer_), Lines{"0  1"});
}

struct HeaderCase {
  const char* name;
  const char* orderText;
  const char* rhsCountText;
  const char* header;
};

// Texts that parse are written as they stand; the others give way to the
// size in force (3 and 1 here), so the file reads back.
const HeaderCase kHeaderCases[] = {
    {"LeadingSpaceKept", " 3", "1", " 3  1"},
    {"HexadecimalKept", "$3", "0x1", "$3  0x1"},
    {"ClearedOrder", "", "1", "3  1"},
    {"ClearedCount", "3", "", "3  1"},
    {"TrailingSpaceIsNoNumber", "3 ", "1 ", "3  1"},
    {"Letters", "x", "y", "3  1"},
};

TEST_F(Conversion, TheHeaderTakesTheSizeTextsOrTheSizesInForce) {
  for (const HeaderCase& c : kHeaderCases) {
    Size(3, 1);
    Autofill();
    // Set after Size, which writes its own "3" and "1" here. The state still says 3 and 1, so the
    // conversion has its sizes even when a text is no number.
    orderText_ = c.orderText;
    rhsCountText_ = c.rhsCountText;
    ASSERT_TRUE(Run().Ok()) << c.name;
    ASSERT_EQ(buffer_.LineCount(), 4u) << c.name;
    EXPECT_EQ(buffer_.Line(0), c.header) << c.name;
    const DataFile read(buffer_);
    // Reading back proves that a kept text such as "$3" means the size the rows were written with.
    EXPECT_EQ(read.Order().value, 3) << c.name;
    EXPECT_EQ(read.RhsCount().value, 1) << c.name;
  }
}

TEST_F(Conversion, AnInvalidDigitsFieldConvertsNothingAndLeavesTheBufferEmpty) {
  // The last text is one more than the largest 32-bit signed number, which an earlier test
  // accepts.
  for (const char* digits : {"", "x", "8 ", "1.5", "2147483648"}) {
    Size(2, 1);
    Autofill();
    // The 5 and the line "old" are marks: a refusal must leave the first alone and yet remove the
    // second.
    state_.FileDigits = 5;
    buffer_.Append("old");
    digitsText_ = digits;
    const ConversionResult result = Run();
    EXPECT_FALSE(result.Ok()) << digits;
    EXPECT_EQ(result.refusal, ConversionRefusal::kInvalidDigits) << digits;
    EXPECT_EQ(result.stoppedAt, std::nullopt) << digits;
    EXPECT_EQ(buffer_.LineCount(), 0u) << digits;
    EXPECT_EQ(state_.FileDigits, 5) << digits;
    for (std::int64_t k = 0; k < state_.Augmented.Length(); ++k) {
      EXPECT_EQ(state_.Augmented[k], kUntouched) << digits;
    }
  }
}

// A cell to spoil in an otherwise valid system of order 3 with one right side. Column and row
// count from 1 within the cell's own grid.
struct BadCellCase {
  const char* name;
  bool inRightSides;
  std::int64_t column;
  std::int64_t row;
  std::string text;
  std::string echoed;  // how the refusal echoes it
};

const BadCellCase kBadCellCases[] = {
    {"CommaInACoefficient", false, 2, 2, "1,5", "1,5"},
    {"EmptyCoefficient", false, 1, 1, "", ""},
    {"TrailingSpace", false, 3, 1, "1 ", "1 "},
    {"WordInTheRightSide", true, 1, 3, "abc", "abc"},
    {"LoneSign", true, 1, 1, "-", "-"},
    {"EscapeSequenceInACellIsShownEscaped", false, 1, 2, "1\x1b[2J\t", "1\\x1B[2J\\x09"},
    {"HugeCellIsShownByItsFirstHundredCharacters", true, 1, 2, std::string(1 << 20, '7') + "x",
     std::string(100, '7') + "…"},
};

// Stopping keeps the header and the complete rows before the failing one,
// and the elements converted before the failing cell.
TEST_F(Conversion, AnInvalidCellStopsWithItsTextAndKeepsTheWorkDone) {
  for (const BadCellCase& c : kBadCellCases) {
    // Size and Autofill run again for each case, which also writes over the cell the previous case
    // spoiled.
    Size(3, 1);
    Autofill();
    (c.inRightSides ? rightSides_ : coefficients_).SetCell(c.column, c.row, c.text);
    const ConversionResult result = Run();
    EXPECT_FALSE(result.Ok()) << c.name;
    EXPECT_EQ(result.refusal, ConversionRefusal::kInvalidNumber) << c.name;
    EXPECT_EQ(result.echoedText, c.echoed) << c.name;
    const auto grid =
        c.inRightSides ? GridCellPlace::Grid::kRightSides : GridCellPlace::Grid::kCoefficients;
    EXPECT_EQ(result.stoppedAt, (GridCellPlace{grid, c.column, c.row})) << c.name;

    // The header and the row - 1 rows before the failing one make exactly row lines; a failure in
    // row 3 leaves the header and two rows.
    ASSERT_EQ(buffer_.LineCount(), static_cast<std::size_t>(c.row)) << c.name;
    // Right sides follow the 3 coefficients, so right-side column 1 is column 4 of the whole row.
    const std::int64_t failing = c.inRightSides ? 3 + c.column : c.column;
    for (std::int64_t i = 1; i <= 3; ++i) {
      for (std::int64_t j = 1; j <= 4; ++j) {
        // For a bad cell in row 1 of the right side, failing is 4: A(1, 1) to A(1, 3) are
        // converted, and A(1, 4) and rows 2 and 3 keep the mark.
        const bool converted = i < c.row || (i == c.row && j < failing);
        const Extended expected = j == 4 ? 4 : (i == j ? 2 : 1);
        EXPECT_EQ(A(i, j), converted ? expected : kUntouched) << c.name << " " << i << "," << j;
      }
    }
  }
}

TEST_F(Conversion, AValueTooLargeForExtendedIsAFaultAtItsCell) {
  Size(2, 2);
  Autofill();
  // The text is a well-formed number, so this is not the refusal a word gets: its value exceeds
  // the type's range and is raised as a fault that carries the cell.
  rightSides_.SetCell(2, 2, "1e5000");
  try {
    Run();
    ADD_FAILURE() << "no fault";
  } catch (const CellFault& fault) {
    EXPECT_EQ(fault.Kind(), FaultKind::kOverflow);
    EXPECT_STREQ(fault.what(), FaultText(FaultKind::kOverflow));
    EXPECT_EQ(fault.Place(), (GridCellPlace{GridCellPlace::Grid::kRightSides, 2, 2}));
  }
}

// A file of a few bytes under the header "20000  1" used to cost 6 GB of
// arrays before the message.
TEST_F(Conversion, AConversionSureToStopAtAnEmptyCellNeedsNoArrays) {
  struct Case {
    const char* name;
    std::vector<std::string> firstRow;
    GridCellPlace stoppedAt;
    std::string echoed;
  };
  const Case cases[] = {
      {"AShortRow", {"1"}, {GridCellPlace::Grid::kCoefficients, 2, 1}, ""},
      {"AWordBeforeTheEmptyCell", {"1", "x"}, {GridCellPlace::Grid::kCoefficients, 2, 1}, "x"},
  };
  for (const Case& c : cases) {
    coefficients_ = TextGrid(20001, 20001);
    rightSides_ = TextGrid(2, 20001);
    // The texts go in from column 1, and the rest of the row has no text. A row of just "1"
    // therefore stops at column 2; with "1" and "x" the word there is met before the empty cell in
    // column 3, and is what the result echoes.
    coefficients_.SetRowCells(1, c.firstRow);
    rightSides_.SetCell(1, 1, "2");
    // A fresh state has no elements. Size is not used here because it would allocate them: 20000
    // rows of 20001 come to about 400 million.
    state_ = ProblemState();
    state_.Order = 20000;
    state_.RhsCount = 1;
    orderText_ = "20000";
    rhsCountText_ = "1";
    const ConversionResult result = Run();
    EXPECT_FALSE(result.Ok()) << c.name;
    EXPECT_EQ(result.refusal, ConversionRefusal::kInvalidNumber) << c.name;
    EXPECT_EQ(result.echoedText, c.echoed) << c.name;
    EXPECT_EQ(result.stoppedAt, c.stoppedAt) << c.name;
    EXPECT_EQ(LinesOf(buffer_), Lines{"20000  1"}) << c.name;
    // The length is still 0, so the stop was found without allocating the elements.
    EXPECT_EQ(state_.Augmented.Length(), 0) << c.name;
  }
}

TEST_F(Conversion, TheGridsStoreEveryCellWhenNoCellItReadsIsLeftOut) {
  Size(3, 2);
  Autofill();
  const ConversionSource source{orderText_, rhsCountText_, digitsText_, coefficients_, rightSides_};
  // The sizes are passed apart from the field texts, so the same grids can be asked about the 3 by
  // 2 system they hold, about one with no rows, and about one row or one column more.
  EXPECT_TRUE(GridsStoreEveryCell(source, 3, 2));
  EXPECT_TRUE(GridsStoreEveryCell(source, 0, 2));
  EXPECT_TRUE(GridsStoreEveryCell(source, -5, -5)) << "no cell is read";
  EXPECT_FALSE(GridsStoreEveryCell(source, 4, 2)) << "row 4 was never written";
  EXPECT_FALSE(GridsStoreEveryCell(source, 3, 3)) << "right-side column 3 was never written";
  coefficients_.SetCell(5, 2, "7");  // beyond the order: not read
  EXPECT_TRUE(GridsStoreEveryCell(source, 3, 2));
  // Column 3 of this row still has text, so the emptied cell lies before a stored one; the case
  // after it empties a row's last cell.
  coefficients_.SetCell(2, 3, "");
  EXPECT_TRUE(GridsStoreEveryCell(source, 3, 2)) << "an emptied cell inside a row stays stored";
  rightSides_.EmptyCells(2, 2, 1, 1);  // as Delete and a read empty cells
  EXPECT_FALSE(GridsStoreEveryCell(source, 3, 2)) << "an emptied last cell is given back";
}

// With the default 8 decimals 4e-10 was saved as 0.00000000 without a word.
TEST_F(Conversion, TheValuesTheDigitsWriteAsZeroAreCountedWithTheFirstCell) {
  struct Case {
    const char* name;
    std::string digits;
    std::vector<std::string> rightSides;  // of rows 1 .. 3
    std::uint64_t count;
    std::optional<GridCellPlace> first;
  };
  // The place names the column before the row: right-side column 1, row 2.
  const GridCellPlace b21{GridCellPlace::Grid::kRightSides, 1, 2};
  const Case cases[] = {
      {"NoneLost", "8", {"4", "5e-9", "1e-8"}, 0, std::nullopt},
      {"BelowHalfTheLastDigit", "8", {"4", "4e-10", "-4.9e-9"}, 2, b21},
      {"NegativeWritesMinusZero", "8", {"4", "-3e-9", "4"}, 1, b21},
      {"NoDecimals", "0", {"4", "0.4", "0.5"}, 1, b21},
      {"TheLargestDigitsCountCountsAs216", "300", {"4", "1e-300", "1e-216"}, 1, b21},
      {"TheExponentFormKeepsEveryValue", "-1", {"4", "1e-300", "4"}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    Size(3, 1);
    Autofill();
    for (std::int64_t i = 1; i <= 3; ++i) rightSides_.SetCell(1, i, c.rightSides[i - 1]);
    digitsText_ = c.digits;
    ASSERT_TRUE(Run().Ok()) << c.name;
    // Counts from the converted elements and the digits the run stored, not from the text in the
    // buffer, so it needs the finished Run above.
    const ZeroedValues zeroed = ValuesWrittenAsZero(state_, state_.FileDigits);
    EXPECT_EQ(zeroed.count, c.count) << c.name;
    EXPECT_EQ(zeroed.first, c.first) << c.name;
  }
  // A loss among the coefficients must name their grid. The digits text still holds the last
  // case's "-1", so the count below rests on the 8 passed to it.
  Size(2, 1);
  Autofill();
  coefficients_.SetCell(2, 1, "4e-10");
  ASSERT_TRUE(Run().Ok());
  EXPECT_EQ(ValuesWrittenAsZero(state_, 8).first,
            (GridCellPlace{GridCellPlace::Grid::kCoefficients, 2, 1}));
}

TEST_F(Conversion, ACompleteConversionStopsAtNoCell) {
  Size(2, 1);
  Autofill();
  EXPECT_EQ(Run().stoppedAt, std::nullopt);
}

TEST_F(Conversion, ArraysNotSizedForTheSystemAreARangeFault) {
  Size(2, 1);
  Autofill();
  // One short of the 2 · (2 + 1) = 6 elements this system needs.
  state_.Augmented.SetLength(5);
  EXPECT_THROW(Run(), Fault);
}

// What the writer builds, the reader gives back: the header's sizes and,
// cell by cell, numbers equal to the converted ones, with and without right
// sides.
TEST_F(Conversion, TheDataTextReadsBackIntoTheConvertedNumbers) {
  for (const std::int32_t m : {2, 0}) {
    constexpr std::int32_t n = 5;
    Size(n, m);
    for (std::int64_t i = 1; i <= n; ++i) {
      for (std::int64_t j = 1; j <= n + m; ++j) {
        // Whole parts run from -11 to 11 and fractions are quarters, which are exact in binary and
        // need two decimals at most. Three digits thus write every value without loss, and the
        // comparisons below can ask for equality. For i = 1 and j = 1 the text is "-9.0": 48 % 23
        // - 11 and 4 % 4 · 25.
        const std::string text = std::to_string((i * 37 + j * 11) % 23 - 11) + "." +
                                 std::to_string((i + 3 * j) % 4 * 25);
        (j <= n ? coefficients_ : rightSides_).SetCell(j <= n ? j : j - n, i, text);
      }
    }
    digitsText_ = "3";
    ASSERT_TRUE(Run().Ok());
    ASSERT_EQ(buffer_.LineCount(), std::size_t{n + 1});
    DataFile read(buffer_);
    EXPECT_EQ(read.Order().value, n);
    EXPECT_EQ(read.RhsCount().value, m);
    // Sized as Size does it, with the spare row and column, because the rows read are moved to
    // indexes from 1.
    TextGrid coefficients(n + 1, n + 1);
    TextGrid rightSides(m + 1, n + 1);
    read.MoveRowsInto(coefficients, rightSides);
    for (std::int64_t i = 1; i <= n; ++i) {
      for (std::int64_t j = 1; j <= n + m; ++j) {
        const std::string& field = j <= n ? coefficients.Cell(j, i) : rightSides.Cell(j - n, i);
        const ParsedReal parsed = ParseReal(field);
        ASSERT_TRUE(parsed.Valid()) << "m = " << m << ": " << field;
        EXPECT_EQ(parsed.value, A(i, j)) << i << "," << j;
        const std::string& typed = j <= n ? coefficients_.Cell(j, i) : rightSides_.Cell(j - n, i);
        // The text typed into the grid is parsed too, so a conversion that stored and wrote the
        // same wrong value would still be caught.
        EXPECT_EQ(parsed.value, ParseReal(typed).value) << typed;
      }
    }
  }
}

// Enough rows times cells for the conversion to run on several threads.
constexpr std::int32_t kBigOrder = 300;

// A text to put in one cell of a valid system; column and row count from 1 in the grid chosen.
struct PlacedCell {
  bool inRightSides;
  std::int64_t column;
  std::int64_t row;
  const char* text;
};

struct FirstFailureCase {
  const char* name;
  // The first failing cell in row order comes first, the others follow.
  std::vector<PlacedCell> cells;
  // Also an invalid first cell in every row after the first failing one.
  bool laterRowsInvalid;
};

// Invalid texts and overflows are paired both ways round, between rows and within one row, so that
// neither kind may win by its kind: the earlier cell decides. For row 60 with a bad text in column
// 5 and an overflow in column 10 the end is a refusal; with the two swapped it is a fault.
const FirstFailureCase kFirstFailureCases[] = {
    {"InvalidLastCoefficientBeforeManyFasterFailingRows", {{false, kBigOrder, 150, "x150"}}, true},
    {"RightSideBeforeTheNextRowsCoefficient", {{true, 1, 10, "r"}, {false, 1, 11, "c"}}, false},
    {"OverflowBeforeInvalidRows", {{false, kBigOrder, 100, "1e5000"}}, true},
    {"InvalidBeforeOverflows",
     {{false, kBigOrder, 100, "bad"}, {false, 1, 101, "1e5000"}, {false, 1, 200, "1e5000"}},
     false},
    {"InvalidBeforeAnOverflowInItsRow", {{false, 5, 60, "bad"}, {false, 10, 60, "1e5000"}}, false},
    {"OverflowBeforeAnInvalidCellInItsRow",
     {{false, 5, 60, "-1e5000"}, {false, 10, 60, "bad"}},
     false},
    {"OnlyTheLastCell", {{true, 1, kBigOrder, "end"}}, false},
    {"TheFirstCell", {{false, 1, 1, ""}}, true},
};

// What a conversion ended with: its refusal and the text it echoes, or the
// kind of its Fault, and the cell it stopped at.
struct ConversionEnd {
  ConversionRefusal refusal = ConversionRefusal::kNone;
  std::string echoed;
  std::optional<FaultKind> fault;
  std::optional<GridCellPlace> place;
};

// Brings both ways of failing into one form so that they can be compared alike. Just CellFault is
// caught, because it carries a place; an exception of another type passes through and fails the
// test.
ConversionEnd EndOf(const std::function<ConversionResult()>& run) {
  try {
    const ConversionResult result = run();
    return {result.refusal, result.echoedText, std::nullopt, result.stoppedAt};
  } catch (const CellFault& fault) {
    return {ConversionRefusal::kNone, "", fault.Kind(), fault.Place()};
  }
}

// Rows end on other threads in any order, yet the conversion must end as a
// pass in row order does: at the first failing cell, with the rows before it.
TEST_F(Conversion, OnManyThreadsTheFirstFailingCellInRowOrderEndsTheConversion) {
  const ScopedWorkerThreads threads(8);
  Size(kBigOrder, 1);
  Autofill();
  // A run of the valid system gives the reference lines; a failing run must leave an exact
  // beginning of them.
  ASSERT_TRUE(Run().Ok());
  const Lines valid = LinesOf(buffer_);
  const auto validValue = [](std::int64_t i, std::int64_t j) -> Extended {
    // Column 301 is the single right side, n + 1 = 301; the others are Autofill's 2 and 1.
    return j > kBigOrder ? kBigOrder + 1 : (i == j ? 2 : 1);
  };

  for (const FirstFailureCase& c : kFirstFailureCases) {
    // Restores the valid system and the marks, since the previous case spoiled cells and may have
    // left elements of any row converted.
    Size(kBigOrder, 1);
    Autofill();
    for (const PlacedCell& cell : c.cells) {
      (cell.inRightSides ? rightSides_ : coefficients_).SetCell(cell.column, cell.row, cell.text);
    }
    const PlacedCell& first = c.cells.front();
    // The flag stands in the loop's condition, so without it no row is touched. Starting one row
    // further on keeps the expected first failure as it is.
    for (std::int64_t i = first.row + 1; c.laterRowsInvalid && i <= kBigOrder; ++i) {
      coefficients_.SetCell(1, i, "later");
    }
    CancellingProgress progress(0);
    const ConversionEnd end = EndOf([&] { return Run(progress); });

    // Tests the ending so that "-1e5000" counts as an overflow as well.
    const bool overflows = std::string(first.text).ends_with("1e5000");
    EXPECT_EQ(end.fault, overflows ? std::optional(FaultKind::kOverflow) : std::nullopt) << c.name;
    EXPECT_EQ(end.refusal, overflows ? ConversionRefusal::kNone : ConversionRefusal::kInvalidNumber)
        << c.name;
    EXPECT_EQ(end.echoed, overflows ? "" : first.text) << c.name;
    const auto grid =
        first.inRightSides ? GridCellPlace::Grid::kRightSides : GridCellPlace::Grid::kCoefficients;
    EXPECT_EQ(end.place, (GridCellPlace{grid, first.column, first.row})) << c.name;
    // A failure in row 150 leaves 150 lines: the header and rows 1 to 149.
    EXPECT_EQ(LinesOf(buffer_), Lines(valid.begin(), valid.begin() + first.row)) << c.name;
    const std::int64_t failing = first.inRightSides ? kBigOrder + first.column : first.column;
    for (std::int64_t i = 1; i <= first.row; ++i) {
      // Rows before the failing one are checked through column 301, the failing row up to the cell
      // before the failure. Elements beyond that are not checked, because another thread may have
      // converted later rows by then.
      for (std::int64_t j = 1; j < (i == first.row ? failing : kBigOrder + 2); ++j) {
        ASSERT_EQ(A(i, j), validValue(i, j)) << c.name << " " << i << "," << j;
      }
    }
    // Rows may be converted on other threads, but progress has to be reported on the thread that
    // started the run.
    EXPECT_FALSE(progress.CalledFromAnotherThread()) << c.name;
  }
}

TEST_F(Conversion, ACancelRaisesCancelled) {
  // One thread keeps the number of looks the same from run to run.
  const ScopedWorkerThreads threads(1);
  // Cancels at looks 1, 150 and 300, so a run over 300 rows has to look at least 300 times.
  for (const std::int64_t look : {1, kBigOrder / 2, kBigOrder}) {
    Size(kBigOrder, 1);
    Autofill();
    CancellingProgress progress(look);
    EXPECT_THROW(Run(progress), Cancelled) << look;
    // Equality shows that the run stopped at the look that cancelled it and did not look again.
    EXPECT_EQ(progress.Looks(), look);
  }
}

}  // namespace
