#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A fault that ends the current command and reaches the top-level handler,
// which shows its text in an error box. Raised where the x87 unit would trap
// (invalid operation, division by zero, overflow), by the runtime's range and
// memory checks, and by file errors.
class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace FaultText {
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kOverflow = "Floating point overflow";
inline constexpr const char* kRangeCheck = "Range check error";
inline constexpr const char* kOutOfMemory = "Out of memory";
}  // namespace FaultText

[[noreturn]] void RaiseFault(const char* text);

// "Out of memory", with how many bytes were asked for (0 when not known), so
// that the user learns how far the machine falls short.
class OutOfMemory : public Fault {
 public:
  explicit OutOfMemory(std::uint64_t neededBytes)
      : Fault(FaultText::kOutOfMemory), neededBytes_(neededBytes) {}
  std::uint64_t NeededBytes() const { return neededBytes_; }

 private:
  std::uint64_t neededBytes_;
};

// Raises OutOfMemory for `count` items of `bytesEach` bytes.
[[noreturn]] void RaiseOutOfMemory(std::uint64_t count, std::uint64_t bytesEach);

// The text the top-level handler shows: the fault's text with a final period,
// unless it already ends in one.
std::string WithFinalPeriod(std::string text);
