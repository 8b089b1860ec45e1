/*
 * Checks that ReadCsv turns the bytes of separated text into rows of cell texts. A table of named
 * cases covers separators, quoting, a header row, a byte order mark and line endings, and one
 * parameterized test compares each with the expected rows. Two separate tests cover the empty text
 * and a text long enough to be parsed in several pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/CsvTable.h"

namespace {

struct CsvCase {
  const char* name;
  std::string bytes;
  // Cells are compared as text, not as numbers. With ';' between cells, "-1,25E3" is expected as
  // "-1.25E3"; with ',' between them, a quoted "1,5" stays "1,5".
  TextTable table;
};

// As spreadsheets write a system: LibreOffice and Excel in an English locale
// with ',' and quoted texts, Excel in a Russian locale with ';' and decimal
// commas (and its UTF-8 byte order mark), a tab-separated export.
const CsvCase kCsvCases[] = {
    {"CommaSeparatedWithCrLf", "2,1,3\r\n1,2,3\r\n", {{"2", "1", "3"}, {"1", "2", "3"}}},
    {"HeaderOfQuotedNamesIsSkipped",
     "\"x1\",\"x2\",\"b\"\n2,1,3\n1,2,3\n",
     {{"2", "1", "3"}, {"1", "2", "3"}}},
    {"SemicolonWithDecimalCommas",
     "\xEF\xBB\xBFx1;x2;b\r\n0,5;-1,25E3;3\r\n1;2;3\r\n",
     {{"0.5", "-1.25E3", "3"}, {"1", "2", "3"}}},
    {"TabSeparatedKeepsEmptyCells", "1\t\t3\n4\t5\t6\n", {{"1", "", "3"}, {"4", "5", "6"}}},
    {"QuotedFieldHoldsSeparatorLineBreakAndQuote",
     "1,\"a,b\nc\"\"d\",3\n",
     {{"1", "a,b\nc\"d", "3"}}},
    {"BlanksAroundCellsAndEmptyLinesGo", " 1 , 2 \n\n\n 3 ,4\n", {{"1", "2"}, {"3", "4"}}},
    {"CommaSeparatorKeepsNoDecimalComma", "\"1,5\",2\n", {{"1,5", "2"}}},
    {"NoFinalLineBreak", "1;2\n3;4", {{"1", "2"}, {"3", "4"}}},
    {"SingleColumn", "1\n2\n", {{"1"}, {"2"}}},
    {"FirstRowWithANumberIsData", "x;1\n2;3\n", {{"x", "1"}, {"2", "3"}}},
};

class CsvRead : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRead, gives_the_cells_a_spreadsheet_wrote) {
  const TableReading reading = ReadCsv(GetParam().bytes);
  EXPECT_FALSE(reading.Refused());
  EXPECT_EQ(reading.rows, GetParam().table);
}

// The case name becomes part of the test's name, so it must be unique here and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Spreadsheets, CsvRead, ::testing::ValuesIn(kCsvCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvRead, an_empty_text_gives_no_rows) { EXPECT_TRUE(ReadCsv("").rows.empty()); }

TEST(CsvRead, a_text_larger_than_a_parse_piece_keeps_every_row) {
  std::string bytes;
  constexpr int kRows = 200'000;  // about 2.6 MB, three pieces
  for (int i = 0; i < kRows; ++i) bytes += std::to_string(i) + ";0,25\r\n";
  const TableReading reading = ReadCsv(bytes);
  ASSERT_EQ(reading.rows.size(), static_cast<std::size_t>(kRows));
  // Each row starts with its own index, so a row lost or doubled at an earlier piece boundary
  // would shift this one and show up here.
  EXPECT_EQ(reading.rows[123'456], (std::vector<std::string>{"123456", "0.25"}));
}

}  // namespace
