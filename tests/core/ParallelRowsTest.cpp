#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/ParallelRows.h"
#include "core/WorkSizes.h"
#include "core/WorkerThreads.h"
#include "tests/support/CancellingProgress.h"

namespace {

// Rows times cells enough to pay for every thread a test asks for.
constexpr std::int64_t kRows = 1000;
constexpr std::int64_t kManyCells = 1000;

// A flag threads wait on. The wait ends at a deadline common to all waits,
// so that a pass that never opens it fails its checks instead of hanging.
class Gate {
 public:
  void Open() {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    opened_.wait_until(lock, deadline_, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  const std::chrono::steady_clock::time_point deadline_ =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
};

// What the rows of one pass did: how often each ran and on which threads.
class RowLog {
 public:
  explicit RowLog(std::int64_t count) : runs_(static_cast<std::size_t>(count)) {}

  void Note(std::int64_t row) {
    ++runs_[static_cast<std::size_t>(row)];
    const std::lock_guard lock(mutex_);
    threads_.insert(std::this_thread::get_id());
  }
  int Runs(std::int64_t row) const { return runs_[static_cast<std::size_t>(row)].load(); }
  std::int64_t RowsRun() const {
    std::int64_t rows = 0;
    for (const auto& runs : runs_) rows += runs.load() > 0 ? 1 : 0;
    return rows;
  }
  std::size_t ThreadCount() {
    const std::lock_guard lock(mutex_);
    return threads_.size();
  }
  bool OnlyOn(std::thread::id thread) {
    const std::lock_guard lock(mutex_);
    return threads_ == std::set<std::thread::id>{thread};
  }

 private:
  std::vector<std::atomic<int>> runs_;
  std::mutex mutex_;
  std::set<std::thread::id> threads_;
};

struct FullPassCase {
  const char* name;
  std::int64_t count;
  std::int64_t rowCells;
  std::int32_t threads;  // below 1: the machine's
};

const FullPassCase kFullPassCases[] = {
    {"NoRows", 0, kManyCells, 4},
    {"OneRow", 1, kManyCells* kManyCells, 4},
    {"TwoRows", 2, kManyCells* kManyCells, 4},
    {"ManyRowsOnFourThreads", kRows, kManyCells, 4},
    {"ManyRowsOnOneThread", kRows, kManyCells, 1},
    {"ManySmallRows", 100000, 1, 8},
    {"ZeroThreadsSetMeansTheMachinesThreads", kRows, kManyCells, 0},
    {"ANegativeSettingMeansTheMachinesThreads", kRows, kManyCells, -3},
};

TEST(RunRows, EveryRowRunsOnceWhenNoneStops) {
  for (const FullPassCase& c : kFullPassCases) {
    const ScopedWorkerThreads threads(c.threads);
    RowLog log(c.count);
    CancellingProgress progress(0);
    const RowPassEnd end = RunRows(c.count, c.rowCells, progress, [&](std::int64_t row) {
      log.Note(row);
      return true;
    });
    EXPECT_EQ(end.stoppedAt, c.count) << c.name;
    EXPECT_FALSE(end.raised) << c.name;
    for (std::int64_t row = 0; row < c.count; ++row) ASSERT_EQ(log.Runs(row), 1) << c.name << row;
    EXPECT_FALSE(progress.CalledFromAnotherThread()) << c.name;
  }
}

struct OneThreadCase {
  const char* name;
  std::int64_t count;
  std::int64_t rowCells;
  std::int32_t threads;
};

// Below two threads' worth of cells a pass stays on the caller.
constexpr std::int64_t kUnderTwoThreadsWorth = 2 * WorkSizes{}.cellsPerThread - 1;
const OneThreadCase kOneThreadCases[] = {
    {"FewCells", 100, 100, 8},
    {"JustUnderTwoThreadsWorth", kUnderTwoThreadsWorth, 1, 8},
    {"NoCellsCountAsOne", kUnderTwoThreadsWorth, 0, 8},
    {"OneRowHoweverLarge", 1, kManyCells* kManyCells, 8},
    {"OneThreadSet", kRows, kManyCells, 1},
};

TEST(RunRows, FewCellsOrOneThreadSetKeepEveryRowOnTheCallingThread) {
  for (const OneThreadCase& c : kOneThreadCases) {
    const ScopedWorkerThreads threads(c.threads);
    RowLog log(c.count);
    RunRows(c.count, c.rowCells, NoProgress(), [&](std::int64_t row) {
      log.Note(row);
      return true;
    });
    EXPECT_TRUE(log.OnlyOn(std::this_thread::get_id())) << c.name;
  }
}

// Each thread's first row waits until three threads have taken a row, which
// only happens when the pass runs on three threads at once.
TEST(RunRows, ManyCellsRunOnAsManyThreadsAsSet) {
  const ScopedWorkerThreads threads(3);
  RowLog log(kRows);
  Gate threeThreads;
  RunRows(kRows, kManyCells, NoProgress(), [&](std::int64_t row) {
    log.Note(row);
    if (log.ThreadCount() == 3) threeThreads.Open();
    threeThreads.Wait();
    return true;
  });
  EXPECT_EQ(log.ThreadCount(), 3u);
}

enum class Stop { kReturnFalse, kRaise };

struct StoppingRow {
  std::int64_t row;
  Stop how;
};

struct StopCase {
  const char* name;
  std::vector<StoppingRow> stops;  // in ascending rows
};

const StopCase kStopCases[] = {
    {"OneRowReturnsFalse", {{500, Stop::kReturnFalse}}},
    {"OneRowRaises", {{500, Stop::kRaise}}},
    {"TheFirstRowStopsAfterTheSecond", {{0, Stop::kReturnFalse}, {1, Stop::kReturnFalse}}},
    {"TheLastRowRaises", {{kRows - 1, Stop::kRaise}}},
    {"AnEarlierFalseBeatsALaterRaise", {{300, Stop::kReturnFalse}, {301, Stop::kRaise}}},
    {"AnEarlierRaiseBeatsALaterFalse", {{300, Stop::kRaise}, {700, Stop::kReturnFalse}}},
    {"TheFirstOfSeveralRaisesIsTheOneReported",
     {{400, Stop::kRaise}, {401, Stop::kRaise}, {900, Stop::kRaise}}},
};

std::string RaisedText(const std::exception_ptr& raised) {
  try {
    std::rethrow_exception(raised);
  } catch (const std::exception& error) {
    return error.what();
  }
}

// The first stopping row ends only after the second one has stopped, so the
// pass sees a later row stop first and must still end at the earlier one.
TEST(RunRows, APassEndsAtTheFirstRowInOrderThatStopped) {
  const ScopedWorkerThreads threads(4);
  for (const StopCase& c : kStopCases) {
    RowLog log(kRows);
    Gate secondStopped;
    const RowPassEnd end = RunRows(kRows, kManyCells, NoProgress(), [&](std::int64_t row) {
      log.Note(row);
      for (std::size_t k = 0; k < c.stops.size(); ++k) {
        if (c.stops[k].row != row) continue;
        if (k == 0 && c.stops.size() > 1) secondStopped.Wait();
        if (k == 1) secondStopped.Open();
        if (c.stops[k].how == Stop::kRaise) throw std::runtime_error(std::to_string(row));
        return false;
      }
      return true;
    });

    const StoppingRow& first = c.stops.front();
    EXPECT_EQ(end.stoppedAt, first.row) << c.name;
    if (first.how == Stop::kRaise) {
      ASSERT_TRUE(end.raised) << c.name;
      EXPECT_EQ(RaisedText(end.raised), std::to_string(first.row)) << c.name;
    } else {
      EXPECT_FALSE(end.raised) << c.name;
    }
    for (std::int64_t row = 0; row <= first.row; ++row) {
      ASSERT_EQ(log.Runs(row), 1) << c.name << " row " << row;
    }
    for (std::int64_t row = first.row + 1; row < kRows; ++row) {
      ASSERT_LE(log.Runs(row), 1) << c.name << " row " << row;
    }
  }
}

// On one thread the caller looks for a cancel after each row, so a cancel
// at its k-th look ends the pass after exactly k rows.
TEST(RunRows, OnOneThreadACancelAtTheKthLookEndsAfterKRows) {
  const ScopedWorkerThreads threads(1);
  for (const std::int64_t k : {1, 2, 10, 100}) {
    RowLog log(100);
    CancellingProgress progress(k);
    EXPECT_THROW(RunRows(100, 1, progress,
                         [&](std::int64_t row) {
                           log.Note(row);
                           return true;
                         }),
                 Cancelled)
        << k;
    EXPECT_EQ(log.RowsRun(), k);
    EXPECT_EQ(progress.Looks(), k);
  }
}

// The helpers' rows are slow and start only once the caller has looked for
// the cancel, so they are still running when it asks to stop.
TEST(RunRows, ACancelIsRaisedOnlyOnceNoRowIsRunningAnyMore) {
  const ScopedWorkerThreads threads(4);
  const std::thread::id caller = std::this_thread::get_id();
  for (const std::int64_t k : {1, 3}) {
    CancellingProgress progress(k);
    Gate cancelSeen;
    std::atomic<int> running{0};
    std::atomic<std::int64_t> rowsRun{0};
    const auto work = [&](std::int64_t) {
      ++running;
      if (std::this_thread::get_id() == caller) {
        if (progress.Looks() == k - 1) cancelSeen.Open();
      } else {
        cancelSeen.Wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      ++rowsRun;
      --running;
      return true;
    };
    EXPECT_THROW(RunRows(kRows, kManyCells, progress, work), Cancelled) << k;
    EXPECT_EQ(running.load(), 0) << k;
    EXPECT_LT(rowsRun.load(), kRows) << k;
    EXPECT_FALSE(progress.CalledFromAnotherThread()) << k;
  }
}

}  // namespace
