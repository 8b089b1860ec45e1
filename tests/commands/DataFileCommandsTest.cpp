/*
 * Checks how the main window's commands read a data file into the two grids and write the grids
 * out again. The read cases put exact bytes on disk, call ReadDataFile and compare fields, sizes,
 * cells and dialog events. The other tests press the buttons, with file names and answers queued
 * in the scripted dialogs beforehand, and then look at the events, the window and the disk. The
 * last tests join both directions: one window writes a file and a second, separate window reads
 * it, so the file alone carries the system across.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/commands/CommandsFixture.h"
#include "tests/support/CaseName.h"
#include "text/NumberText.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Event = ScriptedDialogs::Event;

// No case's file contains this text, so a cell that still shows it was not written by the read.
const std::string kOld = "old";

// Coordinates are column first, then row, as the grids take them. Data cells start at 1; column 0
// holds the row labels.
struct ExpectedCell {
  int grid;  // 1: coefficients, 2: right sides
  std::int64_t column;
  std::int64_t row;
  std::string text;
};

// Cells (1, row), (2, row), ... of a grid holding `texts`.
std::vector<ExpectedCell> RowOf(int grid, std::int64_t row, std::vector<std::string> texts) {
  // The list starts at column 1, so RowOf(2, 1, {"4", kOld}) expects "4" in cell (1, 1) of the
  // right sides and an untouched cell (2, 1).
  std::vector<ExpectedCell> cells;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    cells.push_back({grid, static_cast<std::int64_t>(k) + 1, row, std::move(texts[k])});
  }
  return cells;
}

// Joins the rows of a case into one list. A cell that RowOf cannot reach conveniently, such as
// column 0 or column 2147483647, is passed as a list of one ExpectedCell.
std::vector<ExpectedCell> Cells(std::initializer_list<std::vector<ExpectedCell>> rows) {
  std::vector<ExpectedCell> all;
  for (const auto& row : rows) all.insert(all.end(), row.begin(), row.end());
  return all;
}

// The field texts and the parsed sizes are expected separately because they can differ: the header
// "$3 1" leaves "$3" in Edit1 and 3 in Order. A refused header must leave all four at the values
// the fixture set, "4", "2", 4 and 2.
struct ReadCase {
  const char* name;
  std::string bytes;
  std::string message;  // empty when the file reads without one
  std::string edit1;
  std::string edit2;
  std::int32_t order;
  std::int32_t rhsCount;
  std::vector<ExpectedCell> cells;
};

const std::string kBadOrder = "В файле неверно записан порядок системы. Проверьте...";
const std::string kBadRhsCount =
    "В файле неверно записано число столбцов  правой части. Проверьте ...";

// Before each read the window has order 4, two right-side columns and "old" in
// every data cell, so that what the file does not reach shows.
class ReadDataFileTest : public MainWindowTest, public ::testing::WithParamInterface<ReadCase> {
 protected:
  ReadDataFileTest() {
    window.Edit1.SetText("4");
    window.Edit2.SetText("2");
    // Runs to 5, one past the order 4 and well past the two right-side columns, so cells outside
    // the sizes are marked as well.
    for (std::int64_t row = 1; row <= 5; ++row) {
      for (std::int64_t column = 1; column <= 5; ++column) {
        window.StringGrid1.SetCell(column, row, kOld);
        window.StringGrid2.SetCell(column, row, kOld);
      }
    }
  }

  // Grid 1 is the coefficients; any other number selects the right sides.
  const std::string& CellOf(const ExpectedCell& cell) {
    const TextGrid& grid = cell.grid == 1 ? window.StringGrid1 : window.StringGrid2;
    return grid.Cell(cell.column, cell.row);
  }

  TempFolder folder;
};

// ReadDataFile gets the path directly, so no file dialog takes part and the refusal message is the
// one event a case can expect.
TEST_P(ReadDataFileTest, FollowsTheHeaderThenFillsTheRowsAsText) {
  const ReadCase& c = GetParam();
  const std::string path = folder.File("case.txt");
  WriteBytes(path, c.bytes);
  commands.ReadDataFile(path);

  std::vector<Event> expected;
  if (!c.message.empty()) expected.push_back({Kind::Message, c.message});
  // The whole list is compared, so an extra message or question fails the case just as a missing
  // one does.
  EXPECT_EQ(dialogs.Events(), expected);
  // A refused header leaves the label as it was.
  EXPECT_EQ(window.StaticText1Caption,
            c.message.empty() ? "case.txt" : MainWindowState::kNoFileCaption);
  EXPECT_EQ(window.Edit1.Text(), c.edit1);
  EXPECT_EQ(window.Edit2.Text(), c.edit2);
  EXPECT_EQ(problem.Order, c.order);
  EXPECT_EQ(problem.RhsCount, c.rhsCount);
  // The header row counts as a row, and the count never falls below 1: order 3 gives 4 rows, while
  // order -1 gives max(0, 1) = 1.
  EXPECT_EQ(window.StringGrid1.RowCount(), std::max<std::int64_t>(c.order + 1, 1));
  for (const ExpectedCell& cell : c.cells) {
    EXPECT_EQ(CellOf(cell), cell.text)
        << "grid " << cell.grid << " cell (" << cell.column << ", " << cell.row << ")";
  }
}

// One field of 5000 digits, to show that a long line reaches its cell uncut.
const std::string kLongField(5000, '4');

// With order 3 and one right side, " 1 2 3 4" puts 1, 2, 3 in the coefficients and 4 in the right
// side. The last field takes the rest of the line, blanks included, which is why "4  " keeps its
// blanks. In "1 2" the first field ends at the space and the rest, "2", goes to the last column,
// so the two coefficients between them become empty. The binary case passes its length because the
// bytes contain zeros, at which a plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadDataFileTest,
    ::testing::Values(
        ReadCase{"HeaderWithTwoSpaces", "3  1\r\n 1 2 3 4\r\n 5 6 7 8\r\n 9 10 11 12\r\n", "", "3",
                 "1", 3, 1,
                 Cells({RowOf(1, 1, {"1", "2", "3", kOld}), RowOf(1, 2, {"5", "6", "7"}),
                        RowOf(1, 3, {"9", "10", "11"}), RowOf(1, 4, {kOld}),
                        RowOf(2, 1, {"4", kOld}), RowOf(2, 2, {"8"}), RowOf(2, 3, {"12"})})},
        ReadCase{"HeaderWithOneSpace", "3 1\r\n 1 2 3 4\r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"1", "2", "3"}), RowOf(2, 1, {"4"})})},
        ReadCase{"HeaderWithLeadingAndExtraSpaces", "  3   1\r\n 1 2 3 4\r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"1", "2", "3"}), RowOf(2, 1, {"4"})})},
        ReadCase{"HeaderWithLeadingTab", "\t3 1\r\n 1 2 3 4\r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"1", "2", "3"}), RowOf(2, 1, {"4"})})},
        ReadCase{"HeaderWithHexadecimalOrder", "$3 1\r\n 1 2 3 4\r\n", "", "$3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"1", "2", "3"}), RowOf(2, 1, {"4"})})},
        ReadCase{"HeaderWithAComma", "3,1\r\n 1 2 3 4\r\n", kBadOrder, "4", "2", 4, 2,
                 Cells({RowOf(1, 1, {kOld, kOld, kOld, kOld}), RowOf(2, 1, {kOld})})},
        ReadCase{"HeaderWithTheOrderOnly", "3\r\n 1 2 3 4\r\n", kBadOrder, "4", "2", 4, 2,
                 Cells({RowOf(1, 1, {kOld})})},
        ReadCase{"EmptyFile", "", kBadOrder, "4", "2", 4, 2, {}},
        // A header refused for its column count does not apply its order either.
        ReadCase{"HeaderWithTextAfterTheColumnCount", "3  1 x\r\n 1 2 3 4\r\n", kBadRhsCount, "4",
                 "2", 4, 2, Cells({RowOf(1, 1, {kOld, kOld, kOld, kOld}), RowOf(2, 1, {kOld})})},
        ReadCase{"BinaryFile",
                 std::string("\x7f"
                             "ELF\x02\x01\x01\0\0\0 \x03\0",
                             14),
                 kBadOrder, "4", "2", 4, 2, Cells({RowOf(1, 1, {kOld, kOld, kOld, kOld})})},
        ReadCase{"ShortRowLeavesMiddleCellsEmpty", "3 1\r\n1 2\r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"1", "", ""}), RowOf(2, 1, {"2"})})},
        ReadCase{"TabsBetweenNumbersDoNotSplit", "3 1\r\n 1\t2 3 4\t5\r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"1\t2", "3", ""}), RowOf(2, 1, {"4\t5"})})},
        ReadCase{"TabsBeforeAFieldAreBlanks", "3 1\r\n\t1 \t2 3 4\r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"1", "2", "3"}), RowOf(2, 1, {"4"})})},
        // Rows up to n without a line are emptied; cells beyond n and m, and
        // rows beyond n, keep their texts.
        ReadCase{"MissingLinesEmptyTheirRows", "3 1\r\n 1 2 3 4\r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 2, {"", "", "", kOld}), RowOf(1, 3, {"", "", "", kOld}),
                        RowOf(2, 2, {"", kOld}), RowOf(2, 3, {"", kOld}),
                        RowOf(1, 4, {kOld, kOld, kOld, kOld}), RowOf(2, 4, {kOld})})},
        ReadCase{"HeaderAloneEmptiesEveryRow", "2 1\r\n", "", "2", "1", 2, 1,
                 Cells({RowOf(1, 1, {"", "", kOld}), RowOf(1, 2, {"", "", kOld}),
                        RowOf(2, 2, {"", kOld}), RowOf(1, 3, {kOld})})},
        ReadCase{"CarriageReturnsOnly", "3 1\r 1 2 3 4\r 5 6 7 8\r", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"1", "2", "3"}), RowOf(1, 2, {"5", "6", "7"}),
                        RowOf(2, 2, {"8"}), RowOf(1, 3, {""})})},
        ReadCase{"LineFeedsOnly", "3 1\n 1 2 3 4\n 5 6 7 8\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 2, {"5", "6", "7"}), RowOf(2, 2, {"8"})})},
        ReadCase{"NoFinalLineBreak", "3 1\r\n 1 2 3 4\r\n 5 6 7 8", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 2, {"5", "6", "7"}), RowOf(2, 2, {"8"}), RowOf(1, 3, {""})})},
        ReadCase{"TrailingBlanksStayInTheLastCell", "3 1\r\n 1 2 3 4  \r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(2, 1, {"4  "})})},
        ReadCase{"EmptyLineEmptiesItsRow", "3 1\r\n\r\n 1 2 3 4\r\n", "", "3", "1", 3, 1,
                 Cells({RowOf(1, 1, {"", "", ""}), RowOf(2, 1, {""}), RowOf(1, 2, {"1", "2", "3"}),
                        RowOf(2, 2, {"4"})})},
        ReadCase{
            "LinesBeyondTheOrderFillHiddenRows", "2 1\r\n 1 2 3\r\n 4 5 6\r\n 7 8 9\r\n",
            "", "2", "1", 2, 1,
            Cells({RowOf(1, 2, {"4", "5"}), RowOf(1, 3, {"7", "8", kOld}), RowOf(2, 3, {"9"})})},
        ReadCase{"SeveralRightSideColumns", "2 3\r\n 1 2 3 4 5\r\n", "", "2", "3", 2, 3,
                 Cells({RowOf(1, 1, {"1", "2"}), RowOf(2, 1, {"3", "4", "5", kOld})})},
        // With no right-side column the last coefficient ends at a space like
        // the others and the rest of its line is ignored, written into no
        // cell; only when no space is left it takes what is left.
        ReadCase{"NoRightSideColumns", "2 0\r\n 1 2\r\n 3 4 5\r\n", "", "2", "0", 2, 0,
                 Cells({RowOf(1, 1, {"1", "2"}),
                        RowOf(1, 2, {"3", "4"}),
                        RowOf(2, 1, {kOld}),
                        {ExpectedCell{2, 0, 2, HeaderLabel(2)}}})},
        ReadCase{"NoRightSideColumnsWithTrailingBlanks", "2  0\r\n 1 2 \r\n 3 4  \r\n", "", "2",
                 "0", 2, 0,
                 Cells({RowOf(1, 1, {"1", "2"}),
                        RowOf(1, 2, {"3", "4"}),
                        {ExpectedCell{2, 0, 1, HeaderLabel(1)}}})},
        ReadCase{"NoRightSideColumnsWithTextAfterTheRow", "2  0\r\n 1 2 99\r\n", "", "2", "0", 2, 0,
                 Cells({RowOf(1, 1, {"1", "2", kOld}), {ExpectedCell{2, 0, 1, HeaderLabel(1)}}})},
        ReadCase{"NoRightSideColumnsAsWritten", "2  0\r\n 1 2\r\n", "", "2", "0", 2, 0,
                 Cells({RowOf(1, 1, {"1", "2"})})},
        ReadCase{"NegativeOrderPutsTheLineInTheRightSide", "-1 1\r\n 7 8\r\n", "", "-1", "1", -1, 1,
                 Cells({RowOf(1, 1, {kOld}), RowOf(2, 1, {"7 8"})})},
        // Cells between the last field cut and the last one are emptied
        // without being stored one by one.
        ReadCase{"HugeColumnCountSplitsAShortRowAtOnce", "3 2147483647\r\n 1 2 3 4 5\r\n", "", "3",
                 "2147483647", 3, 2147483647,
                 Cells({RowOf(1, 1, {"1", "2", "3"}),
                        RowOf(2, 1, {"4", ""}),
                        {ExpectedCell{2, 2147483647, 1, "5"}},
                        RowOf(2, 2, {""})})},
        ReadCase{"LinesLongerThanTheOldBufferLimit", "3 1\r\n 1 2 3 " + kLongField + "\r\n", "",
                 "3", "1", 3, 1, Cells({RowOf(2, 1, {kLongField})})}),
    CaseName());

// These tests rely on the start-up sizes, order 3 and one right-side column, unless they type
// others.
class DataFileCommandsTest : public MainWindowTest {
 protected:
  TempFolder folder;
};

TEST_F(DataFileCommandsTest, ReadCommandAsksForTheFileWithItsDialog) {
  const std::string path = folder.File("system.txt");
  WriteBytes(path, "2 1\r\n 1 2 3\r\n 4 5 6\r\n");
  // Queues the name that the open dialog will return; it must be set before the button is pressed.
  dialogs.fileNames = {path};
  commands.Button3Click();
  // The count is asserted fatally because the next line indexes the list.
  ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
  const FileDialogOptions& asked = dialogs.FileDialogs()[0];
  EXPECT_EQ(asked.title, "Укажи имя файла, который нужно открыть.");
  EXPECT_EQ(asked.filterName, "Исходные данные ");
  EXPECT_EQ(asked.filterPattern, "*.txt");
  EXPECT_EQ(asked.initialFolder, ".");
  EXPECT_EQ(problem.Order, 2);
  // With order 2 the third number of a line is its right side, so the 6 ending the second line
  // lands in column 1, row 2.
  EXPECT_EQ(window.StringGrid2.Cell(1, 2), "6");
  EXPECT_EQ(window.StaticText1Caption, "system.txt");
}

TEST_F(DataFileCommandsTest, CancellingTheReadChangesNothing) {
  window.StringGrid1.SetCell(1, 1, "5");
  // An empty optional plays the user closing the dialog without choosing a file.
  dialogs.fileNames = {std::nullopt};
  commands.Button3Click();
  ASSERT_EQ(dialogs.Events().size(), 1u);
  // The dialog itself is the single event: cancelling brings neither a message nor an error.
  EXPECT_EQ(dialogs.Events()[0].kind, Kind::OpenDialog);
  EXPECT_EQ(window.StaticText1Caption, "* * * * * * * * * * * * * ");
  EXPECT_EQ(window.Edit1.Text(), "3");
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "5");
}

TEST_F(DataFileCommandsTest, FileThatCannotBeOpenedIsAFaultNamingItsPath) {
  const std::string path = folder.File("missing.txt");
  dialogs.fileNames = {path};
  // RunCommand turns the fault into an error box and returns false; calling the command bare would
  // let the exception end the test.
  EXPECT_FALSE(RunCommand(dialogs, [&] { commands.Button3Click(); }));
  ASSERT_EQ(dialogs.Events().back().kind, Kind::Error);
  const std::string& error = dialogs.Events().back().text;
  // The start and the final full stop are checked, and the system's own reason between them is
  // left open.
  EXPECT_TRUE(error.starts_with("Cannot open file \"" + path + "\". ")) << error;
  EXPECT_TRUE(error.ends_with(".")) << error;
  EXPECT_EQ(window.StaticText1Caption, "* * * * * * * * * * * * * ");
  EXPECT_EQ(problem.Order, 3);
}

// Before, the label and its tooltip showed the name raw: U+202E turned the
// label round, and controls and bytes of no character reached the widget.
// The name is longer than a message's echo of a cell, and stays whole.
TEST_F(DataFileCommandsTest, TheFileLabelAndItsTooltipShowTheNameEscapedAndWhole) {
  const std::string start(110, 'n');
  const std::string read = folder.File(start + "\x1B[2J\xC2\x9B\x9B" + "b\u202Etxt.\xFF" + "exe");
  const std::string shown = start + "\\x1B[2J\\u009B\\x9Bb\\u202Etxt.\\xFFexe";
  WriteBytes(read, "1 1\r\n 2 4\r\n");
  commands.ReadDataFile(read);
  EXPECT_EQ(window.StaticText1Caption, shown);
  EXPECT_EQ(window.StaticText1Hint, folder.File(shown));

  // Empties the tooltip first, so the text checked after the save must have been set by the save.
  commands.Button4Click();
  EXPECT_EQ(window.StaticText1Hint, "");
  const std::string saved = folder.File("\u2067saved\u2069\xC2\x85.txt");
  dialogs.fileNames = {saved};
  commands.Button5Click();
  commands.Button2Click();
  // The file on disk keeps its raw name; the escapes appear in the label and the tooltip alone.
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(window.StaticText1Caption, "\\u2067saved\\u2069\\u0085.txt");
  EXPECT_EQ(window.StaticText1Hint, folder.File("\\u2067saved\\u2069\\u0085.txt"));
}

// The header is compared with the start-up fields "3" and "1". keepsMatrices tells whether the
// arrays allocated before the read are still there after it.
struct SameOrderCase {
  const char* header;
  bool keepsMatrices;
};

class ReadIntoTheSameSizesTest : public DataFileCommandsTest,
                                 public ::testing::WithParamInterface<SameOrderCase> {};

TEST_P(ReadIntoTheSameSizesTest, RunsAChangeHandlerOnlyWhenTheFieldTextChanges) {
  // Allocates the arrays for the start-up sizes and marks an element, so that kept arrays can be
  // told from ones allocated anew with the same length.
  AllocArrays(problem);
  problem.Augmented[0] = 7;
  const std::string path = folder.File("same.txt");
  WriteBytes(path, std::string(GetParam().header) + "\r\n");
  commands.ReadDataFile(path);
  if (GetParam().keepsMatrices) {
    // Order 3 with one right side makes 3 rows of 3 + 1 numbers, 12 in all.
    ASSERT_EQ(problem.Augmented.Length(), 12);
    EXPECT_EQ(problem.Augmented[0], 7);
    EXPECT_EQ(window.StringGrid1.RowCount(), 4);
  } else {
    // A changed field text drops the arrays. The header "03  1" means the same order 3, but "03"
    // differs from "3" as text, so it lands here too.
    EXPECT_EQ(problem.Augmented.Length(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Headers, ReadIntoTheSameSizesTest,
                         ::testing::Values(SameOrderCase{"3  1", true},
                                           SameOrderCase{"03  1", false},
                                           SameOrderCase{"4  1", false},
                                           SameOrderCase{"3  2", false}));

TEST_F(DataFileCommandsTest, WriteCommandSavesTheAutofilledSystem) {
  const std::string path = folder.File("out.txt");
  // Autofill puts 2 on the diagonal and 1 elsewhere, and makes each right side the sum of its row:
  // 2 + 1 + 1 = 4.
  commands.Button5Click();
  dialogs.fileNames = {path};
  commands.Button2Click();
  // Two spaces part the sizes in the header, each number has a space before it, and lines end with
  // CR LF. The numbers carry the eight decimals of the start-up digits field.
  EXPECT_EQ(ReadBytes(path),
            "3  1\r\n"
            " 2.00000000 1.00000000 1.00000000 4.00000000\r\n"
            " 1.00000000 2.00000000 1.00000000 4.00000000\r\n"
            " 1.00000000 1.00000000 2.00000000 4.00000000\r\n");
  ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
  const FileDialogOptions& asked = dialogs.FileDialogs()[0];
  EXPECT_EQ(asked.title, "Укажи имя файла для записи.");
  EXPECT_EQ(asked.filterName, "Исходные данные");
  EXPECT_EQ(asked.filterPattern, "*.txt");
  EXPECT_EQ(asked.initialFolder, ".");
}

TEST_F(DataFileCommandsTest, WriteReplacesAnExistingFile) {
  const std::string path = folder.File("out.txt");
  // Far longer than what is saved, so leftover bytes would show if the old contents were not cut
  // off.
  WriteBytes(path, std::string(1000, 'z'));
  // With order 0 there are no rows, and the header is the whole file.
  window.Edit1.SetText("0");
  dialogs.fileNames = {path};
  commands.Button2Click();
  EXPECT_EQ(ReadBytes(path), "0  1\r\n");
}

// The answers are queued for the question about zeros. A case that expects no question queues
// none. The last two fields are checked apart: whether the question came, and whether the file
// exists afterwards.
struct ZeroedSaveCase {
  const char* name;
  std::size_t filter;  // 0: the data file, 1: CSV with ';', 3: Matrix Market
  std::deque<bool> answers;
  bool asked;
  bool written;
};

class ZeroedValuesSaveTest : public DataFileCommandsTest,
                             public ::testing::WithParamInterface<ZeroedSaveCase> {};

// The saves with the digits field's decimals ask before a value turns into
// zero; Matrix Market, with every digit, does not.
TEST_P(ZeroedValuesSaveTest, AsksBeforeTheDigitsTurnAValueIntoZero) {
  const ZeroedSaveCase& c = GetParam();
  const std::string path = folder.File("out");
  commands.Button5Click();
  // Not zero, but it becomes 0.00000000 with eight decimals. The cell is column 1, row 3, which
  // the question names the other way round, row first.
  window.StringGrid2.SetCell(1, 3, "4e-10");
  dialogs.fileNames = {path};
  dialogs.saveFilters = {c.filter};
  dialogs.answers = c.answers;
  commands.Button2Click();
  // The dialog's text is copied from the recorded event, so this test pins its kind and its place
  // before the question but not its wording.
  std::vector<Event> expected{{Kind::SaveDialog, dialogs.Events().front().text}};
  if (c.asked) {
    expected.push_back({Kind::Question,
                        "При записи с 8 знаками после запятой 1 ненулевых чисел станут нулями "
                        "(первое: строка 3, столбец 1 правой части В). Записать?"});
  }
  EXPECT_EQ(dialogs.Events(), expected);
  // After a "no" the file must not exist at all, not even empty, and the label must keep its
  // start-up caption.
  EXPECT_EQ(std::filesystem::exists(path), c.written);
  EXPECT_EQ(window.StaticText1Caption, c.written ? "out" : MainWindowState::kNoFileCaption);
}

INSTANTIATE_TEST_SUITE_P(Saves, ZeroedValuesSaveTest,
                         ::testing::Values(ZeroedSaveCase{"DataFileNo", 0, {false}, true, false},
                                           ZeroedSaveCase{"DataFileYes", 0, {true}, true, true},
                                           ZeroedSaveCase{"CsvNo", 1, {false}, true, false},
                                           ZeroedSaveCase{
                                               "MatrixMarketDoesNotAsk", 3, {}, false, true}),
                         CaseName());

TEST_F(DataFileCommandsTest, CancellingTheWriteWritesNothing) {
  commands.Button5Click();
  dialogs.fileNames = {std::nullopt};
  commands.Button2Click();
  // File("") yields the folder's own path, so this checks that nothing was created under any name.
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("")));
}

TEST_F(DataFileCommandsTest, FailedConversionEndsTheWriteBeforeTheDialog) {
  commands.Button5Click();
  // An empty cell is not a number and stops the conversion, even though every other cell was
  // filled.
  window.StringGrid1.SetCell(2, 2, "");
  commands.Button2Click();
  // The message quotes the cell's text after the colon, here nothing, and then names the place. No
  // save dialog stands in the list, so the grids are converted before a file name is asked for.
  EXPECT_EQ(
      dialogs.Events(),
      (std::vector<Event>{{Kind::Message, "неверное число: \r\nстрока 2, столбец 2 матрицы А"}}));
}

// The step slau-solve prints: the write command's text, with no dialog.
TEST_F(DataFileCommandsTest, PreparingTheDataTextAsksNothing) {
  window.Edit1.SetText("1");
  commands.Button5Click();
  EXPECT_TRUE(commands.PrepareDataText());
  EXPECT_TRUE(dialogs.Events().empty());
  // Asserted fatally because the lines are read by index below.
  ASSERT_EQ(window.Memo1.LineCount(), 2u);
  EXPECT_EQ(window.Memo1.Line(0), "1  1");
  // For order 1 autofill gives the coefficient 2 and the row sum 2 as its right side.
  EXPECT_EQ(window.Memo1.Line(1), " 2.00000000 2.00000000");
  // One row of 1 + 1 numbers: preparing the text fills the augmented matrix too, not just the
  // memo.
  EXPECT_EQ(problem.Augmented.Length(), 2);

  window.StringGrid1.SetCell(1, 1, "x");
  // A cell that does not convert makes the step return false after showing the message; it is no
  // fault, so RunCommand is not needed here.
  EXPECT_FALSE(commands.PrepareDataText());
  EXPECT_EQ(
      dialogs.Events(),
      (std::vector<Event>{{Kind::Message, "неверное число: x\r\nстрока 1, столбец 1 матрицы А"}}));
}

TEST_F(DataFileCommandsTest, FileThatCannotBeCreatedIsAFaultNamingItsPath) {
  // The parent folder does not exist, so the file cannot be created whatever rights the test runs
  // with.
  const std::string path = folder.File("no-such-folder/out.txt");
  commands.Button5Click();
  dialogs.fileNames = {path};
  EXPECT_FALSE(RunCommand(dialogs, [&] { commands.Button2Click(); }));
  ASSERT_EQ(dialogs.Events().back().kind, Kind::Error);
  const std::string& error = dialogs.Events().back().text;
  EXPECT_TRUE(error.starts_with("Cannot create file \"" + path + "\". ")) << error;
  EXPECT_TRUE(error.ends_with(".")) << error;
}

// The box names the link the user chose and, on a line of its own, where it
// leads; nothing is written.
TEST_F(DataFileCommandsTest, SavingOntoADanglingLinkShowsWhereItLeads) {
  const std::string link = folder.File("link.txt");
  // The link's target is relative, while the error box is expected to show it joined to the link's
  // folder.
  std::filesystem::create_symlink("gone.txt", link);
  commands.Button5Click();
  dialogs.fileNames = {link};
  EXPECT_FALSE(RunCommand(dialogs, [&] { commands.Button2Click(); }));
  EXPECT_EQ(
      dialogs.Events().back(),
      (Event{Kind::Error, "Cannot create file \"" + link +
                              "\". No such file or directory.\r\nЭто символическая ссылка на «" +
                              folder.File("gone.txt") + "», а такого файла нет."}));
  EXPECT_FALSE(std::filesystem::exists(folder.File("gone.txt")));
  // The failed save must leave the link in place, neither removed nor replaced by a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A second main window, freshly started, to read back what the first wrote.
struct FreshWindow {
  // Holds its own problem and dialogs, so a value found here after a read cannot have leaked from
  // the window that wrote the file. The start-up step runs here as it does in the fixture.
  FreshWindow() { commands.FormCreate(); }
  ProblemState problem;
  ScriptedDialogs dialogs{problem};
  MainWindowCommands commands{problem, dialogs};
};

TEST_F(DataFileCommandsTest, FileWrittenWithAClearedOrderFieldReadsBack) {
  window.Edit1.SetText("2");
  commands.Button5Click();
  // Cleared after autofill has filled the grid for order 2. The file must still carry a usable
  // order, which the reader shows by finding "2" in its header.
  window.Edit1.SetText("");
  const std::string path = folder.File("cleared.txt");
  dialogs.fileNames = {path};
  commands.Button2Click();

  FreshWindow reader;
  reader.commands.ReadDataFile(path);
  EXPECT_TRUE(reader.dialogs.Events().empty());
  EXPECT_EQ(reader.commands.Window().Edit1.Text(), "2");
  EXPECT_EQ(reader.problem.Order, 2);
  EXPECT_EQ(reader.commands.Window().StringGrid1.Cell(2, 2), "2.00000000");
}

TEST_F(DataFileCommandsTest, FileWrittenWithoutRightSidesReadsBack) {
  // Set before autofill, so the system has no right sides and each line written holds three
  // coefficients and nothing more.
  window.Edit2.SetText("0");
  commands.Button5Click();
  // Two decimals instead of eight; the digits field is applied when the file is written, after the
  // cells were filled.
  window.Edit3.SetText("2");
  const std::string path = folder.File("no-right-sides.txt");
  dialogs.fileNames = {path};
  commands.Button2Click();
  ASSERT_EQ(ReadBytes(path), "3  0\r\n 2.00 1.00 1.00\r\n 1.00 2.00 1.00\r\n 1.00 1.00 2.00\r\n");

  FreshWindow reader;
  reader.commands.ReadDataFile(path);
  const MainWindowState& r = reader.commands.Window();
  EXPECT_TRUE(reader.dialogs.Events().empty());
  EXPECT_EQ(reader.problem.RhsCount, 0);
  for (std::int64_t i = 1; i <= 3; ++i) {
    for (std::int64_t j = 1; j <= 3; ++j) {
      EXPECT_EQ(r.StringGrid1.Cell(j, i), i == j ? "2.00" : "1.00") << j << "," << i;
    }
    // With no right-side columns the last column's number is 0, the column of the row labels, so
    // this checks that no text from a line was stored over them.
    EXPECT_EQ(r.StringGrid2.Cell(0, i), HeaderLabel(i)) << i;
  }
}

// A random number text in one of the forms a user types.
std::string RandomNumberText(std::mt19937& random) {
  std::uniform_int_distribution<int> mantissa(-99999, 99999);
  std::uniform_int_distribution<int> exponent(-8, 8);
  std::uniform_int_distribution<int> form(0, 3);
  const std::string digits = std::to_string(mantissa(random));
  switch (form(random)) {
    case 0:
      return digits;
    case 1:
      return digits + "e" + std::to_string(exponent(random));
    case 2:
      // The fraction is made positive, since a second minus sign after the point would not be a
      // number.
      return digits + "." + std::to_string(std::abs(mantissa(random)));
    default:
      return " ." + std::to_string(std::abs(mantissa(random)));
  }
}

// A size text that parses to `size` (0 .. 9), in one of the integer forms;
// "$" reads the digit as hexadecimal, which for one digit is the same value.
std::string SizeText(std::int32_t size, std::mt19937& random) {
  static const char* const kPrefixes[] = {"", "+", "0", "$"};
  // For size 3 the results are "3", "+3", "03" and "$3". All parse to 3, yet they differ as field
  // texts.
  std::string text = kPrefixes[std::uniform_int_distribution<int>(0, 3)(random)];
  text += std::to_string(size);
  return text;
}

TEST_F(DataFileCommandsTest, WrittenFilesReadBackToTheFieldsAndTheWrittenCellTexts) {
  // A fixed seed makes a failing round come up again on the next run; the trace below names the
  // round, header and digits.
  std::mt19937 random(20240611);
  // The ranges include order 0 and no right sides, so empty systems and files without a right part
  // take part too.
  std::uniform_int_distribution<std::int32_t> order(0, 5);
  std::uniform_int_distribution<std::int32_t> columns(0, 3);
  std::uniform_int_distribution<std::int32_t> digits(0, 12);
  for (int round = 0; round < 60; ++round) {
    FreshWindow writer;
    MainWindowState& w = writer.commands.Window();
    w.Edit1.SetText(SizeText(order(random), random));
    w.Edit2.SetText(SizeText(columns(random), random));
    const std::int32_t d = digits(random);
    w.Edit3.SetText(std::to_string(d));
    // The sizes are taken as the window parsed them from the field text and are later compared
    // with what the reader parsed.
    const std::int32_t n = writer.problem.Order;
    const std::int32_t m = writer.problem.RhsCount;
    for (std::int64_t i = 1; i <= n; ++i) {
      for (std::int64_t j = 1; j <= n; ++j) w.StringGrid1.SetCell(j, i, RandomNumberText(random));
      for (std::int64_t j = 1; j <= m; ++j) w.StringGrid2.SetCell(j, i, RandomNumberText(random));
    }
    const std::string path = folder.File("round" + std::to_string(round) + ".txt");
    writer.dialogs.fileNames = {path};
    // One answer is enough because a save asks at most once. Few decimals make the question
    // likely: with d = 0 the value .45 turns into 0.
    writer.dialogs.answers = {true};  // to write numbers the digits turn into zero
    writer.commands.Button2Click();
    const std::vector<Event>& asked = writer.dialogs.Events();
    // The first event is the save dialog, and a second may only be the question about zeros. A
    // message about a bad number would mean that a generated text did not parse.
    ASSERT_TRUE(asked.size() == 1 ||
                (asked.size() == 2 && asked[1].kind == Kind::Question &&
                 asked[1].text.starts_with("При записи с " + std::to_string(d) + " знаками")))
        << "only the save dialog and the question about zeros, round " << round;

    FreshWindow reader;
    reader.commands.ReadDataFile(path);
    const MainWindowState& r = reader.commands.Window();
    SCOPED_TRACE("round " + std::to_string(round) + ", header " + w.Edit1.Text() + "  " +
                 w.Edit2.Text() + ", d = " + std::to_string(d));
    EXPECT_TRUE(reader.dialogs.Events().empty());
    // The header carries the field texts as typed, so "+3" or "$3" must come back unchanged and
    // not as "3".
    EXPECT_EQ(r.Edit1.Text(), w.Edit1.Text());
    EXPECT_EQ(r.Edit2.Text(), w.Edit2.Text());
    EXPECT_EQ(reader.problem.Order, n);
    EXPECT_EQ(reader.problem.RhsCount, m);
    // The file holds rounded numbers, not the typed text, so the expected cell is the typed text
    // parsed and formatted with d decimals. For example, "12e-1" with d = 2 reads back as "1.20".
    const auto written = [d](const std::string& typed) {
      return FormatFixed(ParseReal(typed).value, d);
    };
    for (std::int64_t i = 1; i <= n; ++i) {
      for (std::int64_t j = 1; j <= n; ++j) {
        EXPECT_EQ(r.StringGrid1.Cell(j, i), written(w.StringGrid1.Cell(j, i)));
      }
      for (std::int64_t j = 1; j <= m; ++j) {
        EXPECT_EQ(r.StringGrid2.Cell(j, i), written(w.StringGrid2.Cell(j, i)));
      }
    }
  }
}

}  // namespace
