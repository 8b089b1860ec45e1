#include "core/Fault.h"

#include <limits>

void RaiseFault(const char* text) { throw Fault(text); }

void RaiseOutOfMemory(std::uint64_t count, std::uint64_t bytesEach) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  throw OutOfMemory(bytesEach != 0 && count > most / bytesEach ? most : count * bytesEach);
}

std::string WithFinalPeriod(std::string text) {
  if (!text.ends_with('.')) text += '.';
  return text;
}
