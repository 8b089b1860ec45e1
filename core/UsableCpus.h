#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How many CPUs this process may really run on: the CPUs of its affinity
// mask (taskset, a container's cpuset), at most the CPU time its control
// group's quota grants, rounded up. The hardware's thread count alone ignores
// both, so a run confined to one CPU would start a thread per core there.
std::int32_t UsableCpus();

// The CPUs a CPU quota grants, rounded up: the text of a cgroup v2 "cpu.max"
// ("150000 100000"; "max 100000" grants no limit) or of cgroup v1's quota and
// period files joined by a space ("-1 100000" grants no limit). Nothing for
// no limit or a text that is not such a quota.
std::optional<std::int32_t> CpusOfQuota(std::string_view quotaAndPeriod);
