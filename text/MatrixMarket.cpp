#include "text/MatrixMarket.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "text/NumberText.h"

namespace {

using Kind = TableRefusal::Kind;

constexpr std::string_view kBannerStart = "%%MatrixMarket";
constexpr std::string_view kWrittenBanner = "%%MatrixMarket matrix array real general\n";
constexpr std::string_view kCommentMark = "%";
constexpr char kZero = '0';

std::string Lowered(std::string_view word) {
  std::string lowered(word);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

enum class Symmetry { kGeneral, kSymmetric, kSkewSymmetric };

struct Banner {
  bool coordinate = false;
  Symmetry symmetry = Symmetry::kGeneral;
};

// The banner's matrix kind, or the refusal of one this reader does not take.
std::optional<Banner> ReadBanner(std::string_view line, TableRefusal& refusal) {
  // The refusal is set in advance, so that each plain nullopt below already reports an unreadable
  // banner; it is cleared only on success.
  refusal = {Kind::kMatrixMarketBanner, 1};
  const std::vector<std::string_view> words = BlankSeparatedWords(line);
  if (words.size() != 5 || words[0] != kBannerStart || Lowered(words[1]) != "matrix") {
    return std::nullopt;
  }
  const std::string format = Lowered(words[2]);
  const std::string field = Lowered(words[3]);
  const std::string symmetry = Lowered(words[4]);
  // Checked ahead of format and symmetry, so that a complex or pattern file gets its specific
  // refusal even when another word is unknown too.
  if (field == "complex") refusal.kind = Kind::kMatrixMarketComplex;
  if (field == "pattern") refusal.kind = Kind::kMatrixMarketPattern;
  if (refusal.kind != Kind::kMatrixMarketBanner) return std::nullopt;
  const bool knownField = field == "real" || field == "double" || field == "integer";
  const bool knownFormat = format == "array" || format == "coordinate";
  Banner banner{format == "coordinate"};
  if (symmetry == "symmetric" || symmetry == "hermitian") {
    banner.symmetry = Symmetry::kSymmetric;
  } else if (symmetry == "skew-symmetric") {
    banner.symmetry = Symmetry::kSkewSymmetric;
  } else if (symmetry != "general") {
    return std::nullopt;
  }
  if (!knownField || !knownFormat) return std::nullopt;
  refusal = {};
  return banner;
}

// A count of the size line or an index of an entry: decimal digits only.
std::optional<std::int64_t> Count(std::string_view word) {
  if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const ParsedInteger parsed = ParseInteger(word);
  if (!parsed.Valid()) return std::nullopt;
  return parsed.value;
}

// Works on the text, so no digit is lost to a conversion: "-2.50" gives "2.50", and both "2.50"
// and "+2.50" give "-2.50".
std::string Negated(std::string_view value) {
  if (value.starts_with('-')) return std::string(value.substr(1));
  if (value.starts_with('+')) value.remove_prefix(1);
  std::string negated(1, '-');
  negated.append(value);
  return negated;
}

// The entries after the size line, put into their cells as they come; the
// cells not set stay "" until Finish.
class EntryReader {
 public:
  EntryReader(const Banner& banner, std::int64_t rows, std::int64_t columns,
              std::int64_t coordinateCount)
      : banner_(banner), rows_(rows), columns_(columns) {
    // The sizes come from the file, so a huge size line must raise here, before the table is
    // allocated.
    EnsureRoomForCells(rows, columns);
    table_.assign(static_cast<std::size_t>(rows),
                  std::vector<std::string>(static_cast<std::size_t>(columns)));
    expected_ = banner.coordinate ? coordinateCount : ArrayCount();
  }

  // False, with the refusal set, at an entry that cannot be taken.
  bool ReadLine(std::string_view line, std::int64_t number) {
    const std::vector<std::string_view> words = BlankSeparatedWords(line);
    if (!banner_.coordinate) {
      // Line breaks mean nothing in the array format: a line may hold several entries, and the
      // place carries over from line to line.
      for (const std::string_view word : words) {
        if (!Put(ArrayPlace(), word, number)) return false;
      }
      return true;
    }
    if (words.empty()) return true;
    const std::optional<std::int64_t> i = Count(words[0]);
    const std::optional<std::int64_t> j = words.size() > 1 ? Count(words[1]) : std::nullopt;
    // Indices count from 1 here and from 0 in Put. A skew-symmetric matrix takes no diagonal
    // entry, not even a zero, since its mirror image would be the same cell.
    const bool inside = words.size() == 3 && i && j && *i >= 1 && *i <= rows_ && *j >= 1 &&
                        *j <= columns_ &&
                        !(banner_.symmetry == Symmetry::kSkewSymmetric && *i == *j);
    if (!inside) return Refuse(Kind::kMatrixMarketEntry, number);
    return Put({*i - 1, *j - 1}, words[2], number);
  }

  // The table, or the refusal of too few entries at the end, line `last`.
  TableReading Finish(std::int64_t last) {
    // Only too few entries can show up here; Put has already refused the first one too many.
    if (read_ < expected_) return Refusal({Kind::kMatrixMarketCount, last});
    for (auto& row : table_) {
      for (std::string& cell : row) {
        // Cells still empty are those a coordinate file left out, or the diagonal of a
        // skew-symmetric matrix.
        if (cell.empty()) cell.push_back(kZero);
      }
    }
    TableReading reading;
    reading.rows = std::move(table_);
    return reading;
  }

  const TableRefusal& Refused() const { return refusal_; }

 private:
  struct Place {
    std::int64_t i;
    std::int64_t j;
  };

  // How many entries an array holds: all, or those on and (skew: strictly)
  // below the diagonal.
  std::int64_t ArrayCount() const {
    // The symmetric formulas rely on rows and columns being equal, which ReadMatrixMarket checks
    // before building the reader. For n = 3 they give 6 entries, or 3 when skew.
    const std::int64_t n = columns_;
    switch (banner_.symmetry) {
      case Symmetry::kSymmetric:
        return n * (n + 1) / 2;
      case Symmetry::kSkewSymmetric:
        return n * (n - 1) / 2;
      case Symmetry::kGeneral:
        break;
    }
    return rows_ * columns_;
  }

  // The place of the next array entry: down each column, from the diagonal
  // (skew: below it) for a symmetric matrix.
  Place ArrayPlace() {
    const std::int64_t skip = banner_.symmetry == Symmetry::kSkewSymmetric ? 1 : 0;
    const std::int64_t first = banner_.symmetry == Symmetry::kGeneral ? 0 : column_ + skip;
    // Matters for the very first skew entry, where nextRow_ is still 0 but the column starts at
    // row 1.
    if (nextRow_ < first) nextRow_ = first;
    // A symmetric 3 x 3 matrix is walked as (0,0), (1,0), (2,0), (1,1), (2,1), (2,2); a skew one
    // as (1,0), (2,0), (2,1). Past the last entry the place returned can lie outside the table.
    if (nextRow_ >= rows_) {
      ++column_;
      nextRow_ = banner_.symmetry == Symmetry::kGeneral ? 0 : column_ + skip;
    }
    return {nextRow_++, column_};
  }

  bool Put(Place at, std::string_view value, std::int64_t number) {
    // Counting must come before Set: it stops a surplus array entry, whose place may be outside
    // the table. A mirrored cell is not counted, as the size line counts given entries.
    if (++read_ > expected_) return Refuse(Kind::kMatrixMarketCount, number);
    if (!Set(at.i, at.j, std::string(value), number)) return false;
    if (banner_.symmetry == Symmetry::kGeneral || at.i == at.j) return true;
    const std::string mirrored =
        banner_.symmetry == Symmetry::kSymmetric ? std::string(value) : Negated(value);
    // If a symmetric coordinate file gives both (1,2) and (2,1), the second is refused as
    // repeated, because the first has filled both cells.
    return Set(at.j, at.i, mirrored, number);
  }

  bool Set(std::int64_t i, std::int64_t j, std::string value, std::int64_t number) {
    std::string& cell = table_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    if (!cell.empty()) return Refuse(Kind::kMatrixMarketRepeated, number);
    cell = std::move(value);
    return true;
  }

  bool Refuse(Kind kind, std::int64_t number) {
    refusal_ = {kind, number};
    return false;
  }

  Banner banner_;
  std::int64_t rows_;
  std::int64_t columns_;
  std::int64_t expected_ = 0;
  std::int64_t read_ = 0;
  // Where the next array entry goes, both from 0; unused by the coordinate format.
  std::int64_t column_ = 0;
  std::int64_t nextRow_ = 0;
  TextTable table_;
  TableRefusal refusal_;
};

}  // namespace

// Tests the prefix alone, in exact case; ReadBanner later requires it to be a whole word.
bool IsMatrixMarket(std::string_view bytes) {
  return WithoutByteOrderMark(bytes).starts_with(kBannerStart);
}

TableReading ReadMatrixMarket(std::string_view bytes, Progress& progress) {
  TableRefusal refusal;
  std::optional<Banner> banner;
  std::optional<EntryReader> entries;
  std::int64_t lastLine = 0;
  ForEachLine(WithoutByteOrderMark(bytes), progress,
              [&](std::string_view line, std::int64_t number) {
                lastLine = number;
                // Besides keeping the first refusal, this guards the uses of banner below: a
                // failed ReadBanner leaves it empty but always sets a refusal.
                if (refusal.kind != Kind::kNone) return;
                // Must precede the comment test, since the banner itself starts with '%'.
                if (number == 1) {
                  banner = ReadBanner(line, refusal);
                  return;
                }
                if (IsBlankOrComment(line, kCommentMark)) return;
                if (entries) {
                  if (!entries->ReadLine(line, number)) refusal = entries->Refused();
                  return;
                }
                const std::vector<std::string_view> words = BlankSeparatedWords(line);
                const std::size_t sizeWords = banner->coordinate ? 3 : 2;
                std::vector<std::int64_t> sizes;
                for (const std::string_view word : words) {
                  if (const std::optional<std::int64_t> count = Count(word))
                    sizes.push_back(*count);
                }
                // Both counts are compared because words that are no count are missing from sizes:
                // "3 x" has two words but one size.
                if (words.size() != sizeWords || sizes.size() != sizeWords) {
                  refusal = {Kind::kMatrixMarketSize, number};
                } else if (banner->symmetry != Symmetry::kGeneral && sizes[0] != sizes[1]) {
                  refusal = {Kind::kMatrixMarketNotSquare, number};
                } else {
                  entries.emplace(*banner, sizes[0], sizes[1], banner->coordinate ? sizes[2] : 0);
                }
              });
  if (refusal.kind != Kind::kNone) return Refusal(refusal);
  // No banner and no refusal means that there was no line at all.
  if (!banner) return Refusal({Kind::kMatrixMarketBanner, 1});
  if (!entries) return Refusal({Kind::kMatrixMarketSize, lastLine + 1});
  return entries->Finish(lastLine);
}

void WriteMatrixMarket(const MatrixView& matrix, const NumberForm& form, const ByteSink& sink,
                       Progress& progress) {
  BlockWriter writer(sink, progress);
  // The reference stays good across RowDone, which empties the string but does not replace it.
  std::string& text = writer.Text();
  text += kWrittenBanner;
  text += std::to_string(matrix.rows) + ' ' + std::to_string(matrix.columns) + '\n';
  // The view is row-major but the format goes by columns, so the column loop is outside: rows 1 2
  // and 3 4 are written as 1, 3, 2, 4. RowDone therefore counts columns here.
  for (std::int64_t j = 0; j < matrix.columns; ++j) {
    for (std::int64_t i = 0; i < matrix.rows; ++i) {
      text += form(matrix.At(i, j));
      text += '\n';
    }
    writer.RowDone(j + 1, matrix.columns);
  }
  writer.Flush();
}
