/*
 * Checks that a command run inside GridsChange::Record can be undone and redone. Record runs the
 * command at once and gathers what it does to the grids; Undo and Redo then bring back the state
 * before and after it. Most checks compare the cells of both grids, others the size fields and the
 * file label, including values set after the recording that must survive. Empty and Overflowed
 * tell when there is nothing to undo or when the change outgrew its limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "tests/commands/CommandsFixture.h"
#include "ui/commands/CellBlock.h"
#include "ui/commands/CellChanges.h"
#include "ui/commands/GridsChange.h"

namespace {

constexpr std::int64_t kSide = 8;  // cells read back: headers, data and beyond the size
// Keeps the limit out of play, except in the last test, which passes a small one to reach it.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// Reads a fixed square of 8 x 8 cells from each grid whatever its current size, so two snapshots
// have the same 128 entries and can be compared even when the command changed the sizes.
std::vector<std::string> Cells(const MainWindowState& window) {
  std::vector<std::string> cells;
  for (const TextGrid* grid : {&window.StringGrid1, &window.StringGrid2}) {
    for (std::int64_t r = 0; r < kSide; ++r) {
      for (std::int64_t c = 0; c < kSide; ++c) cells.push_back(grid->Cell(c, r));
    }
  }
  return cells;
}

struct CommandCase {
  const char* name;
  // Each command is handed the file path so that all share one signature; only the reading case
  // uses it.
  std::function<void(MainWindowCommands&, const std::string& file)> command;
};

const CommandCase kCommands[] = {
    {"Autofill", [](MainWindowCommands& c, const std::string&) { c.Button5Click(); }},
    {"AutoZero", [](MainWindowCommands& c, const std::string&) { c.Button6Click(); }},
    {"New", [](MainWindowCommands& c, const std::string&) { c.Button4Click(); }},
    {"ReadingAFile", [](MainWindowCommands& c, const std::string& file) { c.ReadDataFile(file); }},
    {"Paste",
     [](MainWindowCommands& c, const std::string&) {
       // Paste, Delete and AnEdit change a grid directly through ChangeCells instead of calling a
       // command method, so recording has to catch changes at the grid itself.
       ChangeCells(c.Window().StringGrid1, PastedCells(ParseCellBlock("7\t8\n9\t10"), 2, 2));
     }},
    {"Delete",
     [](MainWindowCommands& c, const std::string&) {
       TextGrid& grid = c.Window().StringGrid2;
       ChangeCells(grid, EmptiedCells(grid, {{1, 1, 1, 2}}).value());
     }},
    {"AnEdit",
     [](MainWindowCommands& c, const std::string&) {
       ChangeCells(c.Window().StringGrid1, {{2, 2, "5"}});
     }},
};

class GridsChangeTest : public MainWindowTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(GridsChangeTest, UndoAndRedoOfACommandGiveTheCellsBeforeAndAfterIt) {
  TempFolder folder;
  const std::string file = folder.File("system.txt");
  // The file has order 2 while the typed system has order 3, so reading it changes the sizes as
  // well as the cells.
  WriteBytes(file, "2  1\r\n 1.5 2 3.5\r\n 4 5 9\r\n");
  EnterSystem({{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}}, {{"6"}, {"15"}, {"24"}}, 1);
  // Lies outside the order-3 grid but inside the square that Cells reads, so a text beyond the
  // size has to come back too.
  window.StringGrid1.SetCell(5, 5, "outside");
  const std::vector<std::string> before = Cells(window);

  GridsChange change(kNoLimit);
  change.Record(window, [&] { GetParam().command(commands, file); });
  const std::vector<std::string> after = Cells(window);
  // Without a visible difference the checks of Undo and Redo would pass even if both did nothing.
  ASSERT_NE(after, before);
  ASSERT_FALSE(change.Empty());

  change.Undo(window);
  EXPECT_EQ(Cells(window), before);
  change.Redo(window);
  EXPECT_EQ(Cells(window), after);
}

INSTANTIATE_TEST_SUITE_P(Commands, GridsChangeTest, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, UndoingAReadGivesBackTheSizesAndUndoingAFillKeepsSizesTypedSince) {
  TempFolder folder;
  const std::string file = folder.File("system.txt");
  WriteBytes(file, "2  2\r\n 1 2 3 4\r\n 5 6 7 8\r\n");
  GridsChange read(kNoLimit);
  read.Record(window, [&] { commands.ReadDataFile(file); });
  read.Undo(window);
  // Order 3 and one column are the start-up sizes; the second grid then has 1 + 1 columns,
  // counting the header.
  EXPECT_EQ(window.Edit1.Text(), "3");
  EXPECT_EQ(window.Edit2.Text(), "1");
  EXPECT_EQ(problem.Order, 3);
  EXPECT_EQ(window.StringGrid2.ColCount(), 2);
  read.Redo(window);
  EXPECT_EQ(window.Edit1.Text(), "2");
  EXPECT_EQ(window.StringGrid2.Cell(2, 2), "8");

  GridsChange fill(kNoLimit);
  fill.Record(window, [&] { commands.Button5Click(); });
  // The fill itself changed no size, so its undo has none to give back and must leave this later
  // entry alone.
  window.Edit1.SetText("4");
  fill.Undo(window);
  EXPECT_EQ(window.Edit1.Text(), "4");
  // The file's first coefficient, not the "2.00" that the fill wrote over it.
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "1");
}

// Before, the undo of a read gave back the cells and sizes of a.txt under
// the name of b.txt.
TEST_F(MainWindowTest, UndoAndRedoOfAReadOrNewGiveBackTheFileLabelUnlessASaveNamedAFileSince) {
  TempFolder folder;
  const std::string a = folder.File("a.txt");
  const std::string b = folder.File("b.txt");
  WriteBytes(a, "1  1\r\n 2 4\r\n");
  WriteBytes(b, "2  1\r\n 1 0 5\r\n 0 1 6\r\n");
  // Read outside any recording, so a.txt is the starting point that the undo of the next read
  // returns to.
  commands.ReadDataFile(a);
  GridsChange read(kNoLimit);
  read.Record(window, [&] { commands.ReadDataFile(b); });
  read.Undo(window);
  EXPECT_EQ(window.StaticText1Caption, "a.txt");
  EXPECT_EQ(window.StaticText1Hint, a);
  read.Redo(window);
  EXPECT_EQ(window.StaticText1Caption, "b.txt");
  EXPECT_EQ(window.StaticText1Hint, b);

  // A second change on top of the first. They have to be undone in reverse order, so this one goes
  // back to b.txt before the first is undone further down.
  GridsChange cleared(kNoLimit);
  cleared.Record(window, [&] { commands.Button4Click(); });
  cleared.Undo(window);
  EXPECT_EQ(window.StaticText1Caption, "b.txt");
  EXPECT_EQ(window.StaticText1Hint, b);
  cleared.Redo(window);
  EXPECT_EQ(window.StaticText1Caption, MainWindowState::kNoFileCaption);
  EXPECT_EQ(window.StaticText1Hint, "");

  // A save changes no cell and is no step: its name stays.
  cleared.Undo(window);
  // The undo just above brought back the state that the read of b.txt left, so that read is again
  // the latest step and can be undone next.
  const std::string saved = folder.File("saved.txt");
  commands.SaveDataText(saved);
  // This undo would otherwise give back a.txt. The label now names the file saved since, and
  // neither the undo nor the redo may replace it.
  read.Undo(window);
  EXPECT_EQ(window.StaticText1Caption, "saved.txt");
  read.Redo(window);
  EXPECT_EQ(window.StaticText1Caption, "saved.txt");
  EXPECT_EQ(window.StaticText1Hint, saved);
}

TEST_F(MainWindowTest, ACommandThatChangesNoCellLeavesNothingToUndo) {
  // The first fill writes the texts, so the recorded one writes the same texts again and changes
  // nothing.
  commands.Button5Click();
  GridsChange again(kNoLimit);
  again.Record(window, [&] { commands.Button5Click(); });
  EXPECT_TRUE(again.Empty());

  GridsChange sizes(kNoLimit);
  // Typing a size on its own is not an undoable step, even though it adds header labels to the
  // grids.
  sizes.Record(window, [&] { window.Edit1.SetText("5"); });
  EXPECT_TRUE(sizes.Empty());
}

TEST_F(MainWindowTest, AFailedReadLeavesNothingToUndoAndTheGridsStopRecording) {
  TempFolder folder;
  GridsChange change(kNoLimit);
  // Record lets the Fault through to its caller after the command has failed.
  EXPECT_THROW(change.Record(window, [&] { commands.ReadDataFile(folder.File("missing.txt")); }),
               Fault);
  EXPECT_TRUE(change.Empty());
  // This fill runs outside Record. If the grids still reported to the change after the exception,
  // it would be taken in and Empty would turn false.
  commands.Button5Click();
  EXPECT_TRUE(change.Empty());
}

TEST_F(MainWindowTest, RedoOfACommandThatRaisedAfterSettingTheSizesKeepsThoseSizes) {
  GridsChange change(kNoLimit);
  EXPECT_THROW(change.Record(window,
                             [&] {
                               window.Edit1.SetText("2");
                               ChangeCells(window.StringGrid1, {{1, 1, "5"}});
                               // Raised after a size and a cell have changed, so the change must
                               // hold the partial work and the sizes as they stood at the moment
                               // of the fault.
                               RaiseFault(FaultKind::kOverflow);
                             }),
               Fault);
  change.Undo(window);
  EXPECT_EQ(window.Edit1.Text(), "3");
  change.Redo(window);
  EXPECT_EQ(window.Edit1.Text(), "2");
  // The command never touched the column count, so redo has to leave it at 1.
  EXPECT_EQ(window.Edit2.Text(), "1");
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "5");
}

TEST_F(MainWindowTest, AFillLargerThanTheLimitCannotBeUndone) {
  // Order 50 with one right-side column fills 2500 + 50 cells, well past the limit of 1000 given
  // below.
  window.Edit1.SetText("50");
  GridsChange change(1000);
  change.Record(window, [&] { commands.Button5Click(); });
  EXPECT_TRUE(change.Overflowed());
  // Overflowing ends only the recording: the command still runs to its last cell.
  EXPECT_EQ(window.StringGrid1.Cell(50, 50), "2.00");
}

}  // namespace
