#pragma once

// While it lives, every thread the calling thread tries to start is refused
// as a system out of threads refuses it (EAGAIN).
class ScopedThreadStartFault {
 public:
  ScopedThreadStartFault();
  ~ScopedThreadStartFault();
  ScopedThreadStartFault(const ScopedThreadStartFault&) = delete;
  ScopedThreadStartFault& operator=(const ScopedThreadStartFault&) = delete;

  // How many starts were refused.
  int Refused() const;
};
