#pragma once

#include <cstdint>
#include <vector>

#include "core/Extended.h"

// A growable flat array of Extended. Matrices are stored in it row after row.
// Lengths are 64-bit so that no order of a system can wrap them.
class axtype {
 public:
  std::int64_t Length() const { return static_cast<std::int64_t>(values_.size()); }

  // Growing keeps the existing elements and zero-fills the new ones;
  // shrinking cuts the tail; a length already right leaves the array
  // untouched; 0 releases the storage.
  // A negative length raises "Range check error"; a length whose bytes the
  // machine cannot give raises "Out of memory" before anything is allocated.
  void SetLength(std::int64_t length);

  Extended* Data() { return values_.data(); }
  const Extended* Data() const { return values_.data(); }

  // Element by 0-based index.
  Extended& operator[](std::int64_t index) { return values_[static_cast<std::size_t>(index)]; }
  const Extended& operator[](std::int64_t index) const {
    return values_[static_cast<std::size_t>(index)];
  }

 private:
  std::vector<Extended> values_;
};
