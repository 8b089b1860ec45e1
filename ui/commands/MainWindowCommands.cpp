/*
 * Carries out the main window's commands on two text grids, the problem's numeric arrays and a
 * toolkit that does the asking and showing. A change in a size field resizes and relabels the
 * grids and frees the arrays. Solving, checking and the save button first convert the grids
 * through ConvertGrids; a solve leaves X in Solution and copies it to Shown, which a check
 * overwrites with the residual. Reading goes the other way, from parsed rows through the size
 * fields into the grids. Long steps run inside RunLong, and the dialogs come before or after it.
 */
#include "ui/commands/MainWindowCommands.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

#include "core/Fault.h"
#include "core/MachineMemory.h"
#include "core/MulMatrix.h"
#include "core/ZeroTest.h"
#include "text/DataFile.h"
#include "text/EchoedText.h"
#include "text/FileBytes.h"
#include "text/GridConversion.h"
#include "text/NumberText.h"
#include "text/PosixFile.h"
#include "text/TableFile.h"
#include "ui/commands/CellChanges.h"
#include "ui/commands/CellPlaceText.h"
#include "ui/commands/ConversionRefusalText.h"
#include "ui/commands/TableRefusalText.h"

namespace {

constexpr const char* kNotPreparedMessage = " Данные не подготовлены. Не могу работать...";
constexpr const char* kZeroMatrixMessage =
    "Кажется, матрица Нулевая. Система не решается.\r\n"
    " если Вам действительно нужны очень малые числа, свяжитесь с нами \r\n"
    " или вынесите малый множитель за знак матрицы";
constexpr const char* kBadOrderMessage = "В файле неверно записан порядок системы. Проверьте...";
constexpr const char* kBadRhsCountMessage =
    "В файле неверно записано число столбцов  правой части. Проверьте ...";

constexpr const char* kSolutionCaption = "   Результат решения ";
constexpr const char* kResidualCaption = " Числа должны быть очень малы. ";
constexpr const char* kCheckQuestion = "Проверить решение ? ";

constexpr const char* kNewLabel5Caption = "Столбцы  правой части ( В )";
constexpr std::uint32_t kNavy = 0x000080;

// What the progress of each long step says.
constexpr const char* kConvertingStep = "Подготовка данных...";
constexpr const char* kSolvingStep = "Решение системы...";
constexpr const char* kCheckingStep = "Проверка решения...";
constexpr const char* kRefiningStep = "Уточнение решения...";
constexpr const char* kProvingStep = "Доказательство точности...";
constexpr const char* kWritingStep = "Запись файла...";
constexpr const char* kReadingStep = "Чтение файла...";

const FileFilter kCsvSemicolonFilter{"CSV, разделитель ;", "*.csv"};
const FileFilter kCsvCommaFilter{"CSV, разделитель ,", "*.csv"};
const FileFilter kTextMatrixFilter{"Текстовая матрица", "*.dat *.txt"};
const FileFilter kMatrixMarketFilter{"Matrix Market", "*.mtx"};
constexpr const char* kSaveTitle = "Укажи имя файла для записи.";
// The data file first; the table formats after it, in the order of kTableSaves.
const FileDialogOptions kSaveDialog{kSaveTitle,
                                    "Исходные данные",
                                    "*.txt",
                                    ".",
                                    {kCsvSemicolonFilter, kCsvCommaFilter, kMatrixMarketFilter}};
// Entry k - 1 belongs to filter k of kSaveDialog, because filter 0 is the data file: filter 3
// finds kMatrixMarket at index 2. A filter added to one list needs its entry in the other.
constexpr TableFormat kTableSaves[] = {TableFormat::kCsvSemicolon, TableFormat::kCsvComma,
                                       TableFormat::kMatrixMarket};
const FileDialogOptions kResultsSaveDialog{
    kSaveTitle,
    kCsvSemicolonFilter.name,
    kCsvSemicolonFilter.pattern,
    ".",
    {kCsvCommaFilter, kTextMatrixFilter, kMatrixMarketFilter}};
// Indexed by the chosen filter itself, without the shift of kTableSaves, because the first filter
// of this dialog is a table format too: 0 is kCsvSemicolon, 2 is kTextMatrix.
constexpr TableFormat kResultsSaves[] = {TableFormat::kCsvSemicolon, TableFormat::kCsvComma,
                                         TableFormat::kTextMatrix, TableFormat::kMatrixMarket};
const FileFilter kCsvTableFilter{"Таблица CSV", "*.csv"};
// AskOpenFileName returns a path and no filter, so the choice of filter never reaches the reader;
// the format is decided from the file's content.
const FileDialogOptions kOpenDialog{"Укажи имя файла, который нужно открыть.",
                                    "Исходные данные ",
                                    "*.txt",
                                    ".",
                                    {kCsvTableFilter, kMatrixMarketFilter, kTextMatrixFilter}};
const FileDialogOptions kPasteDialog{"Укажи имя файла, который нужно вставить.",
                                     kCsvTableFilter.name,
                                     kCsvTableFilter.pattern,
                                     ".",
                                     {kMatrixMarketFilter, kTextMatrixFilter}};

// A size text's value plus one, the grid's count, without 32-bit wrap.
std::int64_t WithHeader(std::int32_t size) { return std::int64_t{size} + 1; }

}  // namespace

MainWindowCommands::MainWindowCommands(ProblemState& problem, CommandToolkit& toolkit)
    : problem_(problem), toolkit_(toolkit) {
  // The handlers capture `this`, so they are good only while this object lives at the same
  // address.
  window_.Edit1.SetChangeHandler([this] { Edit1Change(); });
  window_.Edit2.SetChangeHandler([this] { Edit2Change(); });
}

void MainWindowCommands::FormCreate() {
  // Set before the handlers run, because a field text that is no valid integer leaves these values
  // as they are, and the header labels are then made from them.
  problem_.Order = 0;
  problem_.RhsCount = 1;
  Edit1Change();
  Edit2Change();
  FreeArrays(problem_);
}

void MainWindowCommands::Edit1Change() {
  const ParsedInteger order = ParseInteger(window_.Edit1.Text());
  // An invalid text, such as a field emptied while typing, keeps the grids' sizes and the last
  // valid Order; the labels are still renewed and the arrays still freed. Text "5" gives 6 rows
  // and 6 columns, row 0 and column 0 being the headers.
  if (order.Valid()) {
    window_.StringGrid1.SetRowCount(WithHeader(order.value));
    window_.StringGrid1.SetColCount(WithHeader(order.value));
    window_.StringGrid2.SetRowCount(WithHeader(order.value));
    problem_.Order = order.value;
  }
  window_.StringGrid1.LabelRowHeaders(problem_.Order);
  window_.StringGrid2.LabelRowHeaders(problem_.Order);
  window_.StringGrid1.LabelColumnHeaders(problem_.Order);
  FreeArrays(problem_);
}

void MainWindowCommands::Edit2Change() {
  const ParsedInteger count = ParseInteger(window_.Edit2.Text());
  // Only the right-side grid depends on this count, and only in its columns; its rows follow the
  // order in Edit1Change.
  if (count.Valid()) {
    window_.StringGrid2.SetColCount(WithHeader(count.value));
    problem_.RhsCount = count.value;
  }
  window_.StringGrid2.LabelColumnHeaders(problem_.RhsCount);
  FreeArrays(problem_);
}

// Fills the problem and Memo1 from the texts in the window. True only for a complete conversion; a
// refusal has already been shown to the user, so callers just return. With kKeep the arrays of the
// last allocation are used again, which CheckSolution needs to keep Solution.
bool MainWindowCommands::ConvertGrids(Arrays arrays) {
  const ConversionSource source{window_.Edit1.Text(), window_.Edit2.Text(), window_.Edit3.Text(),
                                window_.StringGrid1, window_.StringGrid2};
  ConversionResult result;
  try {
    toolkit_.RunLong(kConvertingStep, [&](Progress& progress) {
      if (arrays == Arrays::kAllocate) {
        // Sizes no array can have are refused first, as ever; the arrays are
        // then sized only for a conversion that can fill them, so that a
        // short file under a huge order costs what the file holds.
        RequireArrayLengths(problem_);
        if (GridsStoreEveryCell(source, problem_.Order, problem_.RhsCount)) AllocArrays(problem_);
      }
      result = GridsToText(source, problem_, window_.Memo1, progress);
    });
  } catch (const CellFault& fault) {
    // Not handled here: the window points at the cell, the top-level
    // handler tells the fault.
    window_.StoppedCell = fault.Place();
    throw;
  }
  if (result.Ok()) return true;
  // Set before the message box opens, with the place the refusal itself names.
  window_.StoppedCell = result.stoppedAt;
  toolkit_.ShowMessage(ConversionRefusalText(result));
  return false;
}

void MainWindowCommands::Button1Click() {
  // The question comes only after a solve that showed its results; a refused or failed one ends
  // the command here.
  if (Solve() && toolkit_.AskYesNo(kCheckQuestion)) CheckSolution();
}

bool MainWindowCommands::Solve() {
  const std::int32_t n = problem_.Order;
  const std::int32_t m = problem_.RhsCount;
  // Only an order of exactly 0 is answered here. Other sizes go on to the conversion, which
  // refuses those no array can have.
  if (n == 0) {
    toolkit_.ShowMessage(kNotPreparedMessage);
    return false;
  }
  if (!PrepareDataText()) return false;
  bool zeroMatrix = false;
  // What was proven was proven of the X before, which this solve replaces.
  problem_.Proof.reset();
  toolkit_.RunLong(kSolvingStep, [&](Progress& progress) {
    // Tested before the solver runs, so that a matrix taken for zero never reaches it. The answer
    // leaves the step through zeroMatrix, since the message box may not be opened inside RunLong.
    zeroMatrix = LooksLikeZeroMatrix(problem_.Augmented, n, m);
    if (!zeroMatrix)
      problem_.Solved.Solve(problem_.Augmented, problem_.Solution, n, m, progress, diagnosis_);
  });
  if (zeroMatrix) {
    // The solver was skipped, so whatever it kept would belong to an earlier solve and not to the
    // data now converted.
    problem_.Solved.Forget();
    toolkit_.ShowMessage(kZeroMatrixMessage);
    return false;
  }
  // Reached only when the step raised nothing: after a cancel or a fault, Shown keeps its previous
  // values and no results window opens.
  SolutionIntoShown();
  toolkit_.ShowResults(kSolutionCaption);
  return true;
}

// Improves Solution in place and then copies it to Shown. Does nothing when the solver holds
// nothing it can refine.
void MainWindowCommands::RefineSolution() {
  if (!problem_.Solved.CanRefine()) return;
  bool refined = false;
  try {
    toolkit_.RunLong(kRefiningStep, [&](Progress& progress) {
      problem_.Solved.Refine(problem_.Solution, progress);
      // Set as the last act of the step, so that the handler below can tell a cancel during the
      // refinement from one that arrived after it.
      refined = true;
    });
  } catch (const Cancelled&) {
    // A cancel that came once the refinement had ended finds Solution and
    // its figures refined: the window must show that X beside them.
    if (refined) SolutionIntoShown();
    throw;
  }
  SolutionIntoShown();
}

void MainWindowCommands::ProveSolution() {
  if (!problem_.Solved.CanRefine()) return;
  // Filled apart from the problem and moved in only after RunLong returns, so a cancelled or
  // failed proof leaves the earlier Proof in place.
  VerifiedEnclosure proof;
  toolkit_.RunLong(kProvingStep, [&](Progress& progress) {
    proof = problem_.Solved.Prove(problem_.Solution, progress);
  });
  problem_.Proof = std::move(proof);
}

// Runs directly on the caller's thread with the caller's progress, not through RunLong; the caller
// decides where this work happens.
void MainWindowCommands::DiagnoseSolution(Progress& progress) {
  problem_.Solved.Diagnose(problem_.Solution, progress);
}

// Every new X must pass through here: it replaces a residual that Shown may hold, and drops the
// proof, which spoke of the X before. The count is multiplied in 64 bits, so that order times
// columns cannot wrap.
void MainWindowCommands::SolutionIntoShown() {
  std::copy_n(problem_.Solution.Data(), std::int64_t{problem_.Order} * problem_.RhsCount,
              problem_.Shown.Data());
  problem_.ShownResidual = false;
  problem_.Proof.reset();
}

// Computes the residual A * X - B into Shown and leaves Solution as it is. With A = 2, X = 3 and B
// = 6 the product 6 less 6 shows 0.
void MainWindowCommands::CheckSolution() {
  const std::int32_t n = problem_.Order;
  const std::int32_t m = problem_.RhsCount;
  // Augmented is filled from the grids again, so the product is taken with the numbers in the
  // window, whatever the solve left there. A refused conversion leaves Shown and its flag as they
  // were.
  if (!ConvertGrids(Arrays::kKeep)) return;
  // Not cancellable: Shown is written as the product goes.
  toolkit_.RunLong(kCheckingStep, [&](Progress&) {
    MulMatrix(problem_.Augmented, problem_.Solution, problem_.Shown, n, n, m);
    SubtractRightSides(problem_.Augmented, problem_.Shown, n, m);
  });
  // Tells that Shown now holds the residual; SolutionIntoShown clears it when X comes back.
  problem_.ShownResidual = true;
  toolkit_.ShowResults(kResidualCaption);
}

bool MainWindowCommands::PrepareDataText() { return ConvertGrids(Arrays::kAllocate); }

void MainWindowCommands::Button2Click() {
  // Converted before the dialog opens, so that the user is not asked for a file name when the
  // grids hold something that cannot be written.
  if (!PrepareDataText()) return;
  const std::optional<FileChoice> choice = toolkit_.AskSaveFile(kSaveDialog);
  if (!choice) return;
  // Matrix Market is written by FormatRoundTrip, which loses no digits, so the question about
  // zeroed values is skipped for it. The test for 0 must come first: filter 0 has no entry in
  // kTableSaves, and 0 - 1 would wrap.
  const bool everyDigit =
      choice->filter != 0 && kTableSaves[choice->filter - 1] == TableFormat::kMatrixMarket;
  if (!everyDigit && !WriteDespiteZeroedValues()) return;
  if (choice->filter == 0) {
    SaveDataText(choice->path);
    return;
  }
  SaveGridsTable(choice->path, kTableSaves[choice->filter - 1]);
}

// Chooses the format by the file's name. It neither converts the grids nor asks about zeroed
// values: Memo1 or Augmented is written as it stands, so PrepareDataText must have succeeded
// before.
void MainWindowCommands::SaveDataAs(const std::string& path) {
  if (const std::optional<TableFormat> format = TableFormatOfName(path)) {
    SaveGridsTable(path, *format);
  } else {
    SaveDataText(path);
  }
}

void MainWindowCommands::SaveGridsTable(const std::string& path, TableFormat format) {
  // CSV with the digits field's form, as the data file has it; Matrix Market
  // with every digit.
  const std::int32_t digits = problem_.FileDigits;
  const NumberForm form = format == TableFormat::kMatrixMarket
                              ? NumberForm(FormatRoundTrip)
                              : NumberForm([digits](Extended v) { return FormatFixed(v, digits); });
  const std::int64_t n = problem_.Order;
  // A and B lie side by side in Augmented, so one view covers both: order 3 with 2 right-side
  // columns is written as 3 rows of 5 values.
  SaveMatrix(path, format, {problem_.Augmented.Data(), n, n + problem_.RhsCount}, form);
  // Comes after the write, so a save that raises leaves the label naming the previous file.
  ShowFileName(path);
}

void MainWindowCommands::SaveResults() {
  const std::optional<FileChoice> choice = toolkit_.AskSaveFile(kResultsSaveDialog);
  if (!choice) return;
  // Writes what Shown holds at the moment, which after a check is the residual and not X. The file
  // label is left alone, since it names the file of the data.
  SaveMatrix(choice->path, kResultsSaves[choice->filter],
             {problem_.Shown.Data(), problem_.Order, problem_.RhsCount}, FormatRoundTrip);
}

// True when the save may go on. With 2 digits a value of 0.004 would be written as 0.00 and is
// counted; without such values nothing is asked, and `first` is read only when the count is not 0.
bool MainWindowCommands::WriteDespiteZeroedValues() {
  const std::int32_t digits = problem_.FileDigits;
  const ZeroedValues zeroed = ValuesWrittenAsZero(problem_, digits);
  if (zeroed.count == 0) return true;
  return toolkit_.AskYesNoDefaultNo(
      "При записи с " + std::to_string(digits) + " знаками после запятой " +
      std::to_string(zeroed.count) +
      " ненулевых чисел станут нулями (первое: " + PlaceText(*zeroed.first) + "). Записать?");
}

void MainWindowCommands::SaveMatrix(const std::string& path, TableFormat format,
                                    const MatrixView& matrix, const NumberForm& form) {
  toolkit_.RunLong(kWritingStep,
                   [&](Progress& progress) { SaveTable(path, format, matrix, form, progress); });
}

// Writes the text in Memo1, which the last conversion or read put there, and not the grids
// themselves.
void MainWindowCommands::SaveDataText(const std::string& path) {
  toolkit_.RunLong(kWritingStep,
                   [&](Progress& progress) { window_.Memo1.SaveToFile(path, progress); });
  ShowFileName(path);
}

void MainWindowCommands::Button3Click() {
  const std::optional<std::string> path = toolkit_.AskOpenFileName(kOpenDialog);
  if (path) ReadDataFile(*path);
}

void MainWindowCommands::ReadDataFile(const std::string& path) {
  // Everything is read and split before the window changes, so that a
  // failed, cancelled or refused read leaves it as it was.
  DataText text;
  FileFormat format = FileFormat::kDataFile;
  DataFile file;
  TableReading table;
  toolkit_.RunLong(kReadingStep, [&](Progress& progress) {
    std::string bytes = ReadFileBytes(path, progress);
    // A data file takes the bytes over, while for a table they are needed twice: to split into
    // cells and to become the text for Memo1.
    format = FormatOfContent(bytes);
    if (format == FileFormat::kDataFile) {
      file = DataFile::FromBytes(std::move(bytes), progress);
    } else {
      table = ReadTable(bytes, format, progress);
      text.SetText(bytes, progress);
    }
  });
  if (format != FileFormat::kDataFile) {
    ReadSystemTable(path, std::move(text), std::move(table));
    return;
  }
  if (!file.Order().Valid()) {
    toolkit_.ShowMessage(kBadOrderMessage);
    return;
  }
  if (!file.RhsCount().Valid()) {
    toolkit_.ShowMessage(kBadRhsCountMessage);
    return;
  }
  // From here on the window changes. Setting each size field runs its change handler, which
  // resizes the grids and frees the arrays; the rows are moved in last, when the grids already
  // have the new sizes.
  window_.Memo1 = file.TakeText();
  ShowFileName(path);
  window_.Edit1.SetText(file.OrderText());
  problem_.Order = file.Order().value;
  problem_.RhsCount = file.RhsCount().value;
  window_.Edit2.SetText(file.RhsCountText());
  file.MoveRowsInto(window_.StringGrid1, window_.StringGrid2);
}

void MainWindowCommands::ReadSystemTable(const std::string& path, DataText text,
                                         TableReading table) {
  // The shape is examined only when the table itself could be read, so a reading refusal is the
  // one reported. Passing it is what allows rows.front() below.
  const TableRefusal refusal = table.Refused() ? table.refusal : SystemShape(table.rows);
  if (refusal.kind != TableRefusal::Kind::kNone) {
    toolkit_.ShowMessage(TableRefusalText(refusal));
    return;
  }
  const auto n = static_cast<std::int32_t>(table.rows.size());
  // The columns beyond the square part are the right sides: 3 rows of 5 cells give order 3 and 2
  // right-side columns.
  const auto m = static_cast<std::int32_t>(table.rows.front().size() - table.rows.size());
  window_.Memo1 = std::move(text);
  ShowFileName(path);
  window_.Edit1.SetText(std::to_string(n));
  problem_.Order = n;
  problem_.RhsCount = m;
  window_.Edit2.SetText(std::to_string(m));
  for (std::int32_t i = 1; i <= n; ++i) {
    std::vector<std::string>& cells = table.rows[static_cast<std::size_t>(i - 1)];
    // The right sides are moved out before the resize cuts the row to its first n cells; the other
    // way round they would be lost. Table row i - 1 goes to grid row i, as row 0 holds the
    // headers.
    std::vector<std::string> rightSides(std::make_move_iterator(cells.begin() + n),
                                        std::make_move_iterator(cells.end()));
    cells.resize(static_cast<std::size_t>(n));
    window_.StringGrid1.SetRowCells(i, std::move(cells));
    window_.StringGrid2.SetRowCells(i, std::move(rightSides));
  }
}

void MainWindowCommands::PasteFromFile(const GridCellPlace& at) {
  const std::optional<std::string> path = toolkit_.AskOpenFileName(kPasteDialog);
  if (!path) return;
  TableReading table;
  toolkit_.RunLong(kReadingStep, [&](Progress& progress) {
    const std::string bytes = ReadFileBytes(*path, progress);
    // Always read as a table, whatever the content, unlike ReadDataFile, which also knows the data
    // file. Nothing is pasted until the whole file is split, so a refusal or a cancel changes no
    // cell.
    table = ReadTable(bytes, TableFormatOfContent(bytes), progress);
  });
  if (table.Refused()) {
    toolkit_.ShowMessage(TableRefusalText(table.refusal));
    return;
  }
  TextGrid& grid =
      at.grid == GridCellPlace::Grid::kCoefficients ? window_.StringGrid1 : window_.StringGrid2;
  // The table's first cell lands on `at`, and the size fields stay as they are.
  ChangeCells(grid, PastedCells(table.rows, at.column, at.row));
}

void MainWindowCommands::ShowFileName(const std::string& path) {
  window_.StaticText1Caption = EscapedText(std::filesystem::path(path).filename().string());
  window_.StaticText1Hint = ShownPath(path);
}

// Fills both grids row by row from two functions, which get the row number counted from 1 and
// return that row's texts.
void MainWindowCommands::FillDataRows(const RowTexts& coefficients, const RowTexts& rightSides) {
  const std::int64_t n = problem_.Order;
  const std::int64_t m = problem_.RhsCount;
  if (n < 1) return;  // no row to fill
  // Order 1000 with 1 right-side column needs 1000 * 1001 = 1001000 strings. 32-bit sizes cannot
  // overflow this 64-bit product, and a negative column count is taken as 0.
  const std::uint64_t cells =
      static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n + std::max<std::int64_t>(m, 0));
  // Checked before the first row is set, so a size too large for the machine raises with the grids
  // untouched.
  if (!MachineCanHold(cells, sizeof(std::string))) RaiseOutOfMemory(cells, sizeof(std::string));
  for (std::int64_t i = 1; i <= n; ++i) {
    window_.StringGrid1.SetRowCells(i, coefficients(i));
    window_.StringGrid2.SetRowCells(i, rightSides(i));
  }
}

void MainWindowCommands::Button4Click() {
  window_.Label5Caption = kNewLabel5Caption;
  window_.Label5Colour = kNavy;
  window_.StaticText1Caption = MainWindowState::kNoFileCaption;
  window_.StaticText1Hint.clear();
  const std::int64_t n = problem_.Order;
  // The columns come first, then the rows, both from 1, so the headers stay. The size fields are
  // not set either, so the emptied grids keep their order and column count.
  window_.StringGrid1.EmptyCells(1, n, 1, n);
  window_.StringGrid2.EmptyCells(1, problem_.RhsCount, 1, n);
  // Needed here because no size field changes, and so no change handler frees the arrays of the
  // old data.
  FreeArrays(problem_);
}

void MainWindowCommands::Button5Click() {
  // Raised to 0 first, because a negative size turned into size_t would become a huge count.
  const auto n = static_cast<std::size_t>(std::max(problem_.Order, 0));
  const auto m = static_cast<std::size_t>(std::max(problem_.RhsCount, 0));
  // Every row of A sums to n + 1, so column j of B = (n + 1) * j makes x(i, j) = j.
  const Extended rowSum = static_cast<Extended>(n) + 1;
  std::vector<std::string> rightSides;
  for (std::size_t j = 1; j <= m; ++j) {
    rightSides.push_back(FormatFixed(rowSum * static_cast<Extended>(j), 2));
  }
  // A has 2.00 on the diagonal and 1.00 elsewhere. For order 3 each row sums to 4, so B's first
  // two columns are 4.00 and 8.00 in every row, and the solution's columns are 1 and 2.
  FillDataRows(
      [n](std::int64_t i) {
        std::vector<std::string> row(n, "1.00");
        row[static_cast<std::size_t>(i - 1)] = "2.00";
        return row;
      },
      [&rightSides](std::int64_t) { return rightSides; });
}

// Stores the text "0.00" in every data cell, where Button4Click leaves the cells empty; the sizes
// and the file label stay as they are.
void MainWindowCommands::Button6Click() {
  const auto n = static_cast<std::size_t>(std::max(problem_.Order, 0));
  const auto m = static_cast<std::size_t>(std::max(problem_.RhsCount, 0));
  FillDataRows([n](std::int64_t) { return std::vector<std::string>(n, "0.00"); },
               [m](std::int64_t) { return std::vector<std::string>(m, "0.00"); });
}
