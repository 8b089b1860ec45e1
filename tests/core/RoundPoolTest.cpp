#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/RoundPool.h"
#include "tests/support/CaseName.h"

namespace {

// In round r part p checks that part p + 1 wrote r in the round before, and
// writes r + 1 to the other of two buffers: a round that began before the
// last one ended, or a part run twice or not at all, shows as a wrong count.
TEST(RoundPoolTest, EachRoundRunsEveryPartOnceAfterTheRoundBeforeEnded) {
  for (const std::int32_t threads : {1, 2, 3, 8, 15}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    RoundPool pool(threads);
    ASSERT_EQ(pool.Threads(), threads);
    const auto parts = static_cast<std::size_t>(threads);
    std::vector<std::int64_t> written[2] = {std::vector<std::int64_t>(parts, 0),
                                            std::vector<std::int64_t>(parts, 0)};
    std::vector<std::int64_t> wrongReads(parts, 0);
    std::int64_t r = 0;
    const auto round = [&](std::int32_t part) {
      const auto slot = static_cast<std::size_t>(part);
      if (written[r % 2][(slot + 1) % parts] != r) ++wrongReads[slot];
      written[(r + 1) % 2][slot] = r + 1;
    };
    const std::int64_t kRounds = 20000;
    for (; r < kRounds; ++r) pool.Run(round);
    EXPECT_EQ(written[kRounds % 2], std::vector<std::int64_t>(parts, kRounds));
    EXPECT_EQ(wrongReads, std::vector<std::int64_t>(parts, 0));
  }
}

TEST(RoundPoolTest, ThePartOfTheCallerRunsOnTheCallingThread) {
  RoundPool pool(4);
  std::vector<std::thread::id> ran(4);
  const auto round = [&](std::int32_t part) {
    ran[static_cast<std::size_t>(part)] = std::this_thread::get_id();
  };
  pool.Run(round);
  EXPECT_EQ(ran[0], std::this_thread::get_id());
  for (std::size_t part = 1; part < ran.size(); ++part) EXPECT_NE(ran[part], ran[0]);
}

std::int64_t ThreadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks));
}

TEST(RoundPoolTest, EveryHelperEndsWithItsPoolWhetherItRanRoundsOrNot) {
  const std::int64_t before = ThreadsOfThisProcess();
  const auto nothing = [](std::int32_t) {};
  for (int pools = 0; pools < 100; ++pools) {
    RoundPool pool(5);
    for (int r = 0; r < pools % 3; ++r) pool.Run(nothing);
  }
  EXPECT_EQ(ThreadsOfThisProcess(), before);
}

}  // namespace
