#include "core/MachineMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t MachineAvailableBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kibibytes = 0;
  std::string unit;
  while (meminfo >> key >> kibibytes >> unit) {
    if (key == "MemAvailable:") return kibibytes * 1024;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kUnlimited;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// RLIMIT_AS less the address space the process has now (the first field of
// /proc/self/statm, in pages).
std::uint64_t AddressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (!(statm >> pages) || pageSize <= 0) return limit.rlim_cur;
  const std::uint64_t used = pages * static_cast<std::uint64_t>(pageSize);
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

// The first number of a cgroup file; nothing for "max" or a file that is
// not there.
std::optional<std::uint64_t> CgroupNumber(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::uint64_t value = 0;
  if (in >> value) return value;
  return std::nullopt;
}

// The process's cgroup in one hierarchy: the path of its line in
// /proc/self/cgroup ("0::/path" for v2, "N:memory:/path" for v1's memory
// controller) below that hierarchy's mount in /proc/self/mountinfo, whose
// file system type is `type` and, for v1, whose options name the controller.
std::optional<std::uint64_t> OwnCgroupMemoryLeft(std::string_view lineStart, std::string_view type,
                                                 const CgroupMemoryFiles& files) {
  std::ifstream cgroups("/proc/self/cgroup");
  std::string path;
  for (std::string line; std::getline(cgroups, line);) {
    const std::size_t start = line.find(lineStart);
    if (start != std::string::npos && (start == 0 || lineStart.starts_with(':')))
      path = line.substr(start + lineStart.size());
  }
  if (path.empty()) return std::nullopt;
  const std::string separator = " - " + std::string(type) + " ";
  std::ifstream mounts("/proc/self/mountinfo");
  for (std::string line; std::getline(mounts, line);) {
    // "id parent major:minor root mountpoint options ... - type source options"
    const std::size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    if (type == "cgroup" && line.find("memory", at) == std::string::npos) continue;
    std::istringstream fields(line.substr(0, at));
    std::string id, parent, device, root, mountPoint;
    if (!(fields >> id >> parent >> device >> root >> mountPoint)) continue;
    const std::filesystem::path mount(mountPoint);
    return CgroupMemoryLeft(mount, mount / std::filesystem::path(path).relative_path(), files);
  }
  return std::nullopt;
}

// The folder without a final separator, which would make it differ from
// itself without one.
std::filesystem::path Tidy(const std::filesystem::path& folder) {
  const std::filesystem::path normal = folder.lexically_normal();
  return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

}  // namespace

std::optional<std::uint64_t> CgroupMemoryLeft(const std::filesystem::path& root,
                                              const std::filesystem::path& cgroup,
                                              const CgroupMemoryFiles& files) {
  std::optional<std::uint64_t> least;
  const std::filesystem::path top = Tidy(root);
  for (std::filesystem::path folder = Tidy(cgroup);; folder = folder.parent_path()) {
    const std::optional<std::uint64_t> most = CgroupNumber(folder / files.limit);
    if (most) {
      const std::uint64_t current = CgroupNumber(folder / files.usage).value_or(0);
      const std::uint64_t left = *most > current ? *most - current : 0;
      least = std::min(least.value_or(kUnlimited), left);
    }
    if (folder == top || folder == folder.parent_path()) return least;
  }
}

std::uint64_t AvailableMemoryBytes() {
  return std::min(
      {MachineAvailableBytes(), AddressSpaceLeft(),
       OwnCgroupMemoryLeft("0::", "cgroup2", kCgroupV2Memory).value_or(kUnlimited),
       OwnCgroupMemoryLeft(":memory:", "cgroup", kCgroupV1Memory).value_or(kUnlimited)});
}

bool MachineCanHold(std::uint64_t count, std::uint64_t bytesEach) {
  if (bytesEach != 0 && count > std::numeric_limits<std::uint64_t>::max() / bytesEach) return false;
  return count * bytesEach <= AvailableMemoryBytes();
}
