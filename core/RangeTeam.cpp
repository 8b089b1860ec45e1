#include "core/RangeTeam.h"

#include <algorithm>
#include <cmath>

namespace {

// A pass of W multiply-adds on p threads takes about W / (p r) + p c, with
// r the rate of one thread and c what each thread adds (its wake-up, its
// share of the barrier, for an elimination round the pivot row moved to its
// cache); the best p is sqrt(W / (r c)). This is r c, measured for the
// elimination's rounds on 15 cores from n = 100 to 2000. Below 2 the pass
// runs on the calling thread alone.
constexpr double kWorkPerThreadCost = 500;

}  // namespace

std::int32_t ThreadsPaying(double work, std::int32_t most) {
  const auto best = static_cast<std::int64_t>(std::sqrt(work / kWorkPerThreadCost));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(best, 1, most));
}
