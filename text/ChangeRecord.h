#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

class TextGrid;

// The data cells of one grid that one change wrote, each with its text
// before and after, so that the change can be undone and redone.
//
// A cell whose text stays is not kept, so a change costs what the cells it
// changed hold, whatever the grid's size: cells next to each other in a row
// share one address, and a text costs its bytes and one more for its length
// (a few more from 128 bytes on). A fill of "1.00" over empty cells keeps 6
// bytes a cell.
//
// The texts are kept within a limit of memory and of what the machine can
// still give; a note past either gives back all that was kept and leaves the
// record Overflowed: the change cannot be undone then, and nothing more is
// kept of it.
class ChangeRecord {
 public:
  explicit ChangeRecord(std::size_t mostBytes = std::numeric_limits<std::size_t>::max());

  // Cell (column, row), both from 1, goes from `before` to `after`.
  void Note(std::int64_t column, std::int64_t row, std::string_view before, std::string_view after);

  // Write the texts before, or after, into the grid's cells. A cell noted
  // twice gets the text of its first note on Undo and of its last on Redo.
  // The grid must not be recording into this record.
  void Undo(TextGrid& grid) const;
  void Redo(TextGrid& grid) const;

  // Gives back the room kept for more notes, once the change is done.
  void Close();

  bool Empty() const { return runs_.empty(); }
  bool Overflowed() const { return overflowed_; }
  // The memory the record holds.
  std::size_t Bytes() const;

 private:
  // Cells firstColumn .. firstColumn + count - 1 of one row; their texts
  // start at `offset` of texts_, before and after for each cell in turn.
  struct Run {
    std::int64_t row;
    std::int64_t firstColumn;
    std::int64_t count;
    std::size_t offset;
    bool emptyBefore;  // every text before is empty
    bool emptyAfter;
  };
  enum class Side { kBefore, kAfter };

  bool Grow(std::size_t textBytes);
  void MoveTexts(std::size_t capacity);
  void Overflow();
  void Apply(const Run& run, Side side, TextGrid& grid) const;

  std::size_t mostBytes_;
  std::vector<Run> runs_;
  // Bytes 0 .. textSize_ - 1 hold the texts; written without a container's
  // checks at every byte, since a fill notes millions of them.
  std::unique_ptr<char[]> texts_;
  std::size_t textSize_ = 0;
  std::size_t textCapacity_ = 0;
  bool overflowed_ = false;
};
