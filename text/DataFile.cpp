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

// A row line's fields for n >= 0 coefficients and m >= 0 right sides, kept
// so that the split costs what the line holds: `cut` holds the texts of
// cells 1 .. cut.size(), every cell after them up to cell n + m - 1 (cell n
// when m is 0) gets "", and `last`, when set, is the text of cell n + m.
struct RowFields {
  std::vector<std::string> cut;
  std::optional<std::string> last;
};

RowFields SplitRowFields(std::string_view line, std::int64_t n, std::int64_t m) {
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
  return fields;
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

DataFile::DataFile() : DataFile(DataText()) {}

DataFile::DataFile(DataText text, Progress& progress) : text_(std::move(text)) {
  // An empty text has no header line; it reads as an empty one.
  const std::string_view header = text_.LineCount() > 0 ? text_.Line(0) : std::string_view();
  std::string_view rest = WithoutLeadingBlanks(header);
  orderText_ = CutField(rest).value_or("");
  rhsCountText_ = rest;
  order_ = ParseInteger(orderText_);
  rhsCount_ = ParseInteger(rhsCountText_);
  if (order_.Valid() && rhsCount_.Valid()) SplitRows(progress);
}

DataFile DataFile::Load(const std::string& path, Progress& progress) {
  DataText text;
  text.LoadFromFile(path, progress);
  return DataFile(std::move(text), progress);
}

void DataFile::SplitRows(Progress& progress) {
  const std::int64_t n = std::max<std::int64_t>(order_.value, 0);
  const std::int64_t m = std::max<std::int64_t>(rhsCount_.value, 0);
  const auto lines = static_cast<std::int64_t>(text_.LineCount());
  const auto rows = static_cast<std::size_t>(std::max<std::int64_t>(lines - 1, 0));
  if (!MachineCanHold(rows, sizeof(rows_[0]))) RaiseFault(FaultText::kOutOfMemory);
  rows_.resize(rows);
  RunRows(lines - 1, n + m, progress, [&](std::int64_t row) {
    rows_[static_cast<std::size_t>(row)] =
        SplitRow(text_.Line(static_cast<std::size_t>(row + 1)), n, m);
    return true;
  }).RethrowRaised();
}

std::unique_ptr<DataFile::RowCells> DataFile::SplitRow(std::string_view line, std::int64_t n,
                                                       std::int64_t m) {
  RowFields fields = SplitRowFields(line, n, m);
  if (fields.cut.empty() && (!fields.last || fields.last->empty())) return nullptr;
  auto row = std::make_unique<RowCells>();
  RowCells& cells = *row;
  cells.coefficients.count = n;
  cells.rightSides.count = m;
  std::vector<std::string>& cut = fields.cut;
  const auto coefficientsCut =
      static_cast<std::ptrdiff_t>(std::min(static_cast<std::int64_t>(cut.size()), n));
  cells.rightSides.leading.assign(std::make_move_iterator(cut.begin() + coefficientsCut),
                                  std::make_move_iterator(cut.end()));
  cut.resize(static_cast<std::size_t>(coefficientsCut));
  cells.coefficients.leading = std::move(cut);
  (m > 0 ? cells.rightSides : cells.coefficients).last = std::move(fields.last);
  return row;
}

void DataFile::GridRowCells::MoveInto(TextGrid& grid, std::int64_t row) {
  const auto leadingCount = static_cast<std::int64_t>(leading.size());
  grid.SetRowCells(row, std::move(leading));
  grid.EmptyCells(leadingCount + 1, last ? count - 1 : count, row, row);
  if (last) grid.SetCell(count, row, std::move(*last));
}

void DataFile::MoveRowsInto(TextGrid& coefficients, TextGrid& rightSides) {
  const std::int64_t n = std::max<std::int64_t>(order_.value, 0);
  const std::int64_t m = std::max<std::int64_t>(rhsCount_.value, 0);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto row = static_cast<std::int64_t>(i + 1);
    if (rows_[i]) {
      rows_[i]->coefficients.MoveInto(coefficients, row);
      rows_[i]->rightSides.MoveInto(rightSides, row);
      rows_[i].reset();  // what the grids do not take goes at once
    } else {
      coefficients.EmptyCells(1, n, row, row);
      rightSides.EmptyCells(1, m, row, row);
    }
  }
}
