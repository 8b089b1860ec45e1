#include "ui/commands/TopLevelHandler.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "core/Fault.h"
#include "core/Progress.h"
#include "ui/commands/FaultExplanation.h"

namespace {

void ShowFault(CommandToolkit& toolkit, const Fault& fault) {
  toolkit.ShowError(WithFinalPeriod(fault.what()) + FaultExplanation(fault));
}

}  // namespace

bool RunCommand(CommandToolkit& toolkit, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const Cancelled&) {
    // The user stopped the command: it ends as on a fault, without a box.
  } catch (const Fault& fault) {
    ShowFault(toolkit, fault);
  } catch (const std::bad_alloc&) {
    ShowFault(toolkit, OutOfMemory(0));
  } catch (const std::length_error&) {
    // A container asked for more than it can ever hold: memory, too.
    ShowFault(toolkit, OutOfMemory(0));
  } catch (const std::out_of_range&) {
    // An index the runtime's checks caught.
    ShowFault(toolkit, Fault(FaultKind::kRangeCheck));
  } catch (const std::exception& other) {
    // Whatever else ends a command ends it too, rather than the program.
    toolkit.ShowError(WithFinalPeriod(other.what()));
  }
  return false;
}
