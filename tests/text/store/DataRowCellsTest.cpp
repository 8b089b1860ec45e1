#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/text/store/AllocationCounter.h"
#include "text/DataFileFields.h"
#include "text/DataRowCells.h"
#include "text/TextGrid.h"

namespace {

constexpr std::int64_t kLastInt = std::numeric_limits<std::int32_t>::max();

// The row a data file line is read into; the rows around it must keep theirs.
constexpr std::int64_t kRow = 2;

// The coefficient and right side grids of a system, sized for n and m as the
// reader sizes them, every cell of rows 1 .. 3 holding an old text.
struct Grids {
  Grids(std::int64_t n, std::int64_t m) : coefficients(n + 1, 4), rightSides(m + 1, 4) {
    for (std::int64_t r = 1; r <= 3; ++r) {
      for (const std::int64_t c : {1, 2, 3, 4, 5, 6, 7, 1000}) {
        coefficients.SetCell(c, r, Old(c, r));
        rightSides.SetCell(c, r, Old(c, r));
      }
    }
  }
  static std::string Old(std::int64_t column, std::int64_t row) {
    return "old " + std::to_string(column) + "," + std::to_string(row);
  }

  TextGrid coefficients;
  TextGrid rightSides;
};

// The row as the older reader wrote it: one text per cell. Without right
// sides the last coefficient takes the rest of the line, as a last right
// side otherwise does.
void ApplyCellByCell(std::string_view line, std::int64_t n, std::int64_t m, Grids& grids) {
  const bool lastIsCoefficient = m == 0 && n > 0;
  const std::vector<std::string> texts =
      lastIsCoefficient ? SplitRow(line, n - 1, 1) : SplitRow(line, n, m);
  for (std::int64_t j = 1; j <= static_cast<std::int64_t>(texts.size()); ++j) {
    const std::string& text = texts[static_cast<std::size_t>(j - 1)];
    if (j <= n) {
      grids.coefficients.SetCell(j, kRow, text);
    } else {
      grids.rightSides.SetCell(j - n, kRow, text);
    }
  }
}

void ApplySplit(std::string_view line, std::int64_t n, std::int64_t m, Grids& grids) {
  DataRowCells cells = SplitDataRow(line, n, m);
  cells.coefficients.ApplyTo(grids.coefficients, kRow);
  cells.rightSides.ApplyTo(grids.rightSides, kRow);
}

// Where the two grids' rows 1 .. 3 first differ, "" when they do not.
std::string FirstDifference(const TextGrid& got, const TextGrid& expected) {
  for (std::int64_t r = 1; r <= 3; ++r) {
    for (const std::int64_t c : {1, 2, 3, 4, 5, 6, 7, 8, 999, 1000}) {
      if (got.Cell(c, r) != expected.Cell(c, r)) {
        return std::to_string(c) + "," + std::to_string(r) + ": \"" + got.Cell(c, r) +
               "\" instead of \"" + expected.Cell(c, r) + "\"";
      }
    }
  }
  return "";
}

// Short lines of fields, runs of spaces and other blanks, with n and m from
// 0 to 5, fill both grids as the cell-by-cell split does.
TEST(SplitDataRow, GivesTheCellsOfTheCellByCellSplit) {
  const char alphabet[] = {' ', ' ', ' ', 'a', '1', '-', '\t', '\x01'};
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> letter(0, std::size(alphabet) - 1);
  std::uniform_int_distribution<std::size_t> length(0, 10);
  for (int sample = 0; sample < 1000; ++sample) {
    std::string line(length(random), ' ');
    for (char& c : line) c = alphabet[letter(random)];
    for (std::int64_t n = 0; n <= 5; ++n) {
      for (std::int64_t m = 0; m <= 5; ++m) {
        Grids split(n, m);
        Grids cellByCell(n, m);
        ApplySplit(line, n, m, split);
        ApplyCellByCell(line, n, m, cellByCell);
        const std::string where =
            "\"" + line + "\" n=" + std::to_string(n) + " m=" + std::to_string(m) + " cell ";
        ASSERT_EQ(FirstDifference(split.coefficients, cellByCell.coefficients), "")
            << where << "of the coefficients";
        ASSERT_EQ(FirstDifference(split.rightSides, cellByCell.rightSides), "")
            << where << "of the right sides";
      }
    }
  }
}

struct RowCase {
  const char* name;
  const char* line;
  std::int64_t n;
  std::int64_t m;
  std::vector<std::string> coefficients;
  std::vector<std::string> rightSides;
};

const RowCase kRowCases[] = {
    {"OneFieldACell", "1 2 3", 2, 1, {"1", "2"}, {"3"}},
    {"TheLastRightSideTakesTheRest", "  1  2 3 4 ", 2, 1, {"1", "2"}, {"3 4 "}},
    {"WithoutRightSidesTheLastCoefficientTakesTheRest", "1 2 3 4", 2, 0, {"1", "2 3 4"}, {}},
    {"AShortRowWithoutRightSidesEndsInItsLastCoefficient", "7", 3, 0, {"", "", "7"}, {}},
    {"AShortRowEndsInTheLastRightSide", "1 2", 2, 3, {"1", ""}, {"", "", "2"}},
    {"NoCoefficients", "5 6 7", 0, 2, {}, {"5", "6 7"}},
    {"NegativeSizesCountAsNone", "5 6", -1, -4, {}, {}},
};

TEST(SplitDataRow, SplitsRowsAsDataFilesAreWritten) {
  for (const RowCase& c : kRowCases) {
    DataRowCells cells = SplitDataRow(c.line, c.n, c.m);
    TextGrid coefficients(8, 3);
    TextGrid rightSides(8, 3);
    cells.coefficients.ApplyTo(coefficients, 1);
    cells.rightSides.ApplyTo(rightSides, 1);
    for (std::size_t j = 0; j < 8; ++j) {
      const auto column = static_cast<std::int64_t>(j + 1);
      EXPECT_EQ(coefficients.Cell(column, 1),
                j < c.coefficients.size() ? c.coefficients[j] : std::string())
          << c.name << " coefficient " << column;
      EXPECT_EQ(rightSides.Cell(column, 1),
                j < c.rightSides.size() ? c.rightSides[j] : std::string())
          << c.name << " right side " << column;
    }
  }
}

struct HugeSizeCase {
  const char* name;
  std::int64_t n;
  std::int64_t m;
  // The texts the line's fields land in, by grid and column.
  struct Placed {
    bool inRightSides;
    std::int64_t column;
    const char* text;
  };
  std::vector<Placed> placed;
};

const HugeSizeCase kHugeSizeCases[] = {
    {"ManyRightSides",
     3,
     kLastInt,
     {{false, 3, "3"},
      {true, 1, "4"},
      {true, 2, ""},
      {true, kLastInt - 1, ""},
      {true, kLastInt, "5"},
      {true, 1000, ""},
      {false, 1000, "old 1000,2"}}},
    {"ManyCoefficients",
     kLastInt,
     1,
     {{false, 4, "4"}, {false, 5, ""}, {false, 1000, ""}, {true, 1, "5"}, {true, 2, "old 2,2"}}},
    {"ManyCoefficientsWithoutRightSides",
     kLastInt,
     0,
     {{false, 4, "4"},
      {false, 5, ""},
      {false, kLastInt - 1, ""},
      {false, kLastInt, "5"},
      {false, 1000, ""},
      {true, 1, "old 1,2"}}},
};

// A short line read with a header of huge sizes costs what the line holds,
// not a text per cell, and still empties the old cells of its row.
TEST(SplitDataRow, AShortLineUnderHugeSizesCostsWhatTheLineHolds) {
  constexpr std::int64_t kFewBytes = 4096;
  for (const HugeSizeCase& c : kHugeSizeCases) {
    Grids grids(c.n, c.m);
    const std::int64_t before = AllocationCounter::LiveBytes();
    ApplySplit("1 2 3 4 5", c.n, c.m, grids);
    EXPECT_LE(AllocationCounter::LiveBytes() - before, kFewBytes) << c.name;
    for (const auto& p : c.placed) {
      const TextGrid& grid = p.inRightSides ? grids.rightSides : grids.coefficients;
      EXPECT_EQ(grid.Cell(p.column, kRow), p.text) << c.name << " " << p.column;
    }
    EXPECT_EQ(grids.coefficients.Cell(1000, kRow + 1), Grids::Old(1000, kRow + 1)) << c.name;
  }
}

}  // namespace
