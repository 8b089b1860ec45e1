/*
 * Takes tables through files in both directions: results and systems are saved in the format
 * picked in the dialog, and systems or blocks are read in a format recognised from the content.
 * Saved results are read back and compared bit for bit, while saved systems are compared byte for
 * byte. One system written in several formats must solve to the same bits, and a refused file must
 * leave the window as it was. The later tests cover undo and redo of a read and pasting a file at
 * a cell. File names come from the scripted dialogs' queue in the order in which the commands ask.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/MatrixIndex.h"
#include "tests/commands/CommandsFixture.h"
#include "text/NumberText.h"
#include "text/TableFile.h"
#include "ui/commands/GridsChange.h"
#include "ui/commands/TableRefusalText.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Event = ScriptedDialogs::Event;

// Compares the 10 bytes that an x87 extended value occupies; the object is usually larger and the
// padding after them is indeterminate. Unlike ==, this tells -0 from 0.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// The results window's filters, in the order of its save dialog.
struct ResultsFormat {
  const char* name;
  std::size_t filter;
  FileFormat read;
};

// Both CSV filters are read with the same format, so the reader has to find the separator itself.
// The filter number is what the dialog returns, counted from 0.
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
    // No, so the command stops with the solution shown and the residual does not replace it.
    dialogs.answers = {false};
    commands.Button1Click();
  }

  // The matrix in the saved file, read back with its reader.
  std::vector<std::vector<Extended>> SavedValues(const std::string& path) {
    // The format is given here, not detected, so a file written in another format than the filter
    // asked for is not quietly accepted as such.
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
        // ElementIndex turns a row and column counted from 1, with the row length 2, into the
        // place in Shown: (2, 1) is element 2. Bits are compared because saving must not lose even
        // the last place.
        EXPECT_TRUE(SameBits(saved[i - 1][j - 1], problem.Shown[ElementIndex(i, j, 2)]))
            << "x(" << i << ", " << j << ") = " << FormatRoundTrip(saved[i - 1][j - 1]);
      }
    }
  }

  TempFolder folder;
};

TEST_P(ResultsSaveTest, the_solution_saved_reads_back_bit_for_bit) {
  SolveSystemOfThirds();
  // The name has no extension, so the format can come only from the filter chosen.
  const std::string path = folder.File("x");
  dialogs.fileNames = {path};
  dialogs.saveFilters = {GetParam().filter};
  commands.SaveResults();
  ExpectSavedShown(path);
  // The dialog is the last event, so saving raised no message box after it.
  EXPECT_EQ(dialogs.Events().back(), (Event{Kind::SaveDialog, "Укажи имя файла для записи."}));
}

TEST_P(ResultsSaveTest, the_residual_shown_after_the_check_is_what_is_saved) {
  SolveSystemOfThirds();
  // Replaces Shown with the residual. Saving has to follow what the grid shows, not Solution,
  // which still holds X.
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
  // An empty optional stands for the user closing the dialog; an empty queue would instead be a
  // test failure.
  dialogs.fileNames = {std::nullopt};
  commands.SaveResults();
  ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
  const FileDialogOptions& asked = dialogs.FileDialogs()[0];
  // The first filter has fields of its own and the others are in moreFilters, so filter number k
  // above 0 is moreFilters[k - 1].
  EXPECT_EQ(asked.filterName, "CSV, разделитель ;");
  EXPECT_EQ(asked.filterPattern, "*.csv");
  ASSERT_EQ(asked.moreFilters.size(), 3u);
  EXPECT_EQ(asked.moreFilters[0].name, "CSV, разделитель ,");
  EXPECT_EQ(asked.moreFilters[1].name, "Текстовая матрица");
  EXPECT_EQ(asked.moreFilters[1].pattern, "*.dat *.txt");
  EXPECT_EQ(asked.moreFilters[2].name, "Matrix Market");
  EXPECT_EQ(asked.moreFilters[2].pattern, "*.mtx");
  // The command has to end at the cancel, before any long step starts.
  EXPECT_TRUE(dialogs.LongSteps().empty());
}

// filter counts as the dialog does, where 0 is the program's own data format. In the Matrix Market
// case "3 4" is n rows by n + m columns, and the last three values, 4 4 4, are the right side.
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
  // Two digits after the point, which is why the CSV cases expect 2.00 while Matrix Market expects
  // 2.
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
  // Ties the expected bytes to the dialog entry: if the filters changed places, the pattern would
  // no longer match the format written.
  EXPECT_EQ(asked.moreFilters[GetParam().filter - 1].pattern,
            GetParam().filter == 3 ? "*.mtx" : "*.csv");
}

INSTANTIATE_TEST_SUITE_P(Formats, WriteTableTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// One system, x = (1, 2, 0.5) for b1 and (0, 1, -1) for b2, as each program
// writes it.
struct SystemFileCase {
  const char* name;
  std::string bytes;
  std::string firstCell;  // what cell (1, 1) of A gets, all its digits kept
};

// The first entry has to stay first, since SolutionOfOurDataFile takes it by index as the
// reference. It states the sizes "3  2" itself; the plain tables do not, so 3 rows by 5 columns
// must be read as n = 3 and m = 2. The cases also cover a byte order mark with a header row,
// decimal commas beside semicolons, comment lines and exponents. By hand, row 2 gives 1*1 + 5*2 +
// 1*0.5 = 11.5.
const SystemFileCase kSystemFiles[] = {
    {"OurDataFile",
     "3  2\r\n 4.00 1.00 2.00 7.00 -1.00\r\n 1.00 5.00 1.00 11.50 4.00\r\n"
     " 2.00 1.00 6.00 7.00 -5.00\r\n",
     "4.00"},
    {"ExcelCsvInARussianLocale",
     "\xEF\xBB\xBF"
     "a1;a2;a3;b1;b2\r\n4;1;2;7;-1\r\n1;5;1;11,5;4\r\n2;1;6;7;-5\r\n",
     "4"},
    {"LibreOfficeCsv", "4,1,2,7,-1\n1,5,1,11.5,4\n2,1,6,7,-5\n", "4"},
    {"NumpySavetxt",
     "# A | B\n"
     "4.000000000000000000e+00 1.000000000000000000e+00 2.000000000000000000e+00 "
     "7.000000000000000000e+00 -1.000000000000000000e+00\n"
     "1.000000000000000000e+00 5.000000000000000000e+00 1.000000000000000000e+00 "
     "1.150000000000000000e+01 4.000000000000000000e+00\n"
     "2.000000000000000000e+00 1.000000000000000000e+00 6.000000000000000000e+00 "
     "7.000000000000000000e+00 -5.000000000000000000e+00\n",
     "4.000000000000000000e+00"},
    {"OctaveSaveAscii",
     " 4.00000000e+00 1.00000000e+00 2.00000000e+00 7.00000000e+00 -1.00000000e+00\n"
     " 1.00000000e+00 5.00000000e+00 1.00000000e+00 1.15000000e+01 4.00000000e+00\n"
     " 2.00000000e+00 1.00000000e+00 6.00000000e+00 7.00000000e+00 -5.00000000e+00\n",
     "4.00000000e+00"},
    {"MatrixMarketCoordinate",
     "%%MatrixMarket matrix coordinate real general\n% [A | B]\n3 5 15\n1 1 4\n2 1 1\n3 1 2\n"
     "1 2 1\n2 2 5\n3 2 1\n1 3 2\n2 3 1\n3 3 6\n1 4 7\n2 4 11.5\n3 4 7\n1 5 -1\n2 5 4\n"
     "3 5 -5\n",
     "4"},
    {"MatrixMarketArray",
     "%%MatrixMarket matrix array real general\n3 5\n4\n1\n2\n1\n5\n1\n2\n1\n6\n7\n11.5\n7\n"
     "-1\n4\n-5\n",
     "4"},
};

// Stored row after row like Solution: the pair for x(1, j), then x(2, j), then x(3, j).
const Extended kX[] = {1, 0, 2, 1, 0.5L, -1};

// The solution of the system read from our own data file, the first case.
std::vector<Extended> SolutionOfOurDataFile() {
  // Has its own problem, dialogs and commands, so the reference solve cannot touch the state of
  // the test that calls it.
  ProblemState problem;
  ScriptedDialogs dialogs{problem};
  MainWindowCommands commands{problem, dialogs};
  commands.FormCreate();
  TempFolder folder;
  const std::string path = folder.File("ours.txt");
  WriteBytes(path, kSystemFiles[0].bytes);
  commands.ReadDataFile(path);
  dialogs.answers = {false};
  commands.Button1Click();
  // Copies the six values out, because the problem that owns them is destroyed on return.
  return {problem.Solution.Data(), problem.Solution.Data() + 6};
}

class SystemFileTest : public MainWindowTest, public ::testing::WithParamInterface<SystemFileCase> {
 protected:
  TempFolder folder;
};

TEST_P(SystemFileTest, reads_by_content_and_solves_to_the_same_x) {
  // An extension that fits no format, so the reader has to go by the content.
  const std::string path = folder.File("system.any");
  WriteBytes(path, GetParam().bytes);
  commands.ReadDataFile(path);
  EXPECT_EQ(window.Edit1.Text(), "3");
  EXPECT_EQ(window.Edit2.Text(), "2");
  // The cell keeps the text of the file, "4.00" or "4.00000000e+00", and is not reformatted to the
  // digits field.
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), GetParam().firstCell);
  EXPECT_EQ(window.StaticText1Caption, "system.any");
  dialogs.answers = {false};
  commands.Button1Click();
  // The first event is the results window, so reading the file raised no message.
  EXPECT_EQ(dialogs.Events().front(), (Event{Kind::Results, "   Результат решения "}));
  const std::vector<Extended> reference = SolutionOfOurDataFile();
  for (std::int64_t k = 0; k < 6; ++k) {
    // Bit equality shows that the ways of writing the numbers do not change the parsed system. It
    // says nothing about correctness, which the next comparison covers.
    EXPECT_TRUE(SameBits(problem.Solution[k], reference[k])) << k;
    // In double a margin of 1e-18 is finer than the spacing near 0.5, 1 or 2, so those must round
    // to the same double; it is a real margin just for the zero.
    EXPECT_NEAR(static_cast<double>(problem.Solution[k]), static_cast<double>(kX[k]), 1e-18);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, SystemFileTest, ::testing::ValuesIn(kSystemFiles),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedFileCase {
  const char* name;
  std::string bytes;
  std::string message;
};

// SquareTable is refused because a system needs more columns than rows: 2 by 2 leaves no room for
// B. In the last case the entry names row 3 of a matrix with 2 rows, and the message gives its
// line in the file, which is also 3.
const RefusedFileCase kRefusedFiles[] = {
    {"ShortRow", "1;2;3;4\n5;6;7\n8;9;1;2\n",
     "Строки таблицы в файле разной длины: в строке 2 значений 3, а в самой длинной 4."},
    {"SquareTable", "1.5 2\n3 4\n",
     "В таблице файла строк 2, столбцов 2. Для системы [A | B] столбцов должно быть больше, "
     "чем строк: n столбцов матрицы А и хотя бы один столбец правой части В."},
    {"OnlyAHeaderRow", "x1;x2;b\n", "В файле нет ни одной строки чисел."},
    {"MatrixMarketComplex", "%%MatrixMarket matrix coordinate complex general\n1 2 1\n1 1 1 0\n",
     "В файле Matrix Market комплексная матрица (complex): программа решает только системы с "
     "вещественными числами."},
    {"MatrixMarketPattern", "%%MatrixMarket matrix coordinate pattern general\n1 2 1\n1 1\n",
     "В файле Matrix Market типа pattern даны только места элементов, без значений: такую "
     "матрицу решить нельзя."},
    {"MatrixMarketEntryOutside", "%%MatrixMarket matrix coordinate real general\n2 3 1\n3 1 1\n",
     "В файле Matrix Market не читается элемент: нужны номер строки и номер столбца в пределах "
     "размеров и значение (строка 3 файла)."},
};

class RefusedFileTest : public MainWindowTest,
                        public ::testing::WithParamInterface<RefusedFileCase> {
 protected:
  TempFolder folder;
};

TEST_P(RefusedFileTest, shows_the_refusal_and_changes_nothing) {
  // Fills the grids first, so that there are sizes and cells which a refused file could have
  // damaged.
  commands.Button5Click();
  const std::string path = folder.File("refused.csv");
  WriteBytes(path, GetParam().bytes);
  commands.ReadDataFile(path);
  // The whole list is compared: one message and no other box.
  EXPECT_EQ(dialogs.Events(), (std::vector<Event>{{Kind::Message, GetParam().message}}));
  EXPECT_EQ(window.Edit1.Text(), "3");
  EXPECT_EQ(window.Edit2.Text(), "1");
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "2.00");
  // The caption must not name the refused file either.
  EXPECT_EQ(window.StaticText1Caption, MainWindowState::kNoFileCaption);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest, ::testing::ValuesIn(kRefusedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ReadingATableIsOneStepThatUndoesToTheOldSizesAndCells) {
  TempFolder folder;
  commands.Button5Click();
  const std::string path = folder.File("big.csv");
  WriteBytes(path, "1;2;3;4;5\n6;7;8;9;10\n");
  GridsChange change(1 << 20);
  // The read runs inside Record, so the sizes and both grids change as one step. Two rows of five
  // values make n = 2 and m = 3, which both shrinks A and widens B from the filled 3 by 1 system.
  change.Record(window, [&] { commands.ReadDataFile(path); });
  EXPECT_EQ(window.Edit1.Text(), "2");
  EXPECT_EQ(window.Edit2.Text(), "3");
  // Column 3 of row 2 in B, the last value of the file.
  EXPECT_EQ(window.StringGrid2.Cell(3, 2), "10");
  // Has to bring back the sizes as well as the cells: order 3 with one right side, and the filled
  // values.
  change.Undo(window);
  EXPECT_EQ(window.Edit1.Text(), "3");
  EXPECT_EQ(window.Edit2.Text(), "1");
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "2.00");
  EXPECT_EQ(window.StringGrid2.Cell(1, 1), "4.00");
  change.Redo(window);
  EXPECT_EQ(window.StringGrid1.Cell(2, 2), "7");
}

TEST_F(MainWindowTest, PasteFromFilePutsATableAtTheCellAsAClipboardPasteDoes) {
  TempFolder folder;
  const std::string column = folder.File("b.txt");
  WriteBytes(column, "# b\n5\n6\n7\n");
  const std::string block = folder.File("a.mtx");
  // A symmetric file stores one triangle: 9 at (2, 1) must also appear at (1, 2), and the element
  // left out at (2, 2) reads as 0.
  WriteBytes(block, "%%MatrixMarket matrix coordinate integer symmetric\n2 2 2\n1 1 8\n2 1 9\n");
  // Taken in this order, so the column goes to the right sides and the block to the coefficients.
  dialogs.fileNames = {column, block};
  commands.PasteFromFile({GridCellPlace::Grid::kRightSides, 1, 1});
  commands.PasteFromFile({GridCellPlace::Grid::kCoefficients, 2, 2});
  // The comment line in the file takes no row: 5 lands on the cell asked for and 7 two rows below
  // it.
  EXPECT_EQ(window.StringGrid2.Cell(1, 1), "5");
  EXPECT_EQ(window.StringGrid2.Cell(1, 3), "7");
  EXPECT_EQ(window.StringGrid1.Cell(2, 2), "8");
  // Pasted from column 2, row 2, the block covers columns and rows 2 to 3. Cell(3, 2) is the
  // mirrored 9 and Cell(2, 3) the stored one.
  EXPECT_EQ(window.StringGrid1.Cell(3, 2), "9");
  EXPECT_EQ(window.StringGrid1.Cell(2, 3), "9");
  EXPECT_EQ(window.StringGrid1.Cell(3, 3), "0");
  // The block ends exactly at row and column 3, so the order does not change.
  EXPECT_EQ(window.Edit1.Text(), "3");
  ASSERT_EQ(dialogs.FileDialogs().size(), 2u);
  EXPECT_EQ(dialogs.FileDialogs()[0].title, "Укажи имя файла, который нужно вставить.");
  EXPECT_EQ(dialogs.FileDialogs()[0].filterName, "Таблица CSV");
}

TEST_F(MainWindowTest, PasteFromFileRefusesAComplexMatrixAndACancelChangesNothing) {
  TempFolder folder;
  const std::string path = folder.File("c.mtx");
  WriteBytes(path, "%%MatrixMarket matrix array complex general\n1 1\n1 0\n");
  // The first paste gets the complex matrix, the second a cancel.
  dialogs.fileNames = {path, std::nullopt};
  commands.PasteFromFile({GridCellPlace::Grid::kCoefficients, 1, 1});
  commands.PasteFromFile({GridCellPlace::Grid::kCoefficients, 1, 1});
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "");
  // Two dialogs with one message between them: the refusal is told, while the cancel ends quietly.
  // The message is built with TableRefusalText, so this test checks which refusal is given, not
  // its wording.
  EXPECT_EQ(dialogs.Events(),
            (std::vector<Event>{
                {Kind::OpenDialog, "Укажи имя файла, который нужно вставить."},
                {Kind::Message, TableRefusalText({TableRefusal::Kind::kMatrixMarketComplex})},
                {Kind::OpenDialog, "Укажи имя файла, который нужно вставить."}}));
}

}  // namespace
