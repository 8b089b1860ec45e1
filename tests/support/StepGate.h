#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/Progress.h"

// Holds a step that runs on another thread until the test opens the gate,
// so that the step stays pending for as long as the test needs, whatever
// the machine's speed. A step asked to stop meanwhile raises Cancelled, as a
// long step does; one held for a minute is let go, so that a test which
// waits for it without opening the gate fails instead of hanging.
class StepGate {
 public:
  // Called by the step: returns once the gate is open.
  void Pass(const Progress& progress) {
    std::unique_lock lock(mutex_);
    reached_ = true;
    const auto letGo = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!open_ && std::chrono::steady_clock::now() < letGo) {
      progress.StopIfCancelled();
      opened_.wait_for(lock, std::chrono::milliseconds(5));
    }
  }

  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

  // Whether the step has come to the gate.
  bool Reached() const {
    const std::lock_guard lock(mutex_);
    return reached_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  bool reached_ = false;
};
