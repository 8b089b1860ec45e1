/*
 * Maps fault kinds to their texts and raises them as exceptions, which carry the kind or the byte
 * count along with the text.
 */
#include "core/Fault.h"

#include <limits>

const char* FaultText(FaultKind kind) {
  switch (kind) {
    case FaultKind::kInvalidOperation:
      return "Invalid floating point operation";
    case FaultKind::kDivisionByZero:
      return "Floating point division by zero";
    case FaultKind::kOverflow:
      return "Floating point overflow";
    case FaultKind::kRangeCheck:
      return "Range check error";
    case FaultKind::kOutOfMemory:
      return "Out of memory";
    case FaultKind::kFile:
      break;
  }
  return "File error";
}

void RaiseFault(FaultKind kind) { throw Fault(kind); }

void RaiseOutOfMemory(std::uint64_t count, std::uint64_t bytesEach) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  // Dividing first detects a product beyond 64 bits without computing it; such a request reports
  // the largest value instead of a wrapped, small one. The zero test guards that division.
  throw OutOfMemory(bytesEach != 0 && count > most / bytesEach ? most : count * bytesEach);
}

std::string WithFinalPeriod(std::string text) {
  if (!text.ends_with('.')) text += '.';
  return text;
}
