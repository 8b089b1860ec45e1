#include "axtype.h"

#include <unistd.h>

#include <fstream>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "Fault.h"

namespace {

// Bytes of physical memory the machine can still give without swapping.
// Linux over-commits, so an allocation beyond this would not fail but get the
// process killed while the new elements are zero-filled.
std::uint64_t AvailableMemoryBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kibibytes = 0;
  std::string unit;
  while (meminfo >> key >> kibibytes >> unit) {
    if (key == "MemAvailable:") return kibibytes * 1024;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

bool MachineCanHold(std::int64_t length) {
  const auto elements = static_cast<std::uint64_t>(length);
  constexpr std::uint64_t kElementBytes = sizeof(Extended);
  if (elements > std::numeric_limits<std::uint64_t>::max() / kElementBytes) return false;
  return elements * kElementBytes <= AvailableMemoryBytes();
}

}  // namespace

void axtype::SetLength(std::int64_t length) {
  if (length < 0) RaiseFault(FaultText::kRangeCheck);
  const auto newSize = static_cast<std::size_t>(length);
  if (newSize == values_.size()) return;
  if (newSize > values_.size() && !MachineCanHold(length)) RaiseFault(FaultText::kOutOfMemory);
  try {
    // reserve first: resize alone may take up to twice the asked capacity.
    // shrink_to_fit gives a shorter array's memory back, all of it at 0.
    if (newSize > values_.capacity()) values_.reserve(newSize);
    values_.resize(newSize);
    values_.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    RaiseFault(FaultText::kOutOfMemory);
  } catch (const std::length_error&) {
    RaiseFault(FaultText::kOutOfMemory);
  }
}
