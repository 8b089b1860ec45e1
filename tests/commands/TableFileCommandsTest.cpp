#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/MatrixIndex.h"
#include "tests/commands/CommandsFixture.h"
#include "text/NumberText.h"
#include "text/TableFile.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Event = ScriptedDialogs::Event;

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// The results window's filters, in the order of its save dialog.
struct ResultsFormat {
  const char* name;
  std::size_t filter;
  FileFormat read;
};

const ResultsFormat kResultsFormats[] = {
    {"CsvSemicolon", 0, FileFormat::kCsv},
    {"CsvComma", 1, FileFormat::kCsv},
    {"TextMatrix", 2, FileFormat::kTextMatrix},
    {"MatrixMarket", 3, FileFormat::kMatrixMarket},
};

class ResultsSaveTest : public MainWindowTest, public ::testing::WithParamInterface<ResultsFormat> {
 protected:
  // A system whose X has no short decimal form: thirds, sevenths.
  void SolveSystemOfThirds() {
    EnterSystem({{"3", "1", "2"}, {"1", "7", "1"}, {"2", "1", "9"}},
                {{"1", "0"}, {"0", "1"}, {"1", "-1e-30"}}, 2);
    dialogs.answers = {false};
    commands.Button1Click();
  }

  // The matrix in the saved file, read back with its reader.
  std::vector<std::vector<Extended>> SavedValues(const std::string& path) {
    const TableReading reading = ReadTable(ReadBytes(path), GetParam().read);
    EXPECT_FALSE(reading.Refused());
    std::vector<std::vector<Extended>> values;
    for (const auto& row : reading.rows) {
      auto& line = values.emplace_back();
      for (const std::string& cell : row) line.push_back(ParseReal(cell).value);
    }
    return values;
  }

  void ExpectSavedShown(const std::string& path) {
    const std::vector<std::vector<Extended>> saved = SavedValues(path);
    ASSERT_EQ(saved.size(), 3u);
    for (std::int64_t i = 1; i <= 3; ++i) {
      ASSERT_EQ(saved[i - 1].size(), 2u);
      for (std::int64_t j = 1; j <= 2; ++j) {
        EXPECT_TRUE(SameBits(saved[i - 1][j - 1], problem.Shown[ElementIndex(i, j, 2)]))
            << "x(" << i << ", " << j << ") = " << FormatRoundTrip(saved[i - 1][j - 1]);
      }
    }
  }

  TempFolder folder;
};

TEST_P(ResultsSaveTest, the_solution_saved_reads_back_bit_for_bit) {
  SolveSystemOfThirds();
  const std::string path = folder.File("x");
  dialogs.fileNames = {path};
  dialogs.saveFilters = {GetParam().filter};
  commands.SaveResults();
  ExpectSavedShown(path);
  EXPECT_EQ(dialogs.Events().back(), (Event{Kind::SaveDialog, "Укажи имя файла для записи."}));
}

TEST_P(ResultsSaveTest, the_residual_shown_after_the_check_is_what_is_saved) {
  SolveSystemOfThirds();
  commands.CheckSolution();
  ASSERT_TRUE(problem.ShownResidual);
  const std::string path = folder.File("r");
  dialogs.fileNames = {path};
  dialogs.saveFilters = {GetParam().filter};
  commands.SaveResults();
  ExpectSavedShown(path);
}

INSTANTIATE_TEST_SUITE_P(Formats, ResultsSaveTest, ::testing::ValuesIn(kResultsFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ResultsSaveOffersEachFormatAndACancelWritesNothing) {
  TempFolder folder;
  dialogs.fileNames = {std::nullopt};
  commands.SaveResults();
  ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
  const FileDialogOptions& asked = dialogs.FileDialogs()[0];
  EXPECT_EQ(asked.filterName, "CSV, разделитель ;");
  EXPECT_EQ(asked.filterPattern, "*.csv");
  ASSERT_EQ(asked.moreFilters.size(), 3u);
  EXPECT_EQ(asked.moreFilters[0].name, "CSV, разделитель ,");
  EXPECT_EQ(asked.moreFilters[1].name, "Текстовая матрица");
  EXPECT_EQ(asked.moreFilters[1].pattern, "*.dat *.txt");
  EXPECT_EQ(asked.moreFilters[2].name, "Matrix Market");
  EXPECT_EQ(asked.moreFilters[2].pattern, "*.mtx");
  EXPECT_TRUE(dialogs.LongSteps().empty());
}

struct WriteCase {
  const char* name;
  std::size_t filter;
  std::string bytes;
};

// The autofilled system with d = 2: CSV as the digits field says, Matrix
// Market with every digit, column after column.
const WriteCase kWriteCases[] = {
    {"CsvSemicolon", 1, "2.00;1.00;1.00;4.00\r\n1.00;2.00;1.00;4.00\r\n1.00;1.00;2.00;4.00\r\n"},
    {"CsvComma", 2, "2.00,1.00,1.00,4.00\r\n1.00,2.00,1.00,4.00\r\n1.00,1.00,2.00,4.00\r\n"},
    {"MatrixMarket", 3,
     "%%MatrixMarket matrix array real general\n3 4\n2\n1\n1\n1\n2\n1\n1\n1\n2\n4\n4\n4\n"},
};

class WriteTableTest : public MainWindowTest, public ::testing::WithParamInterface<WriteCase> {
 protected:
  TempFolder folder;
};

TEST_P(WriteTableTest, writes_the_grids_as_the_filter_chosen_says) {
  commands.Button5Click();
  window.Edit3.SetText("2");
  const std::string path = folder.File("system");
  dialogs.fileNames = {path};
  dialogs.saveFilters = {GetParam().filter};
  commands.Button2Click();
  EXPECT_EQ(ReadBytes(path), GetParam().bytes);
  ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
  const FileDialogOptions& asked = dialogs.FileDialogs()[0];
  EXPECT_EQ(asked.filterName, "Исходные данные");
  ASSERT_EQ(asked.moreFilters.size(), 3u);
  EXPECT_EQ(asked.moreFilters[GetParam().filter - 1].pattern,
            GetParam().filter == 3 ? "*.mtx" : "*.csv");
}

INSTANTIATE_TEST_SUITE_P(Formats, WriteTableTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
