#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// Whether the process can still get `count` items of `bytesEach` bytes
// (AvailableMemoryBytes). Linux over-commits, so an allocation beyond the
// machine's memory would not fail but get the process killed while it is
// filled, losing everything the user typed; one beyond a limit of the
// process would fail half-way through a command.
bool MachineCanHold(std::uint64_t count, std::uint64_t bytesEach);

// Bytes the process can still take: the least of the physical memory the
// machine can give without swapping (MemAvailable), what the limit of its
// address space (RLIMIT_AS) leaves above the address space it has now, and
// what the memory limits of its cgroup and of those above it leave.
std::uint64_t AvailableMemoryBytes();

// The files of a cgroup folder that hold its memory limit and its use.
struct CgroupMemoryFiles {
  const char* limit;
  const char* usage;
};
inline constexpr CgroupMemoryFiles kCgroupV2Memory{"memory.max", "memory.current"};
// Version 1's memory controller, as on machines that have not moved to v2;
// its "no limit" is a number near 2^63, which leaves more than any machine.
inline constexpr CgroupMemoryFiles kCgroupV1Memory{"memory.limit_in_bytes",
                                                   "memory.usage_in_bytes"};

// What cgroup memory limits leave: limit - usage of the cgroup folder
// `cgroup` and of every folder above it up to `root`, the cgroup file
// system's mount, the least of them (0 when a cgroup is past its limit).
// Nothing when none of them has a limit.
std::optional<std::uint64_t> CgroupMemoryLeft(const std::filesystem::path& root,
                                              const std::filesystem::path& cgroup,
                                              const CgroupMemoryFiles& files = kCgroupV2Memory);
