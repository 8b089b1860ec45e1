#include "text/ChangeRecord.h"

#include <algorithm>

#include "core/MachineMemory.h"
#include "text/TextGrid.h"

namespace {

// A text's length before its bytes: one byte below 128, else 0x80 plus the
// count of the length's bytes, then those bytes, lowest first.
void AppendLength(std::string& out, std::size_t length) {
  if (length < 0x80) {
    out += static_cast<char>(length);
    return;
  }
  std::string bytes;
  for (; length > 0; length >>= 8) bytes += static_cast<char>(length & 0xFF);
  out += static_cast<char>(0x80 | bytes.size());
  out += bytes;
}

std::size_t LengthBytes(std::size_t length) {
  if (length < 0x80) return 1;
  std::size_t bytes = 1;
  for (; length > 0; length >>= 8) ++bytes;
  return bytes;
}

// Reads the text at `at` and moves past it.
std::string_view ReadText(std::string_view texts, std::size_t& at) {
  const auto first = static_cast<unsigned char>(texts[at++]);
  std::size_t length = first;
  if (first >= 0x80) {
    length = 0;
    const std::size_t count = first & 0x7F;
    for (std::size_t k = 0; k < count; ++k) {
      length |= std::size_t{static_cast<unsigned char>(texts[at++])} << (8 * k);
    }
  }
  const std::string_view text = texts.substr(at, length);
  at += length;
  return text;
}

}  // namespace

ChangeRecord::ChangeRecord(std::size_t mostBytes) : mostBytes_(mostBytes) {}

void ChangeRecord::Note(std::int64_t column, std::int64_t row, std::string_view before,
                        std::string_view after) {
  if (overflowed_ || before == after) return;
  const std::size_t textBytes =
      LengthBytes(before.size()) + before.size() + LengthBytes(after.size()) + after.size();
  if (!MakeRoom(textBytes)) return;
  Run* last = runs_.empty() ? nullptr : &runs_.back();
  if (last && last->row == row && last->firstColumn + last->count == column) {
    ++last->count;
    last->emptyBefore = last->emptyBefore && before.empty();
    last->emptyAfter = last->emptyAfter && after.empty();
  } else {
    runs_.push_back({row, column, 1, texts_.size(), before.empty(), after.empty()});
  }
  AppendLength(texts_, before.size());
  texts_ += before;
  AppendLength(texts_, after.size());
  texts_ += after;
}

// Grows the texts, and the runs for one more, geometrically, as the
// standard containers do, but asks first whether the room fits the limit and
// the machine.
bool ChangeRecord::MakeRoom(std::size_t textBytes) {
  const auto grown = [](std::size_t capacity, std::size_t needed) {
    return needed <= capacity ? capacity : std::max(needed, 2 * capacity);
  };
  const std::size_t textRoom = grown(texts_.capacity(), texts_.size() + textBytes);
  const std::size_t runRoom = grown(runs_.capacity(), runs_.size() + 1);
  const std::size_t added =
      (textRoom - texts_.capacity()) + (runRoom - runs_.capacity()) * sizeof(Run);
  if (added == 0) return true;
  if (textRoom + runRoom * sizeof(Run) > mostBytes_ || !MachineCanHold(added, 1)) {
    Overflow();
    return false;
  }
  texts_.reserve(textRoom);
  runs_.reserve(runRoom);
  return true;
}

void ChangeRecord::Overflow() {
  overflowed_ = true;
  std::vector<Run>().swap(runs_);
  std::string().swap(texts_);
}

void ChangeRecord::Close() {
  texts_.shrink_to_fit();
  runs_.shrink_to_fit();
}

std::size_t ChangeRecord::Bytes() const {
  return sizeof(*this) + texts_.capacity() + runs_.capacity() * sizeof(Run);
}

void ChangeRecord::Undo(TextGrid& grid) const {
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) Apply(*run, Side::kBefore, grid);
}

void ChangeRecord::Redo(TextGrid& grid) const {
  for (const Run& run : runs_) Apply(run, Side::kAfter, grid);
}

// A run's cells are written left to right, so that a row grows at its end;
// a run of empty texts is emptied at once, which gives back the row's memory.
void ChangeRecord::Apply(const Run& run, Side side, TextGrid& grid) const {
  const std::int64_t lastColumn = run.firstColumn + run.count - 1;
  if (side == Side::kBefore ? run.emptyBefore : run.emptyAfter) {
    grid.EmptyCells(run.firstColumn, lastColumn, run.row, run.row);
    return;
  }
  std::size_t at = run.offset;
  for (std::int64_t column = run.firstColumn; column <= lastColumn; ++column) {
    const std::string_view before = ReadText(texts_, at);
    const std::string_view after = ReadText(texts_, at);
    grid.SetCell(column, run.row, std::string(side == Side::kBefore ? before : after));
  }
}
