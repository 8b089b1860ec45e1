#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFileFields.h"
#include "Fault.h"
#include "GridConversion.h"
#include "MatrixIndex.h"
#include "NumberText.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kInvalidDigits = "Число цифр после запятой записано неверно ... ";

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
    for (std::int64_t k = 0; k < state_.Augmented.Length(); ++k) state_.Augmented[k] = kUntouched;
  }

  // The test system: 2 on the diagonal, 1 elsewhere, right side column j
  // holding (n + 1)·j.
  void Autofill() {
    const std::int64_t n = state_.Order;
    for (std::int64_t i = 1; i <= n; ++i) {
      for (std::int64_t j = 1; j <= n; ++j) coefficients_.SetCell(j, i, i == j ? "2.00" : "1.00");
      for (std::int64_t j = 1; j <= state_.RhsCount; ++j) {
        rightSides_.SetCell(j, i, FormatFixed(static_cast<Extended>((n + 1) * j), 2));
      }
    }
  }

  ConversionResult Run() {
    return GridsToText({orderText_, rhsCountText_, digitsText_, coefficients_, rightSides_}, state_,
                       buffer_);
  }

  Extended A(std::int64_t i, std::int64_t j) const {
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
    coefficients_.SetCell(1, i + 1, cells[i][0]);
    coefficients_.SetCell(2, i + 1, cells[i][1]);
    rightSides_.SetCell(1, i + 1, cells[i][2]);
  }
  const ConversionResult result = Run();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(LinesOf(buffer_), (Lines{"2  1", " 2.00 1.00 3.00", " 1.00 2.00 3.00"}));
  EXPECT_EQ(state_.FileDigits, 2);
  const Extended expected[] = {2, 1, 3, 1, 2, 3};
  for (std::int64_t k = 0; k < 6; ++k) EXPECT_EQ(state_.Augmented[k], expected[k]) << k;
}

TEST_F(Conversion, TheAutofilledStartUpSystemWritesEightDigits) {
  Size(3, 1);
  Autofill();
  ASSERT_TRUE(Run().ok);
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
  ASSERT_TRUE(Run().ok);
  EXPECT_EQ(LinesOf(buffer_), (Lines{"1  2", " 2 -1 3"}));
  EXPECT_EQ(B(1, 2), 2.5L);
}

TEST_F(Conversion, TheLargestDigitsCountWritesAtMost216Decimals) {
  Size(2, 1);
  Autofill();
  digitsText_ = "2147483647";
  ASSERT_TRUE(Run().ok);
  EXPECT_EQ(state_.FileDigits, 2147483647);
  ASSERT_EQ(buffer_.LineCount(), 3u);
  for (const std::string& field : SplitRow(buffer_.Line(1), 2, 1)) {
    EXPECT_EQ(field.size() - field.find('.') - 1, 216u) << field;
  }
}

TEST_F(Conversion, NoRightSidesWritesTheCoefficientsOnly) {
  Size(2, 0);
  digitsText_ = "1";
  Autofill();
  ASSERT_TRUE(Run().ok);
  EXPECT_EQ(LinesOf(buffer_), (Lines{"2  0", " 2.0 1.0", " 1.0 2.0"}));
}

TEST_F(Conversion, OrderZeroWritesTheHeaderAlone) {
  Size(0, 1);
  ASSERT_TRUE(Run().ok);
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
    orderText_ = c.orderText;
    rhsCountText_ = c.rhsCountText;
    ASSERT_TRUE(Run().ok) << c.name;
    ASSERT_EQ(buffer_.LineCount(), 4u) << c.name;
    EXPECT_EQ(buffer_.Line(0), c.header) << c.name;
    const HeaderFields read = SplitHeader(buffer_.Line(0));
    EXPECT_EQ(ParseInteger(read.orderText).value, 3) << c.name;
    EXPECT_EQ(ParseInteger(read.rhsCountText).value, 1) << c.name;
  }
}

TEST_F(Conversion, AnInvalidDigitsFieldConvertsNothingAndLeavesTheBufferEmpty) {
  for (const char* digits : {"", "x", "8 ", "1.5", "2147483648"}) {
    Size(2, 1);
    Autofill();
    state_.FileDigits = 5;
    buffer_.Append("old");
    digitsText_ = digits;
    const ConversionResult result = Run();
    EXPECT_FALSE(result.ok) << digits;
    EXPECT_EQ(result.message, kInvalidDigits) << digits;
    EXPECT_EQ(buffer_.LineCount(), 0u) << digits;
    EXPECT_EQ(state_.FileDigits, 5) << digits;
    for (std::int64_t k = 0; k < state_.Augmented.Length(); ++k) {
      EXPECT_EQ(state_.Augmented[k], kUntouched) << digits;
    }
  }
}

struct BadCellCase {
  const char* name;
  bool inRightSides;
  std::int64_t column;
  std::int64_t row;
  const char* text;
};

const BadCellCase kBadCellCases[] = {
    {"CommaInACoefficient", false, 2, 2, "1,5"},
    {"EmptyCoefficient", false, 1, 1, ""},
    {"TrailingSpace", false, 3, 1, "1 "},
    {"WordInTheRightSide", true, 1, 3, "abc"},
    {"LoneSign", true, 1, 1, "-"},
};

// Stopping keeps the header and the complete rows before the failing one,
// and the elements converted before the failing cell.
TEST_F(Conversion, AnInvalidCellStopsWithItsTextAndKeepsTheWorkDone) {
  for (const BadCellCase& c : kBadCellCases) {
    Size(3, 1);
    Autofill();
    (c.inRightSides ? rightSides_ : coefficients_).SetCell(c.column, c.row, c.text);
    const ConversionResult result = Run();
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_EQ(result.message, std::string("неверное число: ") + c.text) << c.name;

    ASSERT_EQ(buffer_.LineCount(), static_cast<std::size_t>(c.row)) << c.name;
    const std::int64_t failing = c.inRightSides ? 3 + c.column : c.column;
    for (std::int64_t i = 1; i <= 3; ++i) {
      for (std::int64_t j = 1; j <= 4; ++j) {
        const bool converted = i < c.row || (i == c.row && j < failing);
        const Extended expected = j == 4 ? 4 : (i == j ? 2 : 1);
        EXPECT_EQ(A(i, j), converted ? expected : kUntouched) << c.name << " " << i << "," << j;
      }
    }
  }
}

TEST_F(Conversion, AValueTooLargeForExtendedIsAFault) {
  Size(1, 1);
  coefficients_.SetCell(1, 1, "1e5000");
  rightSides_.SetCell(1, 1, "1");
  EXPECT_THROW(Run(), Fault);
}

TEST_F(Conversion, ArraysNotSizedForTheSystemAreARangeFault) {
  Size(2, 1);
  Autofill();
  state_.Augmented.SetLength(5);
  EXPECT_THROW(Run(), Fault);
}

// What the writer builds, the reader's splitting gives back: the header's
// sizes and, cell by cell, numbers equal to the converted ones.
TEST_F(Conversion, TheDataTextSplitsBackIntoTheConvertedNumbers) {
  constexpr std::int32_t n = 5;
  constexpr std::int32_t m = 2;
  Size(n, m);
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= n + m; ++j) {
      const std::string text =
          std::to_string((i * 37 + j * 11) % 23 - 11) + "." + std::to_string((i + 3 * j) % 4 * 25);
      (j <= n ? coefficients_ : rightSides_).SetCell(j <= n ? j : j - n, i, text);
    }
  }
  digitsText_ = "3";
  ASSERT_TRUE(Run().ok);
  ASSERT_EQ(buffer_.LineCount(), std::size_t{n + 1});
  const HeaderFields header = SplitHeader(buffer_.Line(0));
  EXPECT_EQ(ParseInteger(header.orderText).value, n);
  EXPECT_EQ(ParseInteger(header.rhsCountText).value, m);
  for (std::int64_t i = 1; i <= n; ++i) {
    const std::vector<std::string> fields = SplitRow(buffer_.Line(i), n, m);
    ASSERT_EQ(fields.size(), std::size_t{n + m});
    for (std::int64_t j = 1; j <= n + m; ++j) {
      const ParsedReal read = ParseReal(fields[j - 1]);
      ASSERT_TRUE(read.Valid()) << fields[j - 1];
      EXPECT_EQ(read.value, A(i, j)) << i << "," << j;
      const std::string& typed = j <= n ? coefficients_.Cell(j, i) : rightSides_.Cell(j - n, i);
      EXPECT_EQ(read.value, ParseReal(typed).value) << typed;
    }
  }
}

}  // namespace
