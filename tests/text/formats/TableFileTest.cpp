/*
 * Covers the path from a file's bytes to a table fit to be a system of equations. FormatOfContent
 * guesses the format from the text, ReadTable hands the text to the reader for that format, and
 * SystemShape judges whether the rows form a system. Each stage is tested apart, so a wrong guess
 * does not hide a reading or shape error.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/TableFile.h"

namespace {

using Kind = TableRefusal::Kind;

struct FormatCase {
  const char* name;
  std::string bytes;
  FileFormat format;
};

// The hard cases lie between a damaged data file header and a real table. A first line of two
// whole numbers counts as a header even with a wrong separator, so "3;1" is a data file, while a
// third cell, as in "3;1;2", makes it CSV.
const FormatCase kFormatCases[] = {
    {"OurHeader", "3  1\n 2.00 1.00 1.00 4.00\n", FileFormat::kDataFile},
    {"OurHeaderOfOneSpace", "2 1\n1 2 3\n", FileFormat::kDataFile},
    {"MatrixMarketBanner", "%%MatrixMarket matrix array real general\n1 1\n1\n",
     FileFormat::kMatrixMarket},
    {"SemicolonCsv", "2;1;3\r\n1;2;3\r\n", FileFormat::kCsv},
    {"TabCsv", "2\t1\t3\n", FileFormat::kCsv},
    {"CsvWithHeaderRow", "x1,x2,b\n2,1,3\n", FileFormat::kCsv},
    {"NumpyTextAfterItsHeader", "# A | b\n2.0e+00 1.0e+00 3.0e+00\n", FileFormat::kTextMatrix},
    {"OctaveText", " 2.00000000e+00 1.00000000e+00 3.00000000e+00\n", FileFormat::kTextMatrix},
    // What is no table is read as a data file, whose reader names the fault.
    {"OrderAloneIsABadHeader", "3\n1 2 3 4\n", FileFormat::kDataFile},
    {"BadColumnCountIsABadHeader", "3  1 x\n", FileFormat::kDataFile},
    {"HeaderWithACommaIsABadHeader", "3,1\r\n 1 2 3 4\r\n", FileFormat::kDataFile},
    {"HeaderWithASemicolonIsABadHeader", "3;1\n", FileFormat::kDataFile},
    {"TwoWholeNumbersAndAThird", "3;1;2\n", FileFormat::kCsv},
    {"EmptyText", "", FileFormat::kDataFile},
    {"Words", "hello world\n", FileFormat::kDataFile},
};

class ContentFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ContentFormat, is_told_by_the_first_lines) {
  EXPECT_EQ(FormatOfContent(GetParam().bytes), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Files, ContentFormat, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTable, reads_each_format_with_its_reader) {
  // The same system is written in three formats, so one expected table serves all. The Matrix
  // Market text lists it by columns: 2 1, then 1 2, then 3 3.
  const TextTable system = {{"2", "1", "3"}, {"1", "2", "3"}};
  EXPECT_EQ(ReadTable("2;1;3\n1;2;3\n", FileFormat::kCsv).rows, system);
  EXPECT_EQ(ReadTable("2 1 3\n1 2 3\n", FileFormat::kTextMatrix).rows, system);
  EXPECT_EQ(ReadTable("%%MatrixMarket matrix array integer general\n2 3\n2\n1\n1\n2\n3\n3\n",
                      FileFormat::kMatrixMarket)
                .rows,
            system);
}

struct ShapeCase {
  const char* name;
  TextTable table;
  // An empty refusal means the table is accepted. The row counts from 1 and stays 0 when the fault
  // concerns the whole table.
  TableRefusal refusal;
};

// A system of n rows needs at least n + 1 columns. For too few columns, the cells are the column
// count and the expected number is the row count: a 2x2 table gives 2 and 2. For uneven rows, the
// first short row is named against the longest, so row lengths 3, 2, 1 report row 2 with 2 cells
// where 3 were expected.
const ShapeCase kShapeCases[] = {
    {"OneRightSide", {{"2", "1", "3"}, {"1", "2", "3"}}, {}},
    {"TwoRightSides", {{"1", "2", "3"}}, {}},
    {"NoRows", {}, {Kind::kNoRows}},
    {"SquareHasNoRightSide", {{"1", "2"}, {"3", "4"}}, {Kind::kTooFewColumns, 0, 0, 2, 2}},
    {"FewerColumnsThanRows", {{"1"}, {"2"}}, {Kind::kTooFewColumns, 0, 0, 1, 2}},
    {"SecondRowShort", {{"1", "2", "3"}, {"1", "2"}, {"1"}}, {Kind::kRowsDiffer, 0, 2, 2, 3}},
    {"FirstRowShort", {{"1", "2"}, {"1", "2", "3"}}, {Kind::kRowsDiffer, 0, 1, 2, 3}},
};

class TableShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TableShape, is_a_system_only_with_equal_rows_longer_than_the_table) {
  const TableRefusal refusal = SystemShape(GetParam().table);
  const TableRefusal& expected = GetParam().refusal;
  EXPECT_EQ(refusal.kind, expected.kind);
  EXPECT_EQ(refusal.row, expected.row);
  EXPECT_EQ(refusal.cells, expected.cells);
  EXPECT_EQ(refusal.expected, expected.expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableShape, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
