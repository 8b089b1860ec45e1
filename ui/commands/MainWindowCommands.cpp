#include "MainWindowCommands.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "DataFileFields.h"
#include "GridConversion.h"
#include "MulMatrix.h"
#include "NumberText.h"
#include "SolveSystem.h"
#include "ZeroTest.h"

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

const FileDialogOptions kSaveDialog{"Укажи имя файла для записи.", "Исходные данные", "*.txt", "."};
const FileDialogOptions kOpenDialog{"Укажи имя файла, который нужно открыть.", "Исходные данные ",
                                    "*.txt", "."};

// A size text's value plus one, the grid's count, without 32-bit wrap.
std::int64_t WithHeader(std::int32_t size) { return std::int64_t{size} + 1; }

}  // namespace

MainWindowCommands::MainWindowCommands(ProblemState& problem, Dialogs& dialogs)
    : problem_(problem), dialogs_(dialogs), results_(problem) {
  window_.Edit1.SetChangeHandler([this] { Edit1Change(); });
  window_.Edit2.SetChangeHandler([this] { Edit2Change(); });
}

void MainWindowCommands::FormCreate() {
  problem_.Order = 0;
  problem_.RhsCount = 1;
  Edit1Change();
  Edit2Change();
  FreeArrays(problem_);
}

void MainWindowCommands::Edit1Change() {
  const ParsedInteger order = ParseInteger(window_.Edit1.Text());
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
  if (count.Valid()) {
    window_.StringGrid2.SetColCount(WithHeader(count.value));
    problem_.RhsCount = count.value;
  }
  window_.StringGrid2.LabelColumnHeaders(problem_.RhsCount);
  FreeArrays(problem_);
}

bool MainWindowCommands::ConvertGrids() {
  const ConversionSource source{window_.Edit1.Text(), window_.Edit2.Text(), window_.Edit3.Text(),
                                window_.StringGrid1, window_.StringGrid2};
  const ConversionResult result = GridsToText(source, problem_, window_.Memo1);
  if (!result.ok) dialogs_.ShowMessage(result.message);
  return result.ok;
}

void MainWindowCommands::Button1Click() {
  const std::int32_t n = problem_.Order;
  const std::int32_t m = problem_.RhsCount;
  if (n == 0) {
    dialogs_.ShowMessage(kNotPreparedMessage);
    return;
  }
  AllocArrays(problem_);
  if (!ConvertGrids()) return;
  if (LooksLikeZeroMatrix(problem_.Augmented, n, m)) {
    dialogs_.ShowMessage(kZeroMatrixMessage);
    return;
  }
  SolveSystem(problem_.Augmented, problem_.Solution, n, m);
  std::copy_n(problem_.Solution.Data(), std::int64_t{n} * m, problem_.Shown.Data());
  dialogs_.ShowResults(kSolutionCaption);
  if (dialogs_.AskYesNo(kCheckQuestion)) CheckSolution();
}

void MainWindowCommands::CheckSolution() {
  const std::int32_t n = problem_.Order;
  const std::int32_t m = problem_.RhsCount;
  if (!ConvertGrids()) return;
  MulMatrix(problem_.Augmented, problem_.Solution, problem_.Shown, n, n, m);
  SubtractRightSides(problem_.Augmented, problem_.Shown, n, m);
  dialogs_.ShowResults(kResidualCaption);
}

void MainWindowCommands::Button2Click() {
  AllocArrays(problem_);
  if (!ConvertGrids()) return;
  const std::optional<std::string> path = dialogs_.AskSaveFileName(kSaveDialog);
  if (path) window_.Memo1.SaveToFile(*path);
}

void MainWindowCommands::Button3Click() {
  const std::optional<std::string> path = dialogs_.AskOpenFileName(kOpenDialog);
  if (path) ReadDataFile(*path);
}

void MainWindowCommands::ReadDataFile(const std::string& path) {
  DataText& buffer = window_.Memo1;
  buffer.LoadFromFile(path);
  window_.StaticText1Caption = std::filesystem::path(path).filename().string();

  // An empty file has no header line; it reads as an empty one.
  const HeaderFields header = SplitHeader(buffer.LineCount() > 0 ? buffer.Line(0) : "");
  const ParsedInteger order = ParseInteger(header.orderText);
  if (!order.Valid()) {
    dialogs_.ShowMessage(kBadOrderMessage);
    return;
  }
  window_.Edit1.SetText(header.orderText);
  problem_.Order = order.value;

  const ParsedInteger count = ParseInteger(header.rhsCountText);
  if (!count.Valid()) {
    dialogs_.ShowMessage(kBadRhsCountMessage);
    return;
  }
  problem_.RhsCount = count.value;
  window_.Edit2.SetText(header.rhsCountText);

  for (std::size_t row = 1; row < buffer.LineCount(); ++row) {
    FillRowFromLine(static_cast<std::int64_t>(row), buffer.Line(row));
  }
}

void MainWindowCommands::FillRowFromLine(std::int64_t row, const std::string& line) {
  const std::int64_t n = std::max<std::int64_t>(problem_.Order, 0);
  const std::int64_t m = std::max<std::int64_t>(problem_.RhsCount, 0);
  // Without right-side columns a written row ends with its last coefficient,
  // so that cell takes the rest of the line, as the last right-side cell
  // otherwise does; the file then reads back as written.
  std::vector<std::string> fields =
      m == 0 && n > 0 ? SplitRow(line, n - 1, 1) : SplitRow(line, n, m);
  window_.StringGrid1.ReserveRow(row, n);
  window_.StringGrid2.ReserveRow(row, m);
  for (std::int64_t j = 1; j <= n; ++j) {
    window_.StringGrid1.SetCell(j, row, std::move(fields[j - 1]));
  }
  for (std::int64_t j = 1; j <= m; ++j) {
    window_.StringGrid2.SetCell(j, row, std::move(fields[n + j - 1]));
  }
}

void MainWindowCommands::SetAllDataCells(const std::string& text) {
  const std::int64_t n = problem_.Order;
  const std::int64_t m = problem_.RhsCount;
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= n; ++j) window_.StringGrid1.SetCell(j, i, text);
    for (std::int64_t j = 1; j <= m; ++j) window_.StringGrid2.SetCell(j, i, text);
  }
}

void MainWindowCommands::Button4Click() {
  window_.Label5Caption = kNewLabel5Caption;
  window_.Label5Colour = kNavy;
  SetAllDataCells("");
  FreeArrays(problem_);
}

void MainWindowCommands::Button5Click() {
  const std::int64_t n = problem_.Order;
  const std::int64_t m = problem_.RhsCount;
  if (n < 1) return;  // no row to fill
  // Every row of A sums to n + 1, so column j of B = (n + 1) * j makes x(i, j) = j.
  const Extended rowSum = static_cast<Extended>(n) + 1;
  std::vector<std::string> rightSides;
  for (std::int64_t j = 1; j <= m; ++j) {
    rightSides.push_back(FormatFixed(rowSum * static_cast<Extended>(j), 2));
  }
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= n; ++j) {
      window_.StringGrid1.SetCell(j, i, i == j ? "2.00" : "1.00");
    }
    for (std::int64_t j = 1; j <= m; ++j) window_.StringGrid2.SetCell(j, i, rightSides[j - 1]);
  }
}

void MainWindowCommands::Button6Click() { SetAllDataCells("0.00"); }
