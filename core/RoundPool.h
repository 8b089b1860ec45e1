#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Threads that stay for a whole solve and run one job per elimination round.
// A round runs part 0 on the calling thread and parts 1 .. Threads() - 1 on
// the helpers, and ends when every part has ended: a barrier per round, which
// is what keeps the rounds of Gaussian elimination in order.
//
// Waiting threads spin for a short while before they sleep: the rounds of a
// solve follow each other within microseconds, and waking a sleeping thread
// costs about as much as a small round.
class RoundPool {
 public:
  // threads >= 1; 1 starts no helper.
  explicit RoundPool(std::int32_t threads);
  ~RoundPool();  // joins every helper

  RoundPool(const RoundPool&) = delete;
  RoundPool& operator=(const RoundPool&) = delete;

  std::int32_t Threads() const { return threads_; }

  // Calls work(part) once for each part = 0 .. Threads() - 1 and returns when
  // all calls have returned. work must not throw: a part has no caller to
  // give the exception to.
  template <class Work>
  void Run(const Work& work) {
    RunParts([](const void* context,
                std::int32_t part) noexcept { (*static_cast<const Work*>(context))(part); },
             &work);
  }

 private:
  using Part = void (*)(const void* context, std::int32_t part) noexcept;

  void RunParts(Part part, const void* context);
  void Help(std::int32_t part);

  // Written by the caller before it opens a round, read by the helpers after.
  Part part_ = nullptr;
  const void* context_ = nullptr;
  bool stopping_ = false;

  // Apart from each other: helpers poll the one, the caller the other.
  alignas(64) std::atomic<std::uint32_t> round_{0};
  alignas(64) std::atomic<std::int32_t> unfinished_{0};

  std::int32_t threads_;  // fewer than asked when the system gave fewer
  std::vector<std::thread> helpers_;
};
