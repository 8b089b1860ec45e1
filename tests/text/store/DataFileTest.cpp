#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fault.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CellByCellReading.h"
#include "text/DataFile.h"
#include "text/FileBytes.h"
#include "text/TextGrid.h"

using namespace std::string_literals;

namespace {

constexpr std::int64_t kLastInt = std::numeric_limits<std::int32_t>::max();

DataText TextOf(const std::vector<std::string>& lines) {
  DataText text;
  for (const std::string& line : lines) text.Append(line);
  return text;
}

std::string HeaderFor(std::int64_t n, std::int64_t m) {
  return std::to_string(n) + "  " + std::to_string(m);
}

// The n + m texts (negative sizes counting as 0) that a row line under the
// header "n  m" puts into row 1 of the two grids: coefficients, then right
// sides.
std::vector<std::string> RowTexts(const std::string& line, std::int64_t n, std::int64_t m) {
  DataFile file(TextOf({HeaderFor(n, m), line}));
  TextGrid coefficients(8, 3);
  TextGrid rightSides(8, 3);
  file.MoveRowsInto(coefficients, rightSides);
  std::vector<std::string> texts;
  for (std::int64_t j = 1; j <= n; ++j) texts.push_back(coefficients.Cell(j, 1));
  for (std::int64_t j = 1; j <= m; ++j) texts.push_back(rightSides.Cell(j, 1));
  return texts;
}

struct BlanksCase {
  const char* name;
  std::string prefix;
  bool isBlank;
};

const BlanksCase kBlanksCases[] = {
    {"SpacesAndControls", " \t\r\n\001\037", true},
    {"NulBytes", "\0\0"s, true},
    {"ByteOf128IsNoBlank", "\200", false},
    {"ByteOf255IsNoBlank", "\xff", false},
    {"CodeOf33IsNoBlank", "!", false},
};

// Blanks are dropped at the start of a line and after each space that ends a
// field, in the header and in the rows alike.
TEST(DataFile, DropsExactlyTheLeadingCodesUpTo32) {
  for (const BlanksCase& c : kBlanksCases) {
    const std::string& p = c.prefix;
    DataFile file(TextOf({p + "7 " + p + "1", p + "5 " + p + "6"}));
    const std::string kept = c.isBlank ? "" : p;
    EXPECT_EQ(file.OrderText(), kept + "7") << c.name;
    EXPECT_EQ(file.RhsCountText(), kept + "1") << c.name;
    if (!c.isBlank) continue;  // the sizes do not parse: no row is read
    TextGrid coefficients(8, 3);
    TextGrid rightSides(2, 3);
    file.MoveRowsInto(coefficients, rightSides);
    EXPECT_EQ(coefficients.Cell(1, 1), "5") << c.name;
    EXPECT_EQ(coefficients.Cell(7, 1), "") << c.name;
    EXPECT_EQ(rightSides.Cell(1, 1), "6") << c.name;
  }
}

struct HeaderCase {
  const char* name;
  const char* line;
  const char* orderText;
  const char* rhsCountText;
};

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
    {"InnerAndTrailingBlanksStay", "  3 a b  ", "3", "a b  "},
};

TEST(DataFile, CutsTheOrderAtTheFirstSpaceAndKeepsTheRestAsCount) {
  for (const HeaderCase& c : kHeaderCases) {
    const DataFile file(TextOf({c.line}));
    EXPECT_EQ(file.OrderText(), c.orderText) << c.name;
    EXPECT_EQ(file.RhsCountText(), c.rhsCountText) << c.name;
    EXPECT_EQ(file.Order().Valid(), ParseInteger(c.orderText).Valid()) << c.name;
    EXPECT_EQ(file.RhsCount().Valid(), ParseInteger(c.rhsCountText).Valid()) << c.name;
  }
}

TEST(DataFile, AnEmptyTextHasNoValidSize) {
  for (const DataFile& file : {DataFile(), DataFile(DataText())}) {
    EXPECT_EQ(file.OrderText(), "");
    EXPECT_FALSE(file.Order().Valid());
    EXPECT_FALSE(file.RhsCount().Valid());
  }
}

// Rows are read only under a header whose sizes both parse.
TEST(DataFile, AnInvalidSizeLeavesTheGridsAlone) {
  for (const char* header : {"3,1", "3  1 x"}) {
    DataFile file(TextOf({header, " 1 2 3 4"}));
    TextGrid coefficients(4, 4);
    TextGrid rightSides(2, 4);
    coefficients.SetCell(1, 1, "old");
    file.MoveRowsInto(coefficients, rightSides);
    EXPECT_EQ(coefficients.Cell(1, 1), "old") << header;
    EXPECT_EQ(rightSides.Cell(1, 1), "") << header;
  }
}

struct RowCase {
  const char* name;
  std::string line;
  std::int64_t n;
  std::int64_t m;
  std::vector<std::string> expected;
};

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
    {"NoCoefficients", "5 6", 0, 2, {"5", "6"}},
    {"NoCoefficientsTheLastRightSideTakesTheRest", "5 6 7", 0, 2, {"5", "6 7"}},
    {"TheLastRightSideTakesTheRestWithItsBlanks", "  1  2 3 4 ", 2, 1, {"1", "2", "3 4 "}},
    {"NegativeSizesCountAsNone", "5 6", -1, -4, {}},
    {"NegativeOrderGivesNoCoefficients", " 5 6", -1, 1, {"5 6"}},
    {"NothingToFill", "1 2", 0, 0, {}},
    {"AShortRowEndsInTheLastRightSide", "1 2", 2, 3, {"1", "", "", "", "2"}},
    // Without right sides the last coefficient ends at a space like every
    // other cell, and what follows is ignored; only when no space is left it
    // takes the rest of the line, as in the written form.
    {"NoRightSidesAsWritten", " 1 2", 2, 0, {"1", "2"}},
    {"NoRightSidesWithATrailingBlank", " 1 2 ", 2, 0, {"1", "2"}},
    {"NoRightSidesIgnoresTextAfterTheLastCoefficient", " 1 2 99", 2, 0, {"1", "2"}},
    {"NoRightSidesIgnoresSeveralFieldsAfterIt", "1 2 3 4", 2, 0, {"1", "2"}},
    {"NoRightSidesShortRowEndsInItsLastCoefficient", "7", 3, 0, {"", "", "7"}},
    {"NoRightSidesTwoFieldsOfThree", "1 2", 3, 0, {"1", "", "2"}},
    {"NoRightSidesKeepsATrailingTabWithoutASpace", " 1 2\t", 2, 0, {"1", "2\t"}},
    {"NegativeRightSideCountReadsAsNone", "1 2 3", 2, -3, {"1", "2"}},
};

TEST(DataFile, FillsCoefficientsThenRightSidesFieldByField) {
  for (const RowCase& c : kRowCases) {
    EXPECT_EQ(RowTexts(c.line, c.n, c.m), c.expected) << c.name;
  }
}

// The row a data file line is read into; the rows after it must keep theirs.
constexpr std::int64_t kRow = 1;

// The coefficient and right side grids of a system, sized for n and m as the
// commands size them, every cell of rows 1 .. 3 holding an old text.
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

// Reads `line` as the one row line of a file with header "n  m".
void ReadRow(std::string_view line, std::int64_t n, std::int64_t m, Grids& grids) {
  DataFile file(TextOf({HeaderFor(n, m), std::string(line)}));
  file.MoveRowsInto(grids.coefficients, grids.rightSides);
}

// The reading of `line` as the one row line of a file with header "n  m",
// cell by cell.
void ReadCellByCell(std::string_view line, std::int64_t n, std::int64_t m, Grids& grids) {
  ReadRowCellByCell(line, n, m, kRow, grids.coefficients, grids.rightSides);
  EmptyRowsCellByCell(kRow + 1, n, m, grids.coefficients, grids.rightSides);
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
// 0 to 5, fill both grids as the reading done cell by cell does.
TEST(DataFile, GivesTheCellsOfTheCellByCellReading) {
  const char alphabet[] = {' ', ' ', ' ', 'a', '1', '-', '\t', '\x01'};
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> letter(0, std::size(alphabet) - 1);
  std::uniform_int_distribution<std::size_t> length(0, 10);
  for (int sample = 0; sample < 1000; ++sample) {
    std::string line(length(random), ' ');
    for (char& c : line) c = alphabet[letter(random)];
    for (std::int64_t n = 0; n <= 5; ++n) {
      for (std::int64_t m = 0; m <= 5; ++m) {
        Grids read(n, m);
        Grids cellByCell(n, m);
        ReadRow(line, n, m, read);
        ReadCellByCell(line, n, m, cellByCell);
        const std::string where =
            "\"" + line + "\" n=" + std::to_string(n) + " m=" + std::to_string(m) + " cell ";
        ASSERT_EQ(FirstDifference(read.coefficients, cellByCell.coefficients), "")
            << where << "of the coefficients";
        ASSERT_EQ(FirstDifference(read.rightSides, cellByCell.rightSides), "")
            << where << "of the right sides";
      }
    }
  }
}

TEST(DataFile, EveryLineAfterTheHeaderFillsItsRowAndOthersKeepTheirs) {
  DataFile file(TextOf({"2  1", " 1 2 3", "", " 7 8 9"}));
  Grids grids(2, 1);
  file.MoveRowsInto(grids.coefficients, grids.rightSides);
  EXPECT_EQ(grids.coefficients.Cell(2, 1), "2");
  EXPECT_EQ(grids.rightSides.Cell(1, 1), "3");
  EXPECT_EQ(grids.coefficients.Cell(1, 2), "");
  EXPECT_EQ(grids.rightSides.Cell(1, 2), "");
  EXPECT_EQ(grids.coefficients.Cell(3, 2), Grids::Old(3, 2));
  EXPECT_EQ(grids.coefficients.Cell(2, 3), "8");  // beyond the order: a hidden row
  EXPECT_EQ(grids.rightSides.Cell(1, 3), "9");
  EXPECT_EQ(grids.coefficients.Cell(1, 4), "");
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
      {false, 1000, "old 1000,1"}}},
    {"ManyCoefficients",
     kLastInt,
     1,
     {{false, 4, "4"}, {false, 5, ""}, {false, 1000, ""}, {true, 1, "5"}, {true, 2, "old 2,1"}}},
    {"ManyCoefficientsWithoutRightSides",
     kLastInt,
     0,
     {{false, 4, "4"},
      {false, 5, ""},
      {false, kLastInt - 1, ""},
      {false, kLastInt, "5"},
      {false, 1000, ""},
      {true, 1, "old 1,1"}}},
};

// A short line read with a header of huge sizes costs what the line holds,
// not a text per cell, and still empties the old cells of its row and of the
// rows up to n that have no line.
TEST(DataFile, AShortLineUnderHugeSizesCostsWhatTheLineHolds) {
  constexpr std::int64_t kFewBytes = 4096;
  for (const HugeSizeCase& c : kHugeSizeCases) {
    Grids grids(c.n, c.m);
    const DataText text = TextOf({HeaderFor(c.n, c.m), "1 2 3 4 5"});
    const std::int64_t before = AllocationCounter::LiveBytes();
    {
      DataFile file(text);
      file.MoveRowsInto(grids.coefficients, grids.rightSides);
    }
    EXPECT_LE(AllocationCounter::LiveBytes() - before, kFewBytes) << c.name;
    for (const auto& p : c.placed) {
      const TextGrid& grid = p.inRightSides ? grids.rightSides : grids.coefficients;
      EXPECT_EQ(grid.Cell(p.column, kRow), p.text) << c.name << " " << p.column;
    }
    EXPECT_EQ(grids.coefficients.Cell(1000, kRow + 1),
              c.n >= 1000 ? "" : Grids::Old(1000, kRow + 1))
        << c.name;
    EXPECT_EQ(grids.rightSides.Cell(1, kRow + 2), c.m >= 1 ? "" : Grids::Old(1, kRow + 2))
        << c.name;
  }
}

TEST(DataFile, TheWriterGivesTheHeaderAndRowLineForms) {
  EXPECT_EQ(DataFileHeader("3", "1"), "3  1");
  EXPECT_EQ(DataFileHeader(" 3", ""), " 3  ");
  std::string line;
  AppendDataNumber(line, 2, 2);
  AppendDataNumber(line, -0.5L, 0);
  AppendDataNumber(line, 1.25L, 3);
  EXPECT_EQ(line, " 2.00 -1 1.250");
  const Extended row[] = {2, -0.5L, 1e40L};
  const auto number = [&](std::int64_t k) { return std::optional(row[k]); };
  EXPECT_EQ(DataRowLine(3, 1, number), " 2.0 -0.5  1.00000000000000000E+0040");
  EXPECT_EQ(DataRowLine(0, 3, number), "");
  // A number not given stops the row: it has no line.
  const auto upToTheSecond = [&](std::int64_t k) {
    return k < 2 ? std::optional(row[k]) : std::nullopt;
  };
  EXPECT_EQ(DataRowLine(3, 1, upToTheSecond), std::nullopt);
}

// A file without right sides, written by the writer's forms, reads back cell
// for cell, also when its last coefficient is the longest number.
TEST(DataFile, AWrittenFileWithoutRightSidesReadsBack) {
  const std::vector<std::vector<Extended>> rows = {{1, 2, 3}, {-4.5L, 0, 1e30L}, {7, 8, -9}};
  DataText text;
  text.Append(DataFileHeader("3", "0"));
  for (const auto& row : rows) {
    const auto number = [&](std::int64_t k) { return std::optional(row[k]); };
    text.Append(*DataRowLine(static_cast<std::int64_t>(row.size()), 4, number));
  }
  DataFile file(text);
  EXPECT_EQ(file.Order().value, 3);
  EXPECT_EQ(file.RhsCount().value, 0);
  TextGrid coefficients(4, 4);
  TextGrid rightSides(1, 4);
  rightSides.SetCell(0, 1, "1");
  file.MoveRowsInto(coefficients, rightSides);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      const auto row = static_cast<std::int64_t>(i + 1);
      const auto column = static_cast<std::int64_t>(j + 1);
      EXPECT_EQ(coefficients.Cell(column, row), FormatFixed(rows[i][j], 4)) << row << "," << column;
    }
  }
  EXPECT_EQ(rightSides.Cell(0, 1), "1");  // no header cell is written
}

TEST(DataFile, ReadsAFilesBytesAndKeepsItsText) {
  const std::string path = ::testing::TempDir() + "slau-datafile-" + std::to_string(::getpid());
  std::ofstream(path, std::ios::binary) << "1 1\r\n 4 5\r\n";
  DataFile file = DataFile::FromBytes(ReadFileBytes(path));
  std::filesystem::remove(path);
  EXPECT_EQ(file.OrderText(), "1");
  TextGrid coefficients(2, 2);
  TextGrid rightSides(2, 2);
  file.MoveRowsInto(coefficients, rightSides);
  EXPECT_EQ(rightSides.Cell(1, 1), "5");
  const DataText text = file.TakeText();
  ASSERT_EQ(text.LineCount(), 2u);
  EXPECT_EQ(text.Line(1), " 4 5");
  EXPECT_THROW(DataFile::FromBytes(ReadFileBytes(path)), Fault);
}

// Before, a line cost about 350 bytes whatever it held: a file of one header
// and 10 million empty lines took 3.5 GB to read. The peak of a read of
// lines without cell texts is at most twice the file's bytes and 64 bytes a
// line, and the grids keep nothing of them.
TEST(DataFile, ReadingLinesOfEmptyCellsCostsAtMostTwiceTheBytesAndSixtyFourALine) {
  constexpr std::int64_t kLines = 200000;
  const std::string path =
      ::testing::TempDir() + "slau-datafile-cost-" + std::to_string(::getpid());
  for (const std::string line : {"\n", "\r\n", " \t \r\n", "\t\r"}) {
    std::string bytes = "1  1\r\n";
    for (std::int64_t i = 0; i < kLines; ++i) bytes += line;
    std::ofstream(path, std::ios::binary) << bytes;
    TextGrid coefficients(2, 2);
    TextGrid rightSides(2, 2);
    const std::int64_t before = AllocationCounter::LiveBytes();
    AllocationCounter::ResetPeak();
    {
      DataFile file = DataFile::FromBytes(ReadFileBytes(path));
      file.MoveRowsInto(coefficients, rightSides);
    }
    const std::int64_t peak = AllocationCounter::PeakBytes() - before;
    const auto size = static_cast<std::int64_t>(bytes.size());
    EXPECT_LE(peak, 2 * size + 64 * (kLines + 1))
        << static_cast<double>(peak) / (kLines + 1) << " bytes a line";
    EXPECT_LE(AllocationCounter::LiveBytes() - before, 4096) << "empty cells cost nothing";
  }
  std::filesystem::remove(path);
}

}  // namespace
