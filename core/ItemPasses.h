#pragma once

#include <algorithm>
#include <cstdint>

#include "core/RangeTeam.h"

// Items a pass of ForItemsInPasses takes on the team: a few per thread.
inline std::int64_t ItemsPerPass(const RangeTeam& team) {
  constexpr std::int64_t kItemsPerThread = 8;
  return team.Threads() * kItemsPerThread;
}

// Runs work(item, slot) for item = 0 .. items - 1 on the team's threads, in
// passes of ItemsPerPass items, slot = the item's place in its pass (for
// room kept per item of a pass); after each pass, on the calling thread,
// passed(first, end) for the items it ran, so that a long step can tell its
// progress and stop between passes. `itemCost` is about how many x87
// multiply-adds one item takes; work must not throw.
template <class Work, class Passed>
void ForItemsInPasses(RangeTeam& team, std::int64_t items, std::int64_t itemCost, const Work& work,
                      const Passed& passed) {
  const std::int64_t perPass = ItemsPerPass(team);
  for (std::int64_t first = 0; first < items; first += perPass) {
    const std::int64_t end = std::min(items, first + perPass);
    team.ForRanges(end - first, itemCost, [&](std::int64_t begin, std::int64_t stop) {
      for (std::int64_t slot = begin; slot < stop; ++slot) work(first + slot, slot);
    });
    passed(first, end);
  }
}
