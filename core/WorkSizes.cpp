#include "core/WorkSizes.h"

#include <algorithm>
#include <atomic>

namespace {

// Read by the worker threads of a pass while they run; set only between passes.
std::atomic<std::size_t> bytePiece{WorkSizes{}.bytePiece};
std::atomic<std::int64_t> cellsPerThread{WorkSizes{}.cellsPerThread};

void Store(const WorkSizes& sizes) {
  // A piece of no byte or a thread per no cell would never end a pass.
  bytePiece.store(std::max<std::size_t>(sizes.bytePiece, 1), std::memory_order_relaxed);
  cellsPerThread.store(std::max<std::int64_t>(sizes.cellsPerThread, 1), std::memory_order_relaxed);
}

}  // namespace

WorkSizes CurrentWorkSizes() {
  return {bytePiece.load(std::memory_order_relaxed),
          cellsPerThread.load(std::memory_order_relaxed)};
}

ScopedWorkSizes::ScopedWorkSizes(WorkSizes sizes) : previous_(CurrentWorkSizes()) { Store(sizes); }

ScopedWorkSizes::~ScopedWorkSizes() { Store(previous_); }
