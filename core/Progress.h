#pragma once

#include <cstdint>
#include <exception>

// Ends a long step because the user asked to stop it. It is not a Fault: the
// command ends as a fault would, but no box is shown.
class Cancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "Cancelled"; }
};

// How a long step tells how far it has come and learns that the user wants
// it stopped. Steps call both only from the thread that runs them, never from
// their helper threads, once per row or round, so the calls must be cheap.
// This base reports nowhere and never asks to stop.
class Progress {
 public:
  virtual ~Progress() = default;

  // `done` of `total` units of the current step are complete.
  virtual void Advance(std::int64_t /*done*/, std::int64_t /*total*/) {}
  virtual bool CancelRequested() const { return false; }

  // Raises Cancelled when a stop was asked for.
  void StopIfCancelled() const {
    if (CancelRequested()) throw Cancelled();
  }
};

// The progress of a step that nobody watches. It holds no state, so every
// thread may share it.
inline Progress& NoProgress() {
  static Progress none;
  return none;
}
