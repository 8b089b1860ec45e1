#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets SLAU_THREADS, the thread count passes over rows use, for one scope,
// so a test runs on as many threads as it needs whatever the machine has.
class ScopedThreadCount {
 public:
  explicit ScopedThreadCount(const std::string& threads) {
    if (const char* old = std::getenv(kName)) old_ = old;
    ::setenv(kName, threads.c_str(), 1);
  }
  ScopedThreadCount(const ScopedThreadCount&) = delete;
  ScopedThreadCount& operator=(const ScopedThreadCount&) = delete;
  ~ScopedThreadCount() {
    if (old_) {
      ::setenv(kName, old_->c_str(), 1);
    } else {
      ::unsetenv(kName);
    }
  }

 private:
  static constexpr const char* kName = "SLAU_THREADS";
  std::optional<std::string> old_;
};
