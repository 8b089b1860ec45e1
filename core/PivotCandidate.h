#pragma once

#include <cmath>
#include <cstdint>

#include "core/Extended.h"

// The largest |a(i, j)| met by a scan and where it stands. The magnitude
// starts below every |a| so that the first entry scanned is taken.
struct PivotCandidate {
  Extended magnitude = -1;
  std::int64_t row = 0;
  std::int64_t column = 0;

  // Meets a(row, j) = value, scanning a row in column order: only a strictly
  // larger entry replaces, so a tie keeps the entry met first.
  void Meet(Extended value, std::int64_t j) {
    const Extended candidate = std::fabs(value);
    if (candidate > magnitude) {
      magnitude = candidate;
      column = j;
    }
  }
};

// Merges the candidate of a part of the scan that comes later in row-major
// order, with the same tie rule as Meet: a(k, k), which starts the block,
// wins every tie, and otherwise the first entry in row-major order.
inline void KeepFirstLargest(PivotCandidate& best, const PivotCandidate& later) {
  if (later.magnitude > best.magnitude) best = later;
}
