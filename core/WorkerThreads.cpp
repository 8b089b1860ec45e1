/*
 * Swaps a process-wide thread count in and out by scopes, which must therefore nest; while it is
 * 0, each WorkerThreads call reads the environment again.
 */
#include "core/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "core/UsableCpus.h"

namespace {

constexpr long kMostThreads = 1024;

// 0: none set.
std::atomic<std::int32_t> threadsSetInProcess{0};

std::int32_t ThreadsOfTheEnvironment() {
  if (const char* asked = std::getenv("SLAU_THREADS")) {
    char* end = nullptr;
    const long threads = std::strtol(asked, &end, 10);
    // "8x" stops at the x and so falls through to UsableCpus; 5000 becomes 1024 before the
    // narrowing cast.
    if (end != asked && *end == '\0' && threads >= 1) {
      return static_cast<std::int32_t>(std::min(threads, kMostThreads));
    }
  }
  return UsableCpus();
}

}  // namespace

std::int32_t WorkerThreads() {
  const std::int32_t threads = threadsSetInProcess.load(std::memory_order_relaxed);
  return threads >= 1 ? threads : ThreadsOfTheEnvironment();
}

// A count of -2 is stored as 0, which hides an outer scope's 4 rather than inheriting it.
ScopedWorkerThreads::ScopedWorkerThreads(std::int32_t threads)
    : previous_(threadsSetInProcess.exchange(std::max(threads, 0), std::memory_order_relaxed)) {}

ScopedWorkerThreads::~ScopedWorkerThreads() {
  threadsSetInProcess.store(previous_, std::memory_order_relaxed);
}
