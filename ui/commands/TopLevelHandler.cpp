#include "ui/commands/TopLevelHandler.h"

#include <new>

#include "core/Fault.h"
#include "core/Progress.h"

bool RunCommand(CommandToolkit& dialogs, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const Fault& fault) {
    dialogs.ShowError(WithFinalPeriod(fault.what()));
  } catch (const std::bad_alloc&) {
    dialogs.ShowError(WithFinalPeriod(FaultText::kOutOfMemory));
  } catch (const Cancelled&) {
    // The user stopped the command: it ends as on a fault, without a box.
  }
  return false;
}
