/*
 * Checks that what the table writers produce can be read back without losing a bit. A matrix of
 * difficult values goes through a writer into a string, through the matching reader into cell
 * texts, and through ParseReal back into numbers that are compared by their bytes. Each format
 * supplies a writer and reader pair to the same two tests, the second of which covers an empty
 * matrix. A last test pins the exact bytes of each layout, which a round trip alone would not
 * notice changing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/CsvTable.h"
#include "text/MatrixMarket.h"
#include "text/NumberText.h"
#include "text/TextMatrix.h"

namespace {

// Values with every bit of the significand in use, and the awkward ones.
std::vector<Extended> TrickyValues(std::size_t count) {
  // The ends of the range come first: the largest value, the smallest normal one and the smallest
  // denormal, along with both zeros, whose sign must survive too.
  std::vector<Extended> values = {0.0L,
                                  -0.0L,
                                  1.0L / 3,
                                  -2.0L / 3,
                                  0.1L,
                                  1e20L,
                                  std::numeric_limits<Extended>::max(),
                                  std::numeric_limits<Extended>::min(),
                                  std::numeric_limits<Extended>::denorm_min(),
                                  -std::nextafter(1.0L, 2.0L)};
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-4900, 4900);
  while (values.size() < count) {
    // A double carries 53 significant bits, too few to fill an Extended. Adding a second one
    // scaled by 2^-52 fills the lower bits. Exponents within ±4900 stay far from overflow and from
    // the denormals.
    const Extended value = std::ldexp(static_cast<Extended>(mantissa(random)) +
                                          static_cast<Extended>(mantissa(random)) * 0x1p-52L,
                                      exponent(random));
    values.push_back(value);
  }
  return values;
}

// Compares the 10 bytes that hold an 80-bit value; the padding after them is indeterminate and
// must stay out. Unlike ==, this tells -0 from 0.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

using Writer = void (*)(const MatrixView&, const ByteSink&);
using Reader = TableReading (*)(std::string_view, Progress&);

struct FormatCase {
  const char* name;
  Writer write;
  Reader read;
};

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// FormatCase. They also fix the extra arguments, so all writers share one signature.
const FormatCase kFormats[] = {
    {"CsvSemicolon",
     [](const MatrixView& m, const ByteSink& sink) { WriteCsv(m, FormatRoundTrip, ';', sink); },
     ReadCsv},
    {"CsvComma",
     [](const MatrixView& m, const ByteSink& sink) { WriteCsv(m, FormatRoundTrip, ',', sink); },
     ReadCsv},
    {"TextMatrix",
     [](const MatrixView& m, const ByteSink& sink) { WriteTextMatrix(m, FormatRoundTrip, sink); },
     ReadTextMatrix},
    {"MatrixMarket",
     [](const MatrixView& m, const ByteSink& sink) { WriteMatrixMarket(m, FormatRoundTrip, sink); },
     ReadMatrixMarket},
};

class WriterRoundTrip : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WriterRoundTrip, reads_back_every_value_bit_for_bit) {
  constexpr std::int64_t kRows = 50;
  constexpr std::int64_t kColumns = 4;
  const std::vector<Extended> values = TrickyValues(kRows * kColumns);
  std::string bytes;
  GetParam().write({values.data(), kRows, kColumns},
                   [&](std::string_view piece) { bytes.append(piece); });
  // The progress argument is spelled out because a call through a function pointer has no default
  // arguments.
  const TableReading reading = GetParam().read(bytes, NoProgress());
  ASSERT_FALSE(reading.Refused());
  ASSERT_EQ(reading.rows.size(), static_cast<std::size_t>(kRows));
  for (std::int64_t i = 0; i < kRows; ++i) {
    // Fatal, like the row count check above, because the loop below indexes the cells without a
    // bounds check.
    ASSERT_EQ(reading.rows[i].size(), static_cast<std::size_t>(kColumns));
    for (std::int64_t j = 0; j < kColumns; ++j) {
      const std::string& text = reading.rows[i][j];
      const ParsedReal parsed = ParseReal(text);
      ASSERT_TRUE(parsed.Valid()) << text;
      // The values lie row after row, so cell (2, 3) of the 4 columns is values[11].
      EXPECT_TRUE(SameBits(parsed.value, values[i * kColumns + j])) << text;
    }
  }
}

TEST_P(WriterRoundTrip, of_no_cells_writes_what_reads_as_no_rows) {
  std::string bytes;
  // With zero rows and columns there is no element to point at, so the data pointer may be null. A
  // writer may still put out a banner or size line, as long as it reads as no rows.
  GetParam().write({nullptr, 0, 0}, [&](std::string_view piece) { bytes.append(piece); });
  EXPECT_TRUE(GetParam().read(bytes, NoProgress()).rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterRoundTrip, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Writers, write_the_layouts_the_other_programs_read) {
  const Extended values[] = {2, 1, 3, 0.5L, -2, 3};
  const MatrixView matrix{values, 2, 3};
  const auto written = [](const std::function<void(const ByteSink&)>& write) {
    std::string bytes;
    write([&](std::string_view piece) { bytes.append(piece); });
    return bytes;
  };
  // CSV ends its lines with CR LF, the other two with LF alone. The decimal sign stays a point
  // even with ';' between cells.
  EXPECT_EQ(written([&](const ByteSink& s) { WriteCsv(matrix, FormatRoundTrip, ';', s); }),
            "2;1;3\r\n0.5;-2;3\r\n");
  EXPECT_EQ(written([&](const ByteSink& s) { WriteTextMatrix(matrix, FormatRoundTrip, s); }),
            "2 1 3\n0.5 -2 3\n");
  // The values come column by column: 2 and 0.5, then 1 and -2, then 3 and 3.
  EXPECT_EQ(written([&](const ByteSink& s) { WriteMatrixMarket(matrix, FormatRoundTrip, s); }),
            "%%MatrixMarket matrix array real general\n2 3\n2\n0.5\n1\n-2\n3\n3\n");
}

}  // namespace
