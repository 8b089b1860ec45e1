#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "core/Progress.h"

// A Progress that asks to stop from its k-th look on (k = 1: at once, 0:
// never) and notes whether a thread other than the one that made it called
// it, which a long step must never do.
class CancellingProgress : public Progress {
 public:
  explicit CancellingProgress(std::int64_t cancelAtLook) : cancelAtLook_(cancelAtLook) {}

  void Advance(std::int64_t /*done*/, std::int64_t /*total*/) override { NoteThread(); }
  bool CancelRequested() const override {
    NoteThread();
    const std::int64_t look = ++looks_;
    return cancelAtLook_ > 0 && look >= cancelAtLook_;
  }

  std::int64_t Looks() const { return looks_.load(); }
  bool CalledFromAnotherThread() const { return calledFromAnotherThread_.load(); }

 private:
  void NoteThread() const {
    if (std::this_thread::get_id() != owner_) calledFromAnotherThread_.store(true);
  }

  const std::int64_t cancelAtLook_;
  const std::thread::id owner_ = std::this_thread::get_id();
  mutable std::atomic<std::int64_t> looks_{0};
  mutable std::atomic<bool> calledFromAnotherThread_{false};
};
