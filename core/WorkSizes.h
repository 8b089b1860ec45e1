#pragma once

#include <cstddef>
#include <cstdint>

// The sizes that long steps cut their work into: a text is read, split into
// lines and written in pieces of `bytePiece` bytes, and a pass over rows takes
// another thread for every `cellsPerThread` cells. Large enough that each
// piece pays for a system call or a thread; tests and fuzzing make them small
// so that small inputs cross every piece's edge and run on several threads.
struct WorkSizes {
  std::size_t bytePiece = std::size_t{1} << 20;
  // Below this many cells a thread costs more to start than it saves: a cell
  // takes some tens of nanoseconds, a thread some tens of microseconds.
  std::int64_t cellsPerThread = 16384;
};

// The sizes in force: those of the innermost ScopedWorkSizes, else the
// defaults above.
WorkSizes CurrentWorkSizes();

// Sets the sizes for this process while it lives, then gives back those set
// before.
class ScopedWorkSizes {
 public:
  explicit ScopedWorkSizes(WorkSizes sizes);
  ~ScopedWorkSizes();
  ScopedWorkSizes(const ScopedWorkSizes&) = delete;
  ScopedWorkSizes& operator=(const ScopedWorkSizes&) = delete;

 private:
  WorkSizes previous_;
};
