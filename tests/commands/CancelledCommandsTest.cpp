/*
 * Cancels one long step of a window command at a time and checks that the command leaves its
 * targets untouched. Each test first sets up fields, grids, results or a file, then names the step
 * to cancel, runs the button handler through the fixture and compares the state afterwards with
 * what was there before. The scripted dialogs both trigger the cancel and record the windows
 * shown, so their event list reveals a box that should not have appeared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/commands/CommandsFixture.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Event = ScriptedDialogs::Event;

const std::string kOldText = "the user's old file\r\n";

// A cancel ends a command as a fault would, but shows nothing; whatever the
// command was about to change stays as it was.
class CancelledCommandTest : public MainWindowTest {
 protected:
  // Runs the command with the long step `step` cancelled by the user.
  void RunCancelling(const std::string& step, void (MainWindowCommands::*command)()) {
    // The script outlives a single call, so the step is set just before the run and cleared after
    // it; otherwise a later command in the same test would be cancelled too.
    dialogs.cancelledStep = step;
    EXPECT_FALSE(RunCommand(dialogs, [&] { (commands.*command)(); }));
    dialogs.cancelledStep.reset();
  }

  // Flattens the values to 10 bytes each, so 3 values give 30 bytes. Comparing bytes catches
  // changes that == would miss, such as 0 turning into -0, and padding is left out because its
  // content is unspecified.
  static std::vector<unsigned char> Bits(const axtype& values) {
    std::vector<unsigned char> bits;
    for (std::int64_t k = 0; k < values.Length(); ++k) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(&values[k]);
      bits.insert(bits.end(), bytes, bytes + 10);  // the value bytes, not the padding
    }
    return bits;
  }

  TempFolder folder;
};

TEST_F(CancelledCommandTest, CancelledSolveShowsNothingAndKeepsTheResults) {
  commands.Button5Click();
  dialogs.answers = {false};
  commands.Button1Click();
  const std::vector<unsigned char> solution = Bits(problem.Solution);
  const std::vector<unsigned char> shown = Bits(problem.Shown);
  const std::size_t eventsBefore = dialogs.Events().size();

  // Changes the input after the first solve; with the same system, a solve that ran to its end
  // could store identical bits and go unnoticed.
  window.StringGrid2.SetCell(1, 1, "5");
  RunCancelling("Решение системы...", &MainWindowCommands::Button1Click);
  EXPECT_EQ(dialogs.Events().size(), eventsBefore) << "no box, no results window";
  EXPECT_EQ(Bits(problem.Solution), solution);
  EXPECT_EQ(Bits(problem.Shown), shown);
}

TEST_F(CancelledCommandTest, CancelledConversionEndsTheSolveAndTheWrite) {
  commands.Button5Click();
  RunCancelling("Подготовка данных...", &MainWindowCommands::Button1Click);
  RunCancelling("Подготовка данных...", &MainWindowCommands::Button2Click);
  EXPECT_TRUE(dialogs.Events().empty()) << "neither a results window nor a file dialog";
}

TEST_F(CancelledCommandTest, CancelledWriteLeavesTheOldFileAndNoOther) {
  // Large enough to be written in several blocks, each followed by a look
  // for a cancel.
  const std::string path = folder.File("big.txt");
  WriteBytes(path, kOldText);
  window.Edit1.SetText("400");
  commands.Button5Click();
  dialogs.fileNames = {path};
  RunCancelling("Запись файла...", &MainWindowCommands::Button2Click);
  EXPECT_EQ(ReadBytes(path), kOldText);
  // A leftover partial file beside big.txt would make the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("")), {}), 1);
}

TEST_F(CancelledCommandTest, CancelledReadChangesNoFieldNoCellAndNoText) {
  const std::string path = folder.File("other.txt");
  WriteBytes(path, "2  1\r\n 1 2 3\r\n 4 5 6\r\n");
  window.StringGrid1.SetCell(1, 1, "7");
  window.Memo1.SetText("kept\r\n");
  dialogs.fileNames = {path};
  RunCancelling("Чтение файла...", &MainWindowCommands::Button3Click);

  EXPECT_EQ(window.Edit1.Text(), "3");
  EXPECT_EQ(window.Edit2.Text(), "1");
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "7");
  EXPECT_EQ(window.StringGrid1.Cell(2, 1), "");
  EXPECT_EQ(window.StaticText1Caption, "* * * * * * * * * * * * * ");
  ASSERT_EQ(window.Memo1.LineCount(), 1u);
  EXPECT_EQ(window.Memo1.Line(0), "kept");
  EXPECT_EQ(dialogs.Events(),
            (std::vector<Event>{{Kind::OpenDialog, "Укажи имя файла, который нужно открыть."}}));
}

}  // namespace
