#pragma once

#include <cstdint>

// How many threads the program's parallel steps may use at most: the solve's
// RoundPool and the passes over rows (ParallelRows.h) alike. Each step takes
// fewer when its work is too small to pay for them.

// The count set for this process by ScopedWorkerThreads when one is set,
// else SLAU_THREADS when it is an integer >= 1 (at most 1024), else the
// CPUs this process may run on (UsableCpus).
std::int32_t WorkerThreads();

// Sets the count for this process while it lives, and then gives back the
// count set before: tests and benchmarks run on as many threads as they
// need, whatever the machine has, without changing the environment. A count
// below 1 leaves it to SLAU_THREADS and the hardware.
class ScopedWorkerThreads {
 public:
  explicit ScopedWorkerThreads(std::int32_t threads);
  ~ScopedWorkerThreads();
  ScopedWorkerThreads(const ScopedWorkerThreads&) = delete;
  ScopedWorkerThreads& operator=(const ScopedWorkerThreads&) = delete;

 private:
  std::int32_t previous_;
};
