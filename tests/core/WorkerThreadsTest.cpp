/*
 * Checks how WorkerThreads() settles on a count: a live ScopedWorkerThreads above 0 comes first,
 * then a whole number of at least 1 in SLAU_THREADS, then the CPUs the process may use. The tests
 * change state that outlives a test body, the environment variable and the CPU affinity, so they
 * set what they need first and clear or restore it at the end. The quota suite hands its texts
 * straight to CpusOfQuota and touches neither.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "core/UsableCpus.h"
#include "core/WorkerThreads.h"
#include "tests/support/CaseName.h"

namespace {

struct ThreadsText {
  const char* name;
  const char* value;     // nullptr: SLAU_THREADS not set
  std::int32_t threads;  // 0: the CPUs the process may use
};

void PrintTo(const ThreadsText& text, std::ostream* out) { *out << text.name; }

class WorkerThreadsTest : public testing::TestWithParam<ThreadsText> {
 protected:
  // Runs after a failed expectation too, so a row's value cannot leak into a later test of the
  // same process.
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
  // The expected fallback is asked for at run time because it depends on the machine. "64" must
  // come back as 64 even on fewer cores, while "4x" must fall back rather than count as 4.
  EXPECT_EQ(WorkerThreads(), c.threads == 0 ? UsableCpus() : c.threads);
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
    // A count of 0 hides the outer 3 without setting a count itself, so the environment's 5 shows
    // through.
    const ScopedWorkerThreads none(0);
    EXPECT_EQ(WorkerThreads(), 5);
  }
  EXPECT_EQ(WorkerThreads(), 5);
  // A plain TEST does not use the fixture above, so its TearDown does not clear the variable here.
  unsetenv("SLAU_THREADS");
}

// As under `taskset -c 0`: one thread, not one per core of the machine.
TEST(WorkerThreadsTest, AProcessBoundToOneCpuRunsOneThread) {
  unsetenv("SLAU_THREADS");
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    // Takes the lowest CPU already allowed, since CPU 0 may lie outside the mask: from {2, 3} this
    // binds to 2.
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  // The count is taken while the binding holds and compared only after the old mask is back.
  const std::int32_t threads = WorkerThreads();
  sched_setaffinity(0, sizeof(all), &all);
  EXPECT_EQ(threads, 1);
}

struct QuotaText {
  const char* name;
  const char* text;
  std::optional<std::int32_t> cpus;
};

void PrintTo(const QuotaText& quota, std::ostream* out) { *out << quota.name; }

class CpusOfQuotaTest : public testing::TestWithParam<QuotaText> {};

// 150000 over 100000 is 1.5 and gives 2; 10000 over 100000 is 0.1 and gives 1, so a small quota
// still leaves one CPU.
TEST_P(CpusOfQuotaTest, GrantsTheQuotaOverThePeriodRoundedUp) {
  EXPECT_EQ(CpusOfQuota(GetParam().text), GetParam().cpus);
}

INSTANTIATE_TEST_SUITE_P(Texts, CpusOfQuotaTest,
                         testing::Values(QuotaText{"OneCpu", "100000 100000\n", 1},
                                         QuotaText{"OneAndAHalf", "150000 100000", 2},
                                         QuotaText{"ATenth", "10000 100000", 1},
                                         QuotaText{"FourOfVersionOne", "400000\n 100000\n", 4},
                                         QuotaText{"NoLimit", "max 100000", std::nullopt},
                                         QuotaText{"NoLimitOfVersionOne", "-1\n 100000\n",
                                                   std::nullopt},
                                         QuotaText{"NoFile", "", std::nullopt},
                                         QuotaText{"NoPeriod", "100000", std::nullopt},
                                         QuotaText{"ZeroPeriod", "100000 0", std::nullopt},
                                         QuotaText{"NotNumbers", "a b", std::nullopt}),
                         CaseName());

}  // namespace
