/*
 * Counts the CPUs this process may use: the affinity count, lowered to the cgroup's CPU quota when
 * one can be read. The quota files are read again on every call, and one that cannot be read
 * counts as no limit.
 */
#include "core/UsableCpus.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr std::string_view kCgroupRoot = "/sys/fs/cgroup";

// A file that cannot be opened gives empty text, which later fails to parse as a quota.
std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits must fill the whole text: "100x" stops early and is refused like "max".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::int32_t CpusOfAffinity() {
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof(cpus), &cpus) == 0) return std::max(CPU_COUNT(&cpus), 1);
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  return static_cast<std::int32_t>(std::max(std::thread::hardware_concurrency(), 1U));
}

// The folder of this process's cgroup v2 group, from its "0::/path" line.
std::string GroupFolder() {
  std::istringstream lines(FileText("/proc/self/cgroup"));
  for (std::string line; std::getline(lines, line);) {
    // Dropping three characters keeps the path's leading slash, so "0::/a" becomes
    // "/sys/fs/cgroup/a".
    if (line.rfind("0::", 0) == 0) return std::string(kCgroupRoot) + line.substr(3);
  }
  return std::string(kCgroupRoot);
}

// The quota of cgroup v2 when the group has one, else of cgroup v1's cpu
// controller, whose files hold the quota and the period apart.
std::optional<std::int32_t> CpusOfGroupQuota() {
  if (const auto cpus = CpusOfQuota(FileText(GroupFolder() + "/cpu.max"))) return cpus;
  const std::string v1 = std::string(kCgroupRoot) + "/cpu/cpu.cfs_";
  // The space makes the two files look like one cpu.max line; if either is missing, trimming
  // leaves no gap and CpusOfQuota returns nothing.
  return CpusOfQuota(FileText(v1 + "quota_us") + " " + FileText(v1 + "period_us"));
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::int32_t> CpusOfQuota(std::string_view quotaAndPeriod) {
  const std::string_view text = Trimmed(quotaAndPeriod);
  const std::size_t gap = text.find_first_of(" \n\t");
  if (gap == std::string_view::npos) return std::nullopt;
  const std::optional<std::int64_t> quota = WholeNumber(Trimmed(text.substr(0, gap)));
  const std::optional<std::int64_t> period = WholeNumber(Trimmed(text.substr(gap)));
  // "max" and v1's -1 do not parse as a positive quota: no limit.
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  // Rounds up, so a positive quota never gives 0: 150000 per 100000 is 249999 / 100000 = 2, and
  // 50000 per 100000 is 1.
  const std::int64_t cpus = (*quota + *period - 1) / *period;
  return static_cast<std::int32_t>(std::min<std::int64_t>(cpus, INT32_MAX));
}

std::int32_t UsableCpus() {
  const std::int32_t cpus = CpusOfAffinity();
  const std::optional<std::int32_t> granted = CpusOfGroupQuota();
  return granted ? std::min(cpus, *granted) : cpus;
}
