#pragma once

#include <cstdint>

// Whether the machine can still give `count` items of `bytesEach` bytes from
// its physical memory. Linux over-commits, so an allocation beyond that would
// not fail but get the process killed while it is filled, losing everything
// the user typed.
bool MachineCanHold(std::uint64_t count, std::uint64_t bytesEach);

// Bytes of physical memory the machine can still give without swapping.
std::uint64_t AvailableMemoryBytes();
