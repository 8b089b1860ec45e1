#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front of it; the header's size keeps the
// alignment operator new promises.
constexpr std::size_t kHeader = alignof(std::max_align_t);
// What glibc's allocator spends on each block, besides rounding.
constexpr std::int64_t kBookkeeping = 16;

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> allocations{0};
std::atomic<std::int64_t> peakBytes{0};

std::int64_t Cost(std::size_t size) { return static_cast<std::int64_t>(size) + kBookkeeping; }

}  // namespace

std::int64_t AllocationCounter::LiveBytes() { return liveBytes.load(); }

std::int64_t AllocationCounter::Allocations() { return allocations.load(); }

std::int64_t AllocationCounter::PeakBytes() { return peakBytes.load(); }

void AllocationCounter::ResetPeak() { peakBytes.store(liveBytes.load()); }

void* operator new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  const std::int64_t live = liveBytes += Cost(size);
  std::int64_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  ++allocations;
  return block + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  liveBytes -= Cost(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

// The nothrow forms count through the ones above, or they would come from the
// sanitizer's allocator without the header the deletes above expect.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }
