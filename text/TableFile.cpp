/*
 * Tells from the first lines of a text which format it is in, and sends tables to the reader or
 * writer of that format. FormatOfContent settles the data file headers first and asks
 * TableFormatOfContent about the rest, whose text matrix answer is only a fallback and so is
 * checked against the line itself. Saving runs WriteTable inside ReplaceFile, which supplies the
 * sink. No state is kept between calls.
 */
#include "text/TableFile.h"

#include <algorithm>
#include <cctype>

#include "text/CsvTable.h"
#include "text/DataFile.h"
#include "text/MatrixMarket.h"
#include "text/NumberText.h"
#include "text/TextMatrix.h"

namespace {

constexpr std::string_view kCommentMarks = "#%";
constexpr std::string_view kCsvSeparators = "\t;,";
constexpr std::string_view kHeaderGaps = " \t;,";

std::string_view FirstLine(std::string_view bytes) {
  // A text without a line end gives npos, which the minimum turns into the whole text.
  return bytes.substr(0, std::min(bytes.find_first_of("\r\n"), bytes.size()));
}

// The first line that is neither blank nor a comment; empty when none is.
std::string_view FirstContentLine(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::string_view line = FirstLine(bytes);
    if (!IsBlankOrComment(line, kCommentMarks)) return line;
    // Drops the line and one end character. After CR LF the LF remains and reads as an empty line
    // of its own; the minimum covers a last line with no end.
    bytes.remove_prefix(std::min(line.size() + 1, bytes.size()));
  }
  return {};
}

// A first line of two whole numbers alone, "3,1" or "3;1", is a data file's
// header written wrongly: as a table it could only be a 1 x 1 system.
bool LooksLikeAHeader(std::string_view line) {
  const std::vector<std::string_view> words = SeparatedWords(line, kHeaderGaps);
  return words.size() == 2 && ParseInteger(words[0]).Valid() && ParseInteger(words[1]).Valid();
}

bool HoldsOnlyNumbers(const std::vector<std::string_view>& words) {
  return words.size() >= 2 && std::all_of(words.begin(), words.end(), IsNumberCell);
}

}  // namespace

FileFormat FormatOfContent(std::string_view bytes) {
  bytes = WithoutByteOrderMark(bytes);
  const std::string_view first = FirstLine(bytes);
  // Comes before the table formats because "3,1" holds a comma and would otherwise pass for CSV.
  if (DataFile::IsHeader(first) || LooksLikeAHeader(first)) return FileFormat::kDataFile;
  const FileFormat table = TableFormatOfContent(bytes);
  const bool textMatrix = HoldsOnlyNumbers(BlankSeparatedWords(FirstContentLine(bytes)));
  // The fallback answer stands only if the line bears it out: "1 2 3" stays a text matrix, while
  // "hello world" becomes a data file.
  return table != FileFormat::kTextMatrix || textMatrix ? table : FileFormat::kDataFile;
}

FileFormat TableFormatOfContent(std::string_view bytes) {
  bytes = WithoutByteOrderMark(bytes);
  // Tested before comments are skipped: the banner starts with '%', so FirstContentLine would pass
  // over it.
  if (IsMatrixMarket(bytes)) return FileFormat::kMatrixMarket;
  const std::string_view line = FirstContentLine(bytes);
  if (line.find_first_of(kCsvSeparators) != std::string_view::npos) return FileFormat::kCsv;
  return FileFormat::kTextMatrix;
}

TableReading ReadTable(std::string_view bytes, FileFormat format, Progress& progress) {
  switch (format) {
    case FileFormat::kMatrixMarket:
      return ReadMatrixMarket(bytes, progress);
    case FileFormat::kCsv:
      return ReadCsv(bytes, progress);
    case FileFormat::kTextMatrix:
    case FileFormat::kDataFile:
      break;
  }
  return ReadTextMatrix(bytes, progress);
}

TableRefusal SystemShape(const TextTable& table) {
  const TableRefusal shape = RectangularShape(table);
  if (shape.kind != TableRefusal::Kind::kNone) return shape;
  const auto rows = static_cast<std::int64_t>(table.size());
  const auto columns = static_cast<std::int64_t>(table.front().size());
  // Three rows of three cells leave no column for B and are refused; three rows of four give m =
  // 1.
  if (columns <= rows) return {TableRefusal::Kind::kTooFewColumns, 0, 0, columns, rows};
  return {};
}

std::optional<TableFormat> TableFormatOfName(std::string_view path) {
  // Looking for either character finds the end of the directory part too: "runs.csv/out" stops at
  // the '/', so the dot in the directory's name is not taken for an extension.
  const std::size_t dot = path.find_last_of("./");
  if (dot == std::string_view::npos || path[dot] != '.') return std::nullopt;
  std::string extension(path.substr(dot + 1));
  // tolower is undefined for negative values other than EOF, which a plain char may hold for
  // non-ASCII bytes.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "csv") return TableFormat::kCsvSemicolon;
  if (extension == "mtx") return TableFormat::kMatrixMarket;
  return std::nullopt;
}

void WriteTable(TableFormat format, const MatrixView& matrix, const NumberForm& form,
                const ByteSink& sink, Progress& progress) {
  switch (format) {
    case TableFormat::kCsvSemicolon:
      return WriteCsv(matrix, form, ';', sink, progress);
    case TableFormat::kCsvComma:
      return WriteCsv(matrix, form, ',', sink, progress);
    case TableFormat::kTextMatrix:
      return WriteTextMatrix(matrix, form, sink, progress);
    case TableFormat::kMatrixMarket:
      return WriteMatrixMarket(matrix, form, sink, progress);
  }
}

void SaveTable(const std::string& path, TableFormat format, const MatrixView& matrix,
               const NumberForm& form, Progress& progress) {
  ReplaceFile(path,
              [&](const ByteSink& sink) { WriteTable(format, matrix, form, sink, progress); });
}
