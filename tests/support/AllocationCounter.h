#pragma once

#include <cstdint>

// Counts what the program takes from the heap through operator new, so that
// a test can see what an operation costs in memory. The counts include a
// bookkeeping cost per block like the C library's allocator.
namespace AllocationCounter {

// Bytes of the blocks now allocated, bookkeeping included.
std::int64_t LiveBytes();
// Blocks allocated since the program started.
std::int64_t Allocations();
// The most LiveBytes reached since the last ResetPeak (or the start).
std::int64_t PeakBytes();
void ResetPeak();

}  // namespace AllocationCounter
