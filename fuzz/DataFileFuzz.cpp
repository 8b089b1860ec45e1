// The data file reader: the line split (DataText::SetText) against a plain
// one-pass split, then the header and the field split into two small grids
// against the reading done cell by cell. The pieces of the split and the
// cells that pay for a thread are made tiny, so that a few bytes cross every
// piece's edge and their rows are split on several threads.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/WorkSizes.h"
#include "core/WorkerThreads.h"
#include "tests/support/CellByCellReading.h"
#include "text/DataFile.h"
#include "text/DataText.h"
#include "text/TextGrid.h"

namespace {

// Sizes the cell-by-cell reading is run for; larger headers are only split.
constexpr std::int64_t kMostChecked = 8;
constexpr std::int64_t kSide = kMostChecked + 3;  // cells compared: beyond the sizes too

// The bytes with every line break (CR LF, CR, LF) as one LF, without a
// final one: what the lines joined by LF must give.
std::string WithPlainBreaks(std::string_view bytes) {
  std::string plain;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool crLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    plain += bytes[i] == '\r' ? '\n' : bytes[i];
    if (crLf) ++i;
  }
  if (plain.ends_with('\n')) plain.pop_back();
  return plain;
}

std::string JoinedLines(const DataText& text) {
  std::string joined;
  for (std::size_t i = 0; i < text.LineCount(); ++i) {
    if (i > 0) joined += '\n';
    joined += text.Line(i);
  }
  return joined;
}

// The grids of a window whose fields say 3 and 1, whatever the header says,
// with a text in every cell the reading may change or keep.
struct Grids {
  Grids() {
    for (std::int64_t r = 1; r < kSide; ++r) {
      for (std::int64_t c = 1; c < kSide; ++c) {
        coefficients.SetCell(c, r, "old");
        rightSides.SetCell(c, r, "old");
      }
    }
  }
  bool operator==(const Grids& other) const {
    for (std::int64_t r = 0; r < kSide; ++r) {
      for (std::int64_t c = 0; c < kSide; ++c) {
        if (coefficients.Cell(c, r) != other.coefficients.Cell(c, r)) return false;
        if (rightSides.Cell(c, r) != other.rightSides.Cell(c, r)) return false;
      }
    }
    return true;
  }
  TextGrid coefficients{4, 4};
  TextGrid rightSides{2, 4};
};

bool Checked(const ParsedInteger& size) { return size.Valid() && size.value <= kMostChecked; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Pieces of 1 to 16 bytes, changing with the input, so that its every
  // byte is some piece's edge for some size.
  const ScopedWorkSizes tiny({std::size_t{1} + size % 16, 1});
  // Threads cost far more than the split of a few bytes: one input in four
  // runs on three.
  const ScopedWorkerThreads threads(size % 4 == 0 ? 3 : 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DataText text;
  text.SetText(bytes);
  if (JoinedLines(text) != WithPlainBreaks(bytes)) std::abort();

  const DataText lines = text;
  DataFile file(std::move(text));
  Grids read;
  file.MoveRowsInto(read.coefficients, read.rightSides);
  if (!Checked(file.Order()) || !Checked(file.RhsCount())) return 0;

  const std::int64_t n = file.Order().value;
  const std::int64_t m = file.RhsCount().value;
  Grids cellByCell;
  const auto rows = static_cast<std::int64_t>(lines.LineCount()) - 1;
  for (std::int64_t r = 1; r <= rows && r < kSide; ++r) {
    ReadRowCellByCell(lines.Line(static_cast<std::size_t>(r)), n, m, r, cellByCell.coefficients,
                      cellByCell.rightSides);
  }
  EmptyRowsCellByCell(std::max<std::int64_t>(rows, 0) + 1, n, m, cellByCell.coefficients,
                      cellByCell.rightSides);
  if (!(read == cellByCell)) std::abort();
  return 0;
}
