#pragma once

#include <cstddef>

// Makes the first allocation through operator new of at least `bytes` on the
// calling thread, while it lives, raise what `raise` raises instead. It
// injects a fault where work on a real amount of data takes its memory, and
// only there: Qt's own small allocations on the way pass.
class ScopedAllocationFault {
 public:
  using Raise = void (*)();
  ScopedAllocationFault(std::size_t bytes, Raise raise);
  ~ScopedAllocationFault();
  ScopedAllocationFault(const ScopedAllocationFault&) = delete;
  ScopedAllocationFault& operator=(const ScopedAllocationFault&) = delete;

  // Whether the fault has been raised.
  bool Raised() const;
};
