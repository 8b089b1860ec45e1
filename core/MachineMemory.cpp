#include "core/MachineMemory.h"

#include <unistd.h>

#include <fstream>
#include <limits>
#include <string>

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

bool MachineCanHold(std::uint64_t count, std::uint64_t bytesEach) {
  if (bytesEach != 0 && count > std::numeric_limits<std::uint64_t>::max() / bytesEach) return false;
  return count * bytesEach <= AvailableMemoryBytes();
}
