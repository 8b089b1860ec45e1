#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// What ended a command: the kind decides what the fault means for the user,
// whatever its text says.
enum class FaultKind {
  kInvalidOperation,  // the three where the x87 unit would trap
  kDivisionByZero,
  kOverflow,
  kRangeCheck,   // a size or index the arrays cannot have
  kOutOfMemory,  // OutOfMemory tells how much was asked for
  kFile,         // a file operation; its text names the file and the error
};

// The English text of a fault of `kind`, as the error box and slau-solve
// show it: "Floating point overflow", ... A file fault brings its own.
const char* FaultText(FaultKind kind);

// A fault that ends the current command and reaches the top-level handler,
// which shows its text in an error box. Raised where the x87 unit would trap
// (invalid operation, division by zero, overflow), by the runtime's range and
// memory checks, and by file errors.
class Fault : public std::runtime_error {
 public:
  explicit Fault(FaultKind kind) : Fault(kind, FaultText(kind)) {}
  Fault(FaultKind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  FaultKind Kind() const { return kind_; }

 private:
  FaultKind kind_;
};

[[noreturn]] void RaiseFault(FaultKind kind);

// "Out of memory", with how many bytes were asked for (0 when not known), so
// that the user learns how far the machine falls short.
class OutOfMemory : public Fault {
 public:
  explicit OutOfMemory(std::uint64_t neededBytes)
      : Fault(FaultKind::kOutOfMemory), neededBytes_(neededBytes) {}
  std::uint64_t NeededBytes() const { return neededBytes_; }

 private:
  std::uint64_t neededBytes_;
};

// Raises OutOfMemory for `count` items of `bytesEach` bytes.
[[noreturn]] void RaiseOutOfMemory(std::uint64_t count, std::uint64_t bytesEach);

// The text the top-level handler shows: the fault's text with a final period,
// unless it already ends in one.
std::string WithFinalPeriod(std::string text);
