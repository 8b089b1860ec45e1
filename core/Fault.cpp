#include "core/Fault.h"

void RaiseFault(const char* text) { throw Fault(text); }

std::string WithFinalPeriod(std::string text) {
  if (!text.ends_with('.')) text += '.';
  return text;
}
