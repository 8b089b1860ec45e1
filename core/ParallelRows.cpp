#include "core/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/WorkSizes.h"
#include "core/WorkerThreads.h"

namespace {

// The threads a pass over `count` rows gets: enough to give each a fair share
// of cells, and no more than WorkerThreads().
std::int64_t ThreadsForPass(std::int64_t count, std::int64_t rowCells) {
  const std::int64_t cells = count * std::max<std::int64_t>(rowCells, 1);
  return std::clamp<std::int64_t>(
      cells / CurrentWorkSizes().cellsPerThread, 1,
      std::min<std::int64_t>(WorkerThreads(), std::max<std::int64_t>(count, 1)));
}

// The state the threads of one pass share.
class RowPass {
 public:
  RowPass(std::int64_t count, const std::function<bool(std::int64_t)>& work)
      : count_(count), work_(work), stoppedAt_(count), raisedRow_(count) {}

  // Runs rows until none is left; the caller's thread also reports and looks
  // for a cancel after each of its rows.
  void Work(Progress* progress) {
    for (std::int64_t row = Take(); row < count_; row = Take()) {
      Run(row);
      if (progress == nullptr) continue;
      progress->Advance(done_.load(std::memory_order_relaxed), count_);
      if (progress->CancelRequested()) cancelled_.store(true);
    }
  }

  bool WasCancelled() const { return cancelled_.load(); }
  RowPassEnd End() const {
    const std::int64_t stoppedAt = stoppedAt_.load();
    return {stoppedAt, raisedRow_ == stoppedAt ? raised_ : nullptr};
  }

 private:
  // The next row to run, or count_ when the pass is over: rows after one
  // that stopped are not taken.
  std::int64_t Take() {
    if (cancelled_.load(std::memory_order_relaxed)) return count_;
    const std::int64_t row = next_.fetch_add(1);
    return row < stoppedAt_.load() ? row : count_;
  }

  void Run(std::int64_t row) {
    bool goOn = false;
    try {
      goOn = work_(row);
    } catch (...) {
      const std::lock_guard lock(raisedMutex_);
      if (row < raisedRow_) {
        raisedRow_ = row;
        raised_ = std::current_exception();
      }
    }
    if (!goOn) StopAt(row);
    done_.fetch_add(1, std::memory_order_relaxed);
  }

  void StopAt(std::int64_t row) {
    std::int64_t stopped = stoppedAt_.load();
    while (row < stopped && !stoppedAt_.compare_exchange_weak(stopped, row)) {
    }
  }

  const std::int64_t count_;
  const std::function<bool(std::int64_t)>& work_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<std::int64_t> done_{0};
  std::atomic<std::int64_t> stoppedAt_;
  std::atomic<bool> cancelled_{false};
  std::mutex raisedMutex_;
  std::int64_t raisedRow_;
  std::exception_ptr raised_;
};

}  // namespace

RowPassEnd RunRows(std::int64_t count, std::int64_t rowCells, Progress& progress,
                   const std::function<bool(std::int64_t)>& work) {
  RowPass pass(count, work);
  {
    std::vector<std::jthread> helpers;
    const std::int64_t threads = ThreadsForPass(count, rowCells);
    for (std::int64_t t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back([&pass] { pass.Work(nullptr); });
      } catch (const std::system_error&) {
        break;  // the threads started so far do the work
      }
    }
    pass.Work(&progress);
  }
  if (pass.WasCancelled()) throw Cancelled();
  return pass.End();
}
