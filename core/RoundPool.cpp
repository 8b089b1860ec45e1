#include "core/RoundPool.h"

#include <immintrin.h>

#include <algorithm>
#include <system_error>

namespace {

// Pause instructions a waiting thread spins through before it sleeps, some
// 50 us on Zen 3 (a pause takes about 65 cycles): the rounds of a solve
// follow each other faster than that. Measured with bench/RoundPoolBench.cpp
// on 15 threads, an empty round takes about 2 us so, and 23 us when the
// threads sleep at once and each round wakes them.
constexpr int kSpinsBeforeSleep = 2000;

// Waits until value differs from old; returns the new value.
template <class T>
T AwaitChange(const std::atomic<T>& value, T old) {
  for (int spin = 0; spin < kSpinsBeforeSleep; ++spin) {
    const T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    _mm_pause();
  }
  value.wait(old, std::memory_order_acquire);
  return value.load(std::memory_order_acquire);
}

}  // namespace

RoundPool::RoundPool(std::int32_t threads) : threads_(threads) {
  helpers_.reserve(static_cast<std::size_t>(threads - 1));
  for (std::int32_t part = 1; part < threads; ++part) {
    try {
      helpers_.emplace_back([this, part] { Help(part); });
    } catch (const std::system_error&) {
      // The helpers started so far do the work.
      threads_ = static_cast<std::int32_t>(helpers_.size()) + 1;
      break;
    }
  }
}

RoundPool::~RoundPool() {
  stopping_ = true;
  round_.fetch_add(1, std::memory_order_release);
  round_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void RoundPool::RunParts(Part part, const void* context) {
  part_ = part;
  context_ = context;
  unfinished_.store(threads_ - 1, std::memory_order_relaxed);
  round_.fetch_add(1, std::memory_order_release);
  round_.notify_all();
  part(context, 0);
  for (std::int32_t left = threads_ - 1; left != 0;) left = AwaitChange(unfinished_, left);
}

void RoundPool::Help(std::int32_t part) {
  std::uint32_t seen = 0;
  for (;;) {
    seen = AwaitChange(round_, seen);
    if (stopping_) return;
    part_(context_, part);
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) unfinished_.notify_one();
  }
}
