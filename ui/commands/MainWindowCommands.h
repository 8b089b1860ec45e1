#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Unit2.h"
#include "text/DataText.h"
#include "text/GridCellPlace.h"
#include "text/TableFile.h"
#include "text/TextGrid.h"
#include "ui/commands/CommandToolkit.h"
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
  // StaticText1 names the file read or written last, and its tooltip gives
  // the whole path; both escaped as messages escape a path (ShownPath), so
  // that no name turns the label round or shows controls. This caption,
  // without a tooltip, before any file and after "Новая".
  static constexpr const char* kNoFileCaption = "* * * * * * * * * * * * * ";
  std::string StaticText1Caption = kNoFileCaption;
  std::string StaticText1Hint;
  DataText Memo1;  // data text buffer
  // The cell a conversion stopped at, until the window has pointed at it.
  std::optional<GridCellPlace> StoppedCell;
};

// The main window's commands, one per control event, and the intent-level
// steps they are made of, written without a window toolkit. They read and
// write MainWindowState and the problem state (n = Order, m = RhsCount) and
// ask the user only through the CommandToolkit: its message box ends a
// command that cannot go on, and its RunLong runs every long step, which the
// Qt front end makes cancellable. Faults (core/Fault.h), exhausted memory
// and Cancelled pass through every command to the top-level handler
// (RunCommand), which alone catches them; a cancelled step leaves what the
// user sees as it was before that step. The Qt window and slau-solve both
// drive these commands.
class MainWindowCommands {
 public:
  MainWindowCommands(ProblemState& problem, CommandToolkit& toolkit);
  // The fields' change handlers hold this object's address.
  MainWindowCommands(const MainWindowCommands&) = delete;
  MainWindowCommands& operator=(const MainWindowCommands&) = delete;

  MainWindowState& Window() { return window_; }
  const MainWindowState& Window() const { return window_; }

  // Start-up: n = 0 and m = 1, then Edit1Change and Edit2Change as if both
  // fields had just changed (with the initial texts: n = 3, m = 1, grids
  // 4 x 4 and 2 x 4), then FreeArrays. No message; no fault.
  void FormCreate();

  // The order field changed. When Edit1 parses (ParseInteger) as v: both
  // grids get v + 1 rows, StringGrid1 v + 1 columns, and n = v; an invalid
  // text changes no size. Either way the header cells (0, k) of both grids and
  // (k, 0) of StringGrid1 get "  k" for k = 1 .. n, and FreeArrays releases
  // the matrices. Data cells keep their texts. No message; no fault.
  void Edit1Change();
  // The column-count field changed: as Edit1Change, with Edit2, StringGrid2's
  // v + 1 columns, m = v and its labels (k, 0), k = 1 .. m.
  void Edit2Change();

  // "Решить систему ": Solve, then on Yes to "Проверить решение ? "
  // CheckSolution.
  void Button1Click();
  // The solve command's steps before its question: with n = 0 the message
  // " Данные не подготовлены. Не могу работать..."; otherwise PrepareDataText
  // (ending on its message), then the zero test (LooksLikeZeroMatrix) with
  // its message "Кажется, матрица Нулевая. ..." when the matrix is all but
  // zero, then SolveSystem on Augmented into Solution (through
  // ProblemState::Solved, which keeps the factors and a copy of A and B and
  // works out how far X can be trusted), Solution copied into Shown and the
  // results window shown with "   Результат решения ". True
  // when the results were shown; false after a message. Faults: those of
  // PrepareDataText, "Floating point overflow" from the zero test, and those
  // of SolveSystem (a singular matrix, an overflow), after which Solution and
  // Shown keep what they held; Cancelled while converting or solving.
  bool Solve();
  // "Уточнить" in the results window after a solve: iterative refinement of
  // Solution with the kept factors (SolvedSystem::Refine) as a long step,
  // then Solution copied into Shown, so that the check and the write that
  // follow use the refined X. Nothing happens when the solve kept no copy of
  // A and B. Cancelled keeps the unrefined X, unless it came once the
  // refinement had ended: Shown then gets the refined X all the same.
  void RefineSolution();
  // "Доказать" in the results window after a solve: the proof of Solution as
  // it stands, refined or not (SolvedSystem::Prove), as a long step, kept as
  // the problem's Proof for the status line and the cells' tooltips. Nothing
  // happens when the solve kept no copy of A and B. Cancelled keeps what was
  // there before.
  void ProveSolution();
  // When Solve works out how far X can be trusted (SolvedSystem::Solve's
  // Diagnosis): as it solves unless told otherwise. The window asks for
  // later, so that X shows as fast as a plain solve, and slau-solve for never
  // unless --info or --refine needs them.
  void SetDiagnosis(Diagnosis diagnosis) { diagnosis_ = diagnosis; }
  // Works out the pending diagnostics of Solution (SolvedSystem::Diagnose)
  // on the calling thread: the results window calls it from a thread of its
  // own while it shows X. Cancelled leaves them pending; nothing else raises.
  void DiagnoseSolution(Progress& progress);
  // The check: GridsToText again (Augmented back to the typed values; on its
  // message the check ends), then Shown = A * X - B (MulMatrix and
  // SubtractRightSides on Augmented and Solution) and the results window
  // shown with " Числа должны быть очень малы. ". Needs the arrays of a solve
  // for the same n and m. Faults: "Floating point overflow"; the product is
  // not cancellable, as Shown is written while it runs.
  void CheckSolution();

  // "Записать в файл": PrepareDataText, then the save dialog ("Укажи имя файла
  // для записи.", filter "Исходные данные" *.txt, folder ".", then the
  // filters "CSV, разделитель ;" and "CSV, разделитель ," *.csv and "Matrix
  // Market" *.mtx); on a path, SaveDataText there with the first filter, or
  // [A | B] of Augmented saved in the chosen format (SaveTable): CSV with
  // FormatFixed and the digits field's d, Matrix Market with FormatRoundTrip.
  // Before a save with d decimals that writes some nonzero value as zero,
  // the question "При записи с <d> знаками после запятой <K> ненулевых чисел
  // станут нулями (первое: <PlaceText of the first>). Записать?", No the
  // default. Nothing is written after a message, a cancel or a No. Faults:
  // those of PrepareDataText and SaveDataText (SaveTable's are the same).
  void Button2Click();
  // "Сохранить…" of the results window: the save dialog ("Укажи имя файла
  // для записи.", folder ".", filters "CSV, разделитель ;" and "CSV,
  // разделитель ," *.csv, "Текстовая матрица" *.dat *.txt, "Matrix Market"
  // *.mtx), then Shown as the window shows it (X, or the residual after a
  // check; n x m) saved there in the chosen format (SaveTable) with
  // FormatRoundTrip, so that reading it back gives the very same values.
  // A cancel writes nothing. Faults: `Cannot create file "<full path>".
  // <system error text>`; Cancelled leaves the old file.
  void SaveResults();

  // slau-solve's --data --output: after PrepareDataText, saves by the name's
  // extension (TableFormatOfName) what "Записать в файл" saves with the
  // matching filter: ".csv" CSV with ';', ".mtx" Matrix Market, any other
  // name the data text (SaveDataText). Faults: as Button2Click's.
  void SaveDataAs(const std::string& path);

  // The write command's save: Memo1, as PrepareDataText left it, saved at
  // `path` (DataText::SaveToFile) as a long step; then StaticText1 names the
  // file. Fault: `Cannot create file "<full path>". <system error text>` (or
  // `Cannot write file` for a write in place); Cancelled leaves the old file.
  void SaveDataText(const std::string& path);
  // The data text the write command saves: AllocArrays, then GridsToText on
  // Edit1, Edit2, Edit3 and both grids into Augmented, FileDigits and Memo1.
  // When the grids leave out a cell the conversion reads it is sure to stop,
  // so the arrays are then only checked (RequireArrayLengths), not sized:
  // what a refused conversion costs follows what the grids hold, not n and m.
  // False after GridsToText's message ("Число цифр после запятой записано
  // неверно ... " or "неверное число: " + the cell's text), which this shows;
  // Memo1 then holds the header and the rows before the failing one. Faults:
  // "Out of memory" and "Range check error" from AllocArrays, "Floating point
  // overflow" for a number beyond Extended; Cancelled.
  bool PrepareDataText();

  // "Прочесть из файла": the open dialog ("Укажи имя файла, который нужно
  // открыть.", filter "Исходные данные " *.txt, then "Таблица CSV" *.csv,
  // "Matrix Market" *.mtx and "Текстовая матрица" *.dat *.txt, folder "."),
  // then ReadDataFile on the chosen path; a cancel changes nothing.
  void Button3Click();
  // Reads the file at `path` into the window, in the format its content
  // shows (FormatOfContent). A table (CSV, text matrix, Matrix Market) of n
  // rows and c columns is the system [A | B] with n = rows and m = c - n: the
  // size fields get n and m as texts, as typing them would, and the cells of
  // rows 1 .. n the table's texts, all their digits kept. A table the reader
  // refuses, or one whose rows differ in length or that has no more columns
  // than rows (SystemShape), shows TableRefusalText and changes nothing.
  // Otherwise Memo1 holds the file's text and StaticText1 its name.
  //
  // A data file (text/DataFile.h has the format and the reading rules)
  // is loaded and split first, so a
  // fault or a cancel (`Cannot open file "<full path>". <system error text>`,
  // "Out of memory", Cancelled) changes nothing. A header that does not give
  // both sizes refuses the file and changes nothing either: an invalid order
  // shows "В файле неверно записан порядок системы. Проверьте...", an
  // invalid column count "В файле неверно записано число столбцов  правой
  // части. Проверьте ...". Otherwise Memo1 holds the file's text, StaticText1
  // its name without the folder, Edit1 gets the order text (its change
  // handler runs when the text differs) and n its value, m its value and
  // Edit2 its text, and the rows fill the grids: every data cell of rows
  // 1 .. n within n and m columns that the file does not reach is emptied.
  void ReadDataFile(const std::string& path);

  // "Вставить из файла…" in a grid's menu: the open dialog ("Укажи имя
  // файла, который нужно вставить.", filters "Таблица CSV" *.csv, "Matrix
  // Market" *.mtx and "Текстовая матрица" *.dat *.txt, folder "."), then the
  // file's table (TableFormatOfContent; no data file) pasted into that grid
  // with its first cell at `at`, as a paste of the clipboard does: the sizes
  // stay, and cells beyond them are kept for when the grid grows. A refused
  // table shows TableRefusalText and changes nothing; so does a cancel.
  // Faults: `Cannot open file "<full path>". <system error text>`, "Out of
  // memory"; Cancelled changes nothing.
  void PasteFromFile(const GridCellPlace& at);

  // "Новая": Label5 reads "Столбцы  правой части ( В )" in navy, StaticText1
  // names no file, the data
  // cells of both grids within n x n and n x m are emptied, and FreeArrays
  // releases the matrices. No message; no fault.
  void Button4Click();
  // "Автозаполнение": the test system with x(i, j) = j: coefficient cells
  // "2.00" on the diagonal and "1.00" elsewhere, right-side cell (j, i) =
  // FormatFixed((n + 1) * j, 2). The matrices are not touched. Fault: "Out of
  // memory" before any cell changes when the machine cannot hold the texts.
  void Button5Click();
  // "Автообнуление": every data cell within n x n and n x m gets "0.00"; as
  // Button5Click otherwise.
  void Button6Click();

 private:
  // ReadDataFile's end for a table: `text` is the file's, for Memo1.
  void ReadSystemTable(const std::string& path, DataText text, TableReading table);
  // [A | B] of Augmented saved in a table format as Button2Click describes;
  // then StaticText1 names the file.
  void SaveGridsTable(const std::string& path, TableFormat format);
  // SaveTable as a long step.
  void SaveMatrix(const std::string& path, TableFormat format, const MatrixView& matrix,
                  const NumberForm& form);
  // Shown = Solution, element by element.
  void SolutionIntoShown();
  enum class Arrays { kAllocate, kKeep };
  // GridsToText on the window's texts, after AllocArrays when asked; on
  // failure shows its message and returns false, and the calling command ends.
  bool ConvertGrids(Arrays arrays);
  // The texts of cells 1, 2, ... of data row i (from 1) of one grid.
  using RowTexts = std::function<std::vector<std::string>(std::int64_t i)>;
  // Sets the cells of rows 1 .. n: n coefficient and m right-side cells each.
  // Raises "Out of memory" when the machine cannot hold that many texts.
  void FillDataRows(const RowTexts& coefficients, const RowTexts& rightSides);
  // True when the data text keeps every nonzero value nonzero with the
  // digits field's d decimals, or when the user answers Yes to writing it
  // all the same (ValuesWrittenAsZero, AskYesNoDefaultNo).
  bool WriteDespiteZeroedValues();
  // StaticText1 names the file at `path`.
  void ShowFileName(const std::string& path);

  ProblemState& problem_;
  CommandToolkit& toolkit_;
  MainWindowState window_;
  Diagnosis diagnosis_ = Diagnosis::kNow;
};
