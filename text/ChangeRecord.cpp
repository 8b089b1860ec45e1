#include "text/ChangeRecord.h"

#include <algorithm>

#include "core/MachineMemory.h"
#include "text/TextGrid.h"

namespace {

// A text's length before its bytes: one byte below 128, else 0x80 plus the
// count of the length's bytes, then those bytes, lowest first.
std::size_t LengthBytes(std::size_t length) {
  if (length < 0x80) return 1;
  std::size_t bytes = 1;
  for (; length > 0; length >>= 8) ++bytes;
  return bytes;
}

// Writes the text with its length at `out`; returns where it ends.
char* PutText(char* out, std::string_view text) {
  std::size_t length = text.size();
  if (length < 0x80) {
    *out++ = static_cast<char>(length);
  } else {
    char* const count = out++;
    unsigned bytes = 0;
    for (; length > 0; length >>= 8, ++bytes) *out++ = static_cast<char>(length & 0xFF);
    *count = static_cast<char>(0x80 | bytes);
  }
  return std::copy(text.begin(), text.end(), out);
}

// Reads the text at `at` and moves past it.
std::string_view ReadText(const char* texts, std::size_t& at) {
  const auto first = static_cast<unsigned char>(texts[at++]);
  std::size_t length = first;
  if (first >= 0x80) {
    length = 0;
    const std::size_t count = first & 0x7F;
    for (std::size_t k = 0; k < count; ++k) {
      length |= std::size_t{static_cast<unsigned char>(texts[at++])} << (8 * k);
    }
  }
  const std::string_view text(texts + at, length);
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
  const bool full = textSize_ + textBytes > textCapacity_ || runs_.size() == runs_.capacity();
  if (full && !Grow(textBytes)) return;
  Run* last = runs_.empty() ? nullptr : &runs_.back();
  if (last && last->row == row && last->firstColumn + last->count == column) {
    ++last->count;
    last->emptyBefore = last->emptyBefore && before.empty();
    last->emptyAfter = last->emptyAfter && after.empty();
  } else {
    runs_.push_back({row, column, 1, textSize_, before.empty(), after.empty()});
  }
  char* const start = texts_.get() + textSize_;
  textSize_ += static_cast<std::size_t>(PutText(PutText(start, before), after) - start);
}

// Grows the texts, and the runs for one more, geometrically, as the
// standard containers do, but asks first whether the room fits the limit and
// the machine.
bool ChangeRecord::Grow(std::size_t textBytes) {
  const auto grown = [](std::size_t capacity, std::size_t needed) {
    return needed <= capacity ? capacity : std::max(needed, 2 * capacity);
  };
  // A single edit's texts fit the first room.
  const std::size_t textRoom =
      grown(std::max<std::size_t>(textCapacity_, 16), textSize_ + textBytes);
  const std::size_t runRoom = grown(runs_.capacity(), runs_.size() + 1);
  const std::size_t added = (textRoom - textCapacity_) + (runRoom - runs_.capacity()) * sizeof(Run);
  if (textRoom + runRoom * sizeof(Run) > mostBytes_ || !MachineCanHold(added, 1)) {
    Overflow();
    return false;
  }
  if (textRoom != textCapacity_) MoveTexts(textRoom);
  runs_.reserve(runRoom);
  return true;
}

void ChangeRecord::MoveTexts(std::size_t capacity) {
  auto moved = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(texts_.get(), textSize_, moved.get());
  texts_ = std::move(moved);
  textCapacity_ = capacity;
}

void ChangeRecord::Overflow() {
  overflowed_ = true;
  std::vector<Run>().swap(runs_);
  texts_.reset();
  textSize_ = 0;
  textCapacity_ = 0;
}

void ChangeRecord::Close() {
  if (textSize_ < textCapacity_) MoveTexts(textSize_);
  runs_.shrink_to_fit();
}

std::size_t ChangeRecord::Bytes() const {
  return sizeof(*this) + textCapacity_ + runs_.capacity() * sizeof(Run);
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
    const std::string_view before = ReadText(texts_.get(), at);
    const std::string_view after = ReadText(texts_.get(), at);
    grid.SetCell(column, run.row, std::string(side == Side::kBefore ? before : after));
  }
}
