#include "core/axtype.h"

#include <new>
#include <stdexcept>

#include "core/Fault.h"
#include "core/MachineMemory.h"

void axtype::SetLength(std::int64_t length) {
  if (length < 0) RaiseFault(FaultKind::kRangeCheck);
  const auto newSize = static_cast<std::size_t>(length);
  if (newSize == values_.size()) return;
  if (newSize > values_.size() && !MachineCanHold(newSize, sizeof(Extended)))
    RaiseOutOfMemory(newSize, sizeof(Extended));
  try {
    // reserve first: resize alone may take up to twice the asked capacity.
    // shrink_to_fit gives a shorter array's memory back, all of it at 0.
    if (newSize > values_.capacity()) values_.reserve(newSize);
    values_.resize(newSize);
    values_.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory(newSize, sizeof(Extended));
  } catch (const std::length_error&) {
    RaiseOutOfMemory(newSize, sizeof(Extended));
  }
}
