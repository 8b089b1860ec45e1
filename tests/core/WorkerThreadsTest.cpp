#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "core/WorkerThreads.h"
#include "tests/support/CaseName.h"

namespace {

struct ThreadsText {
  const char* name;
  const char* value;     // nullptr: SLAU_THREADS not set
  std::int32_t threads;  // 0: the hardware's count
};

void PrintTo(const ThreadsText& text, std::ostream* out) { *out << text.name; }

class WorkerThreadsTest : public testing::TestWithParam<ThreadsText> {
 protected:
  void TearDown() override { unsetenv("SLAU_THREADS"); }
};

// Each case runs in a process of its own under CTest, so setting the
// environment races with no other thread.
TEST_P(WorkerThreadsTest, TakesAWholeNumberOfAtLeastOneFromTheEnvironment) {
  const ThreadsText& c = GetParam();
  if (c.value == nullptr) {
    unsetenv("SLAU_THREADS");
  } else {
    setenv("SLAU_THREADS", c.value, 1);
  }
  const auto hardware =
      static_cast<std::int32_t>(std::max(std::thread::hardware_concurrency(), 1U));
  EXPECT_EQ(WorkerThreads(), c.threads == 0 ? hardware : c.threads);
}

INSTANTIATE_TEST_SUITE_P(
    Values, WorkerThreadsTest,
    testing::Values(ThreadsText{"Unset", nullptr, 0}, ThreadsText{"One", "1", 1},
                    ThreadsText{"Seven", "7", 7}, ThreadsText{"MoreThanTheCores", "64", 64},
                    ThreadsText{"Zero", "0", 0}, ThreadsText{"Negative", "-3", 0},
                    ThreadsText{"Empty", "", 0}, ThreadsText{"NotANumber", "all", 0},
                    ThreadsText{"TrailingText", "4x", 0}),
    CaseName());

TEST(WorkerThreadsTest, AScopedCountWinsOverTheEnvironmentUntilItsScopeEnds) {
  setenv("SLAU_THREADS", "5", 1);
  {
    const ScopedWorkerThreads three(3);
    EXPECT_EQ(WorkerThreads(), 3);
    {
      const ScopedWorkerThreads two(2);
      EXPECT_EQ(WorkerThreads(), 2);
    }
    EXPECT_EQ(WorkerThreads(), 3);
    const ScopedWorkerThreads none(0);
    EXPECT_EQ(WorkerThreads(), 5);
  }
  EXPECT_EQ(WorkerThreads(), 5);
  unsetenv("SLAU_THREADS");
}

}  // namespace
