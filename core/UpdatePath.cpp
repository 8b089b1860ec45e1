/*
 * Settles which row-update kernel runs, from a process-wide override, the environment and the
 * CPU's abilities. The override is one atomic shared by all threads, so nested scopes must end in
 * reverse order of their start for each to restore the right value.
 */
#include "core/UpdatePath.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// -1: none set.
std::atomic<std::int32_t> pathSetInProcess{-1};

UpdatePath PathOfTheEnvironment() {
  const char* asked = std::getenv("SLAU_KERNEL");
  // Only the exact text "x87" counts; anything else yields kAvx512, which ChosenUpdatePath still
  // checks against the CPU.
  if (asked != nullptr && std::strcmp(asked, "x87") == 0) return UpdatePath::kX87;
  return UpdatePath::kAvx512;
}

}  // namespace

bool CpuHasAvx512Update() {
  // GCC's test also asks the operating system whether it saves the AVX-512
  // registers.
  static const bool has =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
      __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512ifma") &&
      __builtin_cpu_supports("avx512vbmi2");
  return has;
}

UpdatePath ChosenUpdatePath() {
  const std::int32_t set = pathSetInProcess.load(std::memory_order_relaxed);
  const UpdatePath path = set >= 0 ? static_cast<UpdatePath>(set) : PathOfTheEnvironment();
  return path == UpdatePath::kAvx512 && CpuHasAvx512Update() ? UpdatePath::kAvx512
                                                             : UpdatePath::kX87;
}

// Does not test the CPU itself, so the path should come from ChosenUpdatePath.
RowUpdate KernelOf(UpdatePath path) {
  return path == UpdatePath::kAvx512 ? SubtractScaledRowsAvx512 : SubtractScaledRowsX87;
}

// With no outer scope, previous_ is -1, and restoring it hands the choice back to the environment.
ScopedUpdatePath::ScopedUpdatePath(UpdatePath path)
    : previous_(
          pathSetInProcess.exchange(static_cast<std::int32_t>(path), std::memory_order_relaxed)) {}

ScopedUpdatePath::~ScopedUpdatePath() {
  pathSetInProcess.store(previous_, std::memory_order_relaxed);
}
