/*
 * Checks how ReadMatrixMarket expands Matrix Market text into a dense table of cell texts, and how
 * it refuses what it cannot expand. One table pairs accepted files with their full matrices; the
 * other pairs bad files with the kind of refusal and the line it must name. Each table feeds one
 * parameterized test, and a last test covers IsMatrixMarket, which recognises the format by its
 * banner. The cases are independent of each other and share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/MatrixMarket.h"

namespace {

using Kind = TableRefusal::Kind;

struct MatrixMarketCase {
  const char* name;
  std::string bytes;
  // The whole matrix, row by row, though array files list it column by column. Cells keep the
  // file's spelling, and positions without an entry are "0". Mirroring a skew-symmetric entry
  // changes the sign in the text: "1" gives "-1", "-2" gives "2" and "+3" gives "-3", while the
  // given side keeps its "+3".
  TextTable table;
};

// The exchange format's own example, scipy.io.mmwrite's array output, and
// the symmetric forms as the format describes them.
const MatrixMarketCase kReadCases[] = {
    {"CoordinateOfTheFormatsExample",
     "%%MatrixMarket matrix coordinate real general\n"
     "%=================================================\n"
     "% A 5x5 matrix with 8 nonzeros\n"
     "%=================================================\n"
     "  5  5  8\n"
     "    1     1   1.000e+00\n"
     "    2     2   1.050e+01\n"
     "    3     3   1.500e-02\n"
     "    1     4   6.000e+00\n"
     "    4     2   2.505e+02\n"
     "    4     4  -2.800e+02\n"
     "    4     5   3.332e+01\n"
     "    5     5   1.200e+01\n",
     {{"1.000e+00", "0", "0", "6.000e+00", "0"},
      {"0", "1.050e+01", "0", "0", "0"},
      {"0", "0", "1.500e-02", "0", "0"},
      {"0", "2.505e+02", "0", "-2.800e+02", "3.332e+01"},
      {"0", "0", "0", "0", "1.200e+01"}}},
    {"ArrayOfScipyMmwriteColumnAfterColumn",
     "%%MatrixMarket matrix array real general\n"
     "%\n"
     "2 3\n"
     "2.000000000000000000e+00\n"
     "1.000000000000000000e+00\n"
     "1.000000000000000000e+00\n"
     "2.000000000000000000e+00\n"
     "3.000000000000000000e+00\n"
     "3.000000000000000000e+00\n",
     {{"2.000000000000000000e+00", "1.000000000000000000e+00", "3.000000000000000000e+00"},
      {"1.000000000000000000e+00", "2.000000000000000000e+00", "3.000000000000000000e+00"}}},
    {"IntegerCoordinateSymmetricIsMirrored",
     "%%MatrixMarket Matrix Coordinate Integer Symmetric\r\n3 3 4\r\n1 1 4\r\n2 1 -1\r\n3 2 "
     "7\r\n3 3 2\r\n",
     {{"4", "-1", "0"}, {"-1", "0", "7"}, {"0", "7", "2"}}},
    {"ArraySymmetricHoldsTheLowerTriangle",
     "%%MatrixMarket matrix array real symmetric\n2 2\n1.5\n2\n3\n",
     {{"1.5", "2"}, {"2", "3"}}},
    {"ArraySkewSymmetricMirrorsWithTheOtherSign",
     "%%MatrixMarket matrix array real skew-symmetric\n3 3\n1\n-2\n+3\n",
     {{"0", "-1", "2"}, {"1", "0", "-3"}, {"-2", "+3", "0"}}},
    {"BlankLinesAndAFinalLineWithoutBreak",
     "%%MatrixMarket matrix array double general\n\n1 2\n\n5 6",
     {{"5", "6"}}},
};

// Covers both layouts: coordinate files give row, column and value with indices from 1, array
// files give values alone. A symmetric array lists the lower triangle with its diagonal, so 1.5,
// 2, 3 fill a 2x2 matrix; a skew-symmetric one leaves the diagonal out, so three values fill a
// 3x3.
class MatrixMarketRead : public ::testing::TestWithParam<MatrixMarketCase> {};

TEST_P(MatrixMarketRead, gives_the_dense_matrix) {
  const TableReading reading = ReadMatrixMarket(GetParam().bytes);
  // Comparing the kind, not just whether the text was refused, makes a failure print which refusal
  // came back.
  EXPECT_EQ(reading.refusal.kind, Kind::kNone);
  EXPECT_EQ(reading.rows, GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(Writers, MatrixMarketRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::string bytes;
  Kind kind;
  std::int64_t line;
};

const RefusalCase kRefusalCases[] = {
    {"Complex", "%%MatrixMarket matrix coordinate complex general\n1 1 1\n1 1 1 0\n",
     Kind::kMatrixMarketComplex, 1},
    {"ComplexHermitian", "%%MatrixMarket matrix array complex hermitian\n",
     Kind::kMatrixMarketComplex, 1},
    {"Pattern", "%%MatrixMarket matrix coordinate pattern general\n2 2 1\n1 1\n",
     Kind::kMatrixMarketPattern, 1},
    {"Vector", "%%MatrixMarket vector coordinate real general\n", Kind::kMatrixMarketBanner, 1},
    {"UnknownSymmetry", "%%MatrixMarket matrix array real upper\n", Kind::kMatrixMarketBanner, 1},
    {"ShortBanner", "%%MatrixMarket matrix array real\n", Kind::kMatrixMarketBanner, 1},
    {"SymmetricNotSquare", "%%MatrixMarket matrix array real symmetric\n2 3\n",
     Kind::kMatrixMarketNotSquare, 2},
    {"NoSizeLine", "%%MatrixMarket matrix array real general\n% only comments\n",
     Kind::kMatrixMarketSize, 3},
    {"CoordinateSizeWithoutCount", "%%MatrixMarket matrix coordinate real general\n2 2\n",
     Kind::kMatrixMarketSize, 2},
    {"NegativeSize", "%%MatrixMarket matrix array real general\n-2 2\n", Kind::kMatrixMarketSize,
     2},
    {"EntryOutsideTheSize", "%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1\n3 1 1\n",
     Kind::kMatrixMarketEntry, 4},
    {"EntryOfTwoWords", "%%MatrixMarket matrix coordinate real general\n2 2 1\n% x\n1 1\n",
     Kind::kMatrixMarketEntry, 4},
    {"SkewDiagonalEntry", "%%MatrixMarket matrix coordinate real skew-symmetric\n2 2 1\n1 1 5\n",
     Kind::kMatrixMarketEntry, 3},
    {"EntryRepeated", "%%MatrixMarket matrix coordinate real general\n2 2 2\n1 2 1\n1 2 5\n",
     Kind::kMatrixMarketRepeated, 4},
    {"SymmetricEntryGivenOnBothSides",
     "%%MatrixMarket matrix coordinate real symmetric\n2 2 2\n2 1 1\n1 2 1\n",
     Kind::kMatrixMarketRepeated, 4},
    {"FewerCoordinateEntries",
     "%%MatrixMarket matrix coordinate real general\n2 2 3\n1 1 1\n2 2 1\n",
     Kind::kMatrixMarketCount, 4},
    {"MoreArrayEntries", "%%MatrixMarket matrix array real general\n1 2\n1\n2\n3\n",
     Kind::kMatrixMarketCount, 5},
    {"FewerArrayEntriesOnOneLine", "%%MatrixMarket matrix array real general\n2 2\n1 2 3\n",
     Kind::kMatrixMarketCount, 3},
};

// The cases keep to one fault each where they can, since a reading carries a single refusal.
// Symmetric files count the two mirrored positions as one, so giving both (2,1) and (1,2) is a
// repeat even with equal values.
class MatrixMarketRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MatrixMarketRefusal, names_the_kind_and_the_line) {
  const TableReading reading = ReadMatrixMarket(GetParam().bytes);
  EXPECT_EQ(reading.refusal.kind, GetParam().kind);
  EXPECT_EQ(reading.refusal.line, GetParam().line);
  EXPECT_TRUE(reading.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, MatrixMarketRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A UTF-8 byte order mark may come before the banner, but other text may not: a comment line that
// merely contains the banner does not make the file Matrix Market.
TEST(MatrixMarketDetection, needs_the_banner_at_the_start) {
  EXPECT_TRUE(IsMatrixMarket("%%MatrixMarket matrix array real general\n"));
  EXPECT_TRUE(IsMatrixMarket("\xEF\xBB\xBF%%MatrixMarket matrix array real general\n"));
  EXPECT_FALSE(IsMatrixMarket("% %%MatrixMarket\n"));
}

}  // namespace
