#include "text/DataFile.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Fault.h"
#include "core/MachineMemory.h"
#include "core/ParallelRows.h"

namespace {

constexpr std::string_view kHeaderGap = "  ";
constexpr char kSpace = ' ';
constexpr unsigned char kLastBlank = 32;

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= kLastBlank; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  return text.substr(static_cast<std::size_t>(first - text.begin()));
}

// Cuts the next field off `rest`: the text before the first space, after
// which the space and the blanks that follow it are dropped. Without a space
// `rest` stays as it is and there is no field.
std::optional<std::string_view> CutField(std::string_view& rest) {
  const std::size_t space = rest.find(kSpace);
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view field = rest.substr(0, space);
  rest = WithoutLeadingBlanks(rest.substr(space + 1));
  return field;
}

// The header's order and column-count texts: before its first space after
// leading blanks ("" when there is none), and all after it without leading blanks.
std::pair<std::string_view, std::string_view> HeaderTexts(std::string_view header) {
  std::string_view rest = WithoutLeadingBlanks(header);
  const std::string_view order = CutField(rest).value_or("");
  return {order, rest};
}

}  // namespace

std::string DataFileHeader(std::string_view orderText, std::string_view rhsCountText) {
  std::string header(orderText);
  header += kHeaderGap;
  header += rhsCountText;
  return header;
}

void AppendDataNumber(std::string& line, Extended value, std::int32_t digits) {
  line += kSpace;
  line += FormatFixed(value, digits);
}

std::string RowLineRoom(std::int64_t count, std::int32_t digits) {
  // A space, sign, a few integer digits, the point and the decimals each.
  constexpr std::int64_t kBesideDecimals = 6;
  const std::int64_t decimals = std::clamp(digits, 0, kMostFixedDecimals);
  std::string line;
  line.reserve(static_cast<std::size_t>(count * (kBesideDecimals + decimals)));
  return line;
}

void FitRowLine(std::string& line) {
  // The room is for the widest numbers; most rows need much less.
  if (line.capacity() - line.size() > line.size() / 8) line.shrink_to_fit();
}

DataFile::DataFile() : DataFile(DataText()) {}

DataFile::DataFile(DataText text, Progress& progress) : text_(std::move(text)) {
  // An empty text has no header line; it reads as an empty one.
  const std::string_view header = text_.LineCount() > 0 ? text_.Line(0) : std::string_view();
  const auto [order, rhsCount] = HeaderTexts(header);
  orderText_ = order;
  rhsCountText_ = rhsCount;
  order_ = ParseInteger(orderText_);
  rhsCount_ = ParseInteger(rhsCountText_);
  if (order_.Valid() && rhsCount_.Valid()) SplitRows(progress);
}

bool DataFile::IsHeader(std::string_view line) {
  const auto [order, rhsCount] = HeaderTexts(line);
  return ParseInteger(order).Valid() && ParseInteger(rhsCount).Valid();
}

DataFile DataFile::FromBytes(std::string bytes, Progress& progress) {
  DataText text;
  text.SetText(bytes, progress);
  std::string().swap(bytes);
  return DataFile(std::move(text), progress);
}

void DataFile::SplitRows(Progress& progress) {
  const std::int64_t n = std::max<std::int64_t>(order_.value, 0);
  const std::int64_t m = std::max<std::int64_t>(rhsCount_.value, 0);
  const auto lines = static_cast<std::int64_t>(text_.LineCount());
  const auto rows = static_cast<std::size_t>(std::max<std::int64_t>(lines - 1, 0));
  if (!MachineCanHold(rows, sizeof(rows_[0]))) RaiseOutOfMemory(rows, sizeof(rows_[0]));
  rows_.resize(rows);
  RunRows(lines - 1, n + m, progress, [&](std::int64_t row) {
    rows_[static_cast<std::size_t>(row)] =
        SplitRow(text_.Line(static_cast<std::size_t>(row + 1)), n, m);
    return true;
  }).RethrowRaised();
}

std::unique_ptr<DataFile::RowFields> DataFile::SplitRow(std::string_view line, std::int64_t n,
                                                        std::int64_t m) {
  // Every cell but the last right-side one ends at a space.
  const std::int64_t cutCells = m > 0 ? n + m - 1 : n;
  RowFields fields;
  std::string_view rest = WithoutLeadingBlanks(line);
  for (std::int64_t k = 0; k < cutCells; ++k) {
    const std::optional<std::string_view> field = CutField(rest);
    if (!field) break;
    fields.cut.emplace_back(*field);
  }
  // Without right sides the last coefficient takes the rest of the line only
  // when no space was left for it to end at.
  const bool lastTakesTheRest = m > 0 || static_cast<std::int64_t>(fields.cut.size()) < n;
  if (lastTakesTheRest) fields.last.emplace(rest);
  if (fields.cut.empty() && (!fields.last || fields.last->empty())) return nullptr;
  return std::make_unique<RowFields>(std::move(fields));
}

void DataFile::MoveGridRow(TextGrid& grid, std::int64_t row, std::vector<std::string> leading,
                           std::optional<std::string> last, std::int64_t count) {
  const auto leadingCount = static_cast<std::int64_t>(leading.size());
  grid.SetRowCells(row, std::move(leading));
  grid.EmptyCells(leadingCount + 1, last ? count - 1 : count, row, row);
  if (last) grid.SetCell(count, row, std::move(*last));
}

void DataFile::MoveRowsInto(TextGrid& coefficients, TextGrid& rightSides) {
  if (!order_.Valid() || !rhsCount_.Valid()) return;
  const std::int64_t n = std::max<std::int64_t>(order_.value, 0);
  const std::int64_t m = std::max<std::int64_t>(rhsCount_.value, 0);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto row = static_cast<std::int64_t>(i + 1);
    RowFields fields = rows_[i] ? std::move(*rows_[i]) : RowFields();
    rows_[i].reset();  // what the grids do not take goes at once
    std::vector<std::string>& cut = fields.cut;
    const auto coefficientsCut =
        static_cast<std::ptrdiff_t>(std::min(static_cast<std::int64_t>(cut.size()), n));
    std::vector<std::string> rightSideCut(std::make_move_iterator(cut.begin() + coefficientsCut),
                                          std::make_move_iterator(cut.end()));
    cut.resize(static_cast<std::size_t>(coefficientsCut));
    std::optional<std::string> coefficientLast;
    std::optional<std::string> rightSideLast;
    (m > 0 ? rightSideLast : coefficientLast) = std::move(fields.last);
    MoveGridRow(coefficients, row, std::move(cut), std::move(coefficientLast), n);
    MoveGridRow(rightSides, row, std::move(rightSideCut), std::move(rightSideLast), m);
  }
  // Rows the file has no line for are emptied too, so that no row of an
  // earlier file joins this system.
  const auto firstRowWithoutLine = static_cast<std::int64_t>(rows_.size()) + 1;
  coefficients.EmptyCells(1, n, firstRowWithoutLine, n);
  rightSides.EmptyCells(1, m, firstRowWithoutLine, n);
}
