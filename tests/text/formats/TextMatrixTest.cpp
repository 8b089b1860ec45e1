/*
 * Checks that ReadTextMatrix splits blank-separated text, as numeric programs save it, into rows
 * of cell texts. Each named case holds a file's bytes and the expected rows, and a single
 * parameterized test compares them.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/TextMatrix.h"

namespace {

struct TextMatrixCase {
  const char* name;
  std::string bytes;
  // Expected as text, so a reader that converted to a number and back would fail:
  // "1.000000000000000056e-01" must keep all its digits. Words such as "nan" in a row of numbers
  // pass through unjudged, while a first line holding just the name "b" is dropped. Decimal commas
  // become points, "-1,5e3" giving "-1.5e3".
  TextTable table;
};

// numpy.savetxt(f, a) writes "%.18e" between spaces, a header and footer as
// "# " lines; Octave's save -ascii writes " %.8e" per value; hand-typed files
// have tabs and runs of blanks.
const TextMatrixCase kTextMatrixCases[] = {
    {"NumpySavetxtWithHeaderAndFooter",
     "# x1 x2 b\n"
     "2.000000000000000000e+00 1.000000000000000000e+00 3.000000000000000000e+00\n"
     "1.000000000000000056e-01 2.000000000000000000e+00 3.000000000000000000e+00\n"
     "# end\n",
     {{"2.000000000000000000e+00", "1.000000000000000000e+00", "3.000000000000000000e+00"},
      {"1.000000000000000056e-01", "2.000000000000000000e+00", "3.000000000000000000e+00"}}},
    {"OctaveSaveAscii",
     " 2.00000000e+00 1.00000000e+00 3.00000000e+00\n"
     " 1.00000000e+00 2.00000000e+00 3.00000000e+00\n",
     {{"2.00000000e+00", "1.00000000e+00", "3.00000000e+00"},
      {"1.00000000e+00", "2.00000000e+00", "3.00000000e+00"}}},
    {"OctaveCommentsTabsAndCrLf",
     "% A | b\r\n1\t 2\t3\r\n\r\n  4 5 6  \r\n",
     {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"NonNumbersStayForTheConversion", "1 nan 3\n", {{"1", "nan", "3"}}},
    {"ColumnNamesAndDecimalCommasOfASingleColumn", "b\r\n0,5\r\n-1,5e3\r\n", {{"0.5"}, {"-1.5e3"}}},
};

class TextMatrixRead : public ::testing::TestWithParam<TextMatrixCase> {};

TEST_P(TextMatrixRead, gives_every_number_with_all_its_digits) {
  const TableReading reading = ReadTextMatrix(GetParam().bytes);
  EXPECT_FALSE(reading.Refused());
  EXPECT_EQ(reading.rows, GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(Programs, TextMatrixRead, ::testing::ValuesIn(kTextMatrixCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
