#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Unit2.h"
#include "text/DataText.h"
#include "text/TextGrid.h"
#include "ui/commands/CommandToolkit.h"
#include "ui/commands/ResultsTable.h"
#include "ui/commands/TextField.h"

// The main window's texts as its commands read and write them. The Qt window
// shows these and feeds the user's typing back into them.
struct MainWindowState {
  TextField Edit1{"3"};        // order field
  TextField Edit2{"1"};        // column-count field
  TextField Edit3{"8"};        // digits field
  TextGrid StringGrid1{6, 6};  // coefficients
  TextGrid StringGrid2{2, 6};  // right sides
  std::string Label5Caption = "Столбцы  правой части ( В ).";
  std::uint32_t Label5Colour = 0x000080;  // navy, as 0xRRGGBB
  std::string StaticText1Caption = "* * * * * * * * * * * * * ";
  DataText Memo1;  // data text buffer
};

// The main window's handlers, one per control event, written without a
// window toolkit: they work on MainWindowState and the problem state and ask
// the user through CommandToolkit. Faults pass through them to RunCommand.
class MainWindowCommands {
 public:
  MainWindowCommands(ProblemState& problem, CommandToolkit& dialogs);
  // The fields' change handlers hold this object's address.
  MainWindowCommands(const MainWindowCommands&) = delete;
  MainWindowCommands& operator=(const MainWindowCommands&) = delete;

  MainWindowState& Window() { return window_; }
  const MainWindowState& Window() const { return window_; }
  const ResultsTable& Results() const { return results_; }

  void FormCreate();
  void Edit1Change();
  void Edit2Change();
  void Button1Click();  // solve
  void CheckSolution();
  void Button2Click();  // write to file
  void Button3Click();  // read from file
  void Button4Click();  // new
  void Button5Click();  // autofill
  void Button6Click();  // auto-zero

  // Reads a data file into the window as Button3Click does after its dialog.
  void ReadDataFile(const std::string& path);

 private:
  enum class Arrays { kAllocate, kKeep };
  // GridsToText on the window's texts, after AllocArrays when asked; on
  // failure shows its message and returns false, and the calling command ends.
  bool ConvertGrids(Arrays arrays);
  // The texts of cells 1, 2, ... of data row i (from 1) of one grid.
  using RowTexts = std::function<std::vector<std::string>(std::int64_t i)>;
  // Sets the cells of rows 1 .. n: n coefficient and m right-side cells each.
  // Raises "Out of memory" when the machine cannot hold that many texts.
  void FillDataRows(const RowTexts& coefficients, const RowTexts& rightSides);

  ProblemState& problem_;
  CommandToolkit& dialogs_;
  MainWindowState window_;
  ResultsTable results_;
};
