#include "text/CsvTable.h"

#include <csv.h>

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "text/CrLf.h"

namespace {

// The text goes to the parser in pieces of this size, with progress and a
// look for a cancel after each.
constexpr std::size_t kParsePiece = 1 << 20;

// The separator the first non-empty line holds outside quotes.
char DetectedSeparator(std::string_view bytes) {
  bool quoted = false;
  bool tab = false;
  bool semicolon = false;
  bool comma = false;
  bool lineHasText = false;
  for (const char c : bytes) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') {
      if (lineHasText) break;
      continue;
    }
    lineHasText = true;
    tab = tab || c == '\t';
    semicolon = semicolon || c == ';';
    comma = comma || c == ',';
  }
  if (tab) return '\t';
  if (semicolon) return ';';
  return ',';
}

// Only spaces are blanks around a field: with a tab as separator, libcsv's
// default (space and tab) would join the fields around an empty one.
int IsSpace(unsigned char c) { return c == ' ' ? 1 : 0; }

// What the parser's callbacks build. They are called from C, so nothing may
// be raised through them: the first exception is kept and raised after.
struct Collector {
  bool decimalComma = false;
  TextTable rows;
  std::vector<std::string> row;
  std::exception_ptr raised;
};

std::string CellText(std::string_view field, bool decimalComma) {
  std::string cell(WithoutSurroundingBlanks(field));
  return decimalComma ? CellWithDecimalPoint(std::move(cell)) : cell;
}

void OnField(void* data, std::size_t size, void* collector) {
  auto& into = *static_cast<Collector*>(collector);
  if (into.raised) return;
  try {
    const std::string_view field(data == nullptr ? "" : static_cast<const char*>(data), size);
    into.row.push_back(CellText(field, into.decimalComma));
  } catch (...) {
    into.raised = std::current_exception();
  }
}

void OnRowEnd(int, void* collector) {
  auto& into = *static_cast<Collector*>(collector);
  if (into.raised) return;
  try {
    into.rows.push_back(std::move(into.row));
    into.row.clear();
  } catch (...) {
    into.raised = std::current_exception();
  }
}

// Ends the parser on every way out.
class Parser {
 public:
  explicit Parser(char separator) {
    if (csv_init(&parser_, 0) != 0) throw std::bad_alloc();
    csv_set_delim(&parser_, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser_, IsSpace);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  ~Parser() { csv_free(&parser_); }

  // Only exhausted memory stops libcsv outside its strict mode.
  void Parse(std::string_view piece, Collector& into) {
    if (csv_parse(&parser_, piece.data(), piece.size(), OnField, OnRowEnd, &into) != piece.size()) {
      throw std::bad_alloc();
    }
    if (into.raised) std::rethrow_exception(into.raised);
  }
  void Finish(Collector& into) {
    csv_fini(&parser_, OnField, OnRowEnd, &into);
    if (into.raised) std::rethrow_exception(into.raised);
  }

 private:
  csv_parser parser_{};
};

}  // namespace

TableReading ReadCsv(std::string_view bytes, Progress& progress) {
  bytes = WithoutByteOrderMark(bytes);
  const char separator = DetectedSeparator(bytes);
  Collector collector;
  collector.decimalComma = separator != ',';
  Parser parser(separator);
  for (std::size_t at = 0; at < bytes.size(); at += kParsePiece) {
    parser.Parse(bytes.substr(at, kParsePiece), collector);
    progress.Advance(static_cast<std::int64_t>(std::min(at + kParsePiece, bytes.size())),
                     static_cast<std::int64_t>(bytes.size()));
    progress.StopIfCancelled();
  }
  parser.Finish(collector);
  TableReading reading;
  reading.rows = std::move(collector.rows);
  DropHeaderRow(reading.rows);
  return reading;
}

void WriteCsv(const MatrixView& matrix, const NumberForm& form, char separator,
              const ByteSink& sink, Progress& progress) {
  WriteRows(matrix, form, std::string_view(&separator, 1), kCrLf, sink, progress);
}
