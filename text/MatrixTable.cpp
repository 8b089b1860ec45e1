/*
 * Helpers shared by the table readers and writers. On the reading side they cut bytes into lines
 * and lines into words, which are views into the caller's bytes and must not outlive them, and
 * they test or tidy cell texts and tables. On the writing side WriteRows appends to a BlockWriter,
 * which passes its text to the sink whenever a block is large enough; a final Flush is needed for
 * the rest.
 */
#include "text/MatrixTable.h"

#include <algorithm>

#include "core/Fault.h"
#include "core/MachineMemory.h"
#include "text/NumberText.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Progress is told and a cancel looked for after about this many bytes.
constexpr std::size_t kProgressPiece = 1 << 20;

constexpr const char* kBlanks = " \t";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

TableReading Refusal(TableRefusal refusal) {
  TableReading reading;
  reading.refusal = refusal;
  return reading;
}

TableRefusal RectangularShape(const TextTable& table) {
  using Kind = TableRefusal::Kind;
  if (table.empty()) return {Kind::kNoRows};
  std::size_t longest = 0;
  for (const auto& row : table) longest = std::max(longest, row.size());
  for (std::size_t r = 0; r < table.size(); ++r) {
    // Rows of 3, 2 and 3 cells are refused with row 2, cells 2, expected 3. Rows that are all
    // without cells pass.
    if (table[r].size() < longest) {
      return {Kind::kRowsDiffer, 0, static_cast<std::int64_t>(r + 1),
              static_cast<std::int64_t>(table[r].size()), static_cast<std::int64_t>(longest)};
    }
  }
  return {};
}

bool IsNumberCell(std::string_view text) {
  return IsRealText(text) && text.find_first_of("0123456789") != std::string_view::npos;
}

bool IsBlankOrComment(std::string_view line, std::string_view commentMarks) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  return first == std::string_view::npos ||
         commentMarks.find(line[first]) != std::string_view::npos;
}

std::vector<std::string_view> SeparatedWords(std::string_view line, std::string_view gaps) {
  std::vector<std::string_view> words;
  for (std::size_t start = line.find_first_not_of(gaps); start != std::string_view::npos;
       start = line.find_first_not_of(gaps, start)) {
    // At the last word find_first_of gives npos, which min turns into the line's end; the next
    // search then finds nothing and ends the loop.
    const std::size_t end = std::min(line.find_first_of(gaps, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

std::vector<std::string_view> BlankSeparatedWords(std::string_view line) {
  return SeparatedWords(line, kBlanks);
}

std::string CellWithDecimalPoint(std::string cell) {
  // With two commas or more the cell is left alone: "12,5" becomes "12.5", but "1,234,567" stays.
  if (std::count(cell.begin(), cell.end(), ',') != 1 || IsNumberCell(cell)) return cell;
  std::string withPoint = cell;
  std::replace(withPoint.begin(), withPoint.end(), ',', '.');
  return IsNumberCell(withPoint) ? withPoint : cell;
}

void DropHeaderRow(TextTable& table) {
  // One number cell is enough to keep the row, so column names with a year among them stay. A
  // first row without cells is dropped.
  if (!table.empty() && std::none_of(table.front().begin(), table.front().end(), IsNumberCell)) {
    table.erase(table.begin());
  }
}

std::string_view WithoutSurroundingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  return bytes;
}

void ForEachLine(std::string_view bytes, Progress& progress,
                 const std::function<void(std::string_view line, std::int64_t number)>& line) {
  std::size_t start = 0;
  std::size_t nextLook = kProgressPiece;
  const auto total = static_cast<std::int64_t>(bytes.size());
  // A line break at the very end starts no further line: "a\n" is one line, and empty input gives
  // none.
  for (std::int64_t number = 1; start < bytes.size(); ++number) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    line(bytes.substr(start, end - start), number);
    // CR LF has to count as one break; taken as two it would add an empty line and shift the
    // numbers that refusals report.
    const bool crLf = end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n';
    // Without a final line break, end is already the size, and the step past it must be held back.
    start = std::min(bytes.size(), end + (crLf ? 2 : 1));
    // Looked at only between lines, so one very long line delays both progress and cancel.
    if (start >= nextLook) {
      progress.Advance(static_cast<std::int64_t>(start), total);
      progress.StopIfCancelled();
      nextLook = start + kProgressPiece;
    }
  }
}

void EnsureRoomForCells(std::int64_t rows, std::int64_t columns) {
  // Negative sizes count as 0; cast as they are, they would wrap to huge values.
  const std::uint64_t cells = static_cast<std::uint64_t>(std::max<std::int64_t>(rows, 0)) *
                              static_cast<std::uint64_t>(std::max<std::int64_t>(columns, 0));
  // Counts the string objects alone, not the separate storage that long texts need.
  if (!MachineCanHold(cells, sizeof(std::string))) RaiseOutOfMemory(cells, sizeof(std::string));
}

void BlockWriter::RowDone(std::int64_t done, std::int64_t total) {
  // Goes by the size of the block, not by rows, so short rows do not each cost a call of the sink.
  if (block_.size() < kProgressPiece) return;
  Flush();
  progress_.Advance(done, total);
  progress_.StopIfCancelled();
}

void BlockWriter::Flush() {
  // Calls the sink even when the block is empty, as after a last RowDone that has just handed it
  // on.
  sink_(block_);
  block_.clear();
}

void WriteRows(const MatrixView& matrix, const NumberForm& form, std::string_view separator,
               std::string_view lineBreak, const ByteSink& sink, Progress& progress) {
  BlockWriter writer(sink, progress);
  for (std::int64_t i = 0; i < matrix.rows; ++i) {
    std::string& text = writer.Text();
    for (std::int64_t j = 0; j < matrix.columns; ++j) {
      if (j > 0) text += separator;
      text += form(matrix.At(i, j));
    }
    text += lineBreak;
    writer.RowDone(i + 1, matrix.rows);
  }
  writer.Flush();
}
