#include "tests/support/AllocationFault.h"

#include <cstdlib>
#include <new>

namespace {

// Armed while raise is set; it is cleared before raising, so the fault
// fires once and the handler's own allocations pass.
thread_local std::size_t faultBytes = 0;
thread_local ScopedAllocationFault::Raise raiseFault = nullptr;
thread_local bool raised = false;

void* Allocate(std::size_t size) {
  if (raiseFault != nullptr && size >= faultBytes) {
    const ScopedAllocationFault::Raise raise = raiseFault;
    raiseFault = nullptr;
    raised = true;
    raise();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

ScopedAllocationFault::ScopedAllocationFault(std::size_t bytes, Raise raise) {
  faultBytes = bytes;
  raised = false;
  raiseFault = raise;
}

ScopedAllocationFault::~ScopedAllocationFault() { raiseFault = nullptr; }

bool ScopedAllocationFault::Raised() const { return raised; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
// The nothrow forms too, or they would come from the sanitizer's allocator
// while the deletes above free them. They never fault: what asks for them
// (a sort's scratch buffer) does without when it gets none.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
