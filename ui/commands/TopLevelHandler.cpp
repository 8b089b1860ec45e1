#include "TopLevelHandler.h"

#include <new>

#include "Fault.h"

bool RunCommand(Dialogs& dialogs, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const Fault& fault) {
    dialogs.ShowError(WithFinalPeriod(fault.what()));
  } catch (const std::bad_alloc&) {
    dialogs.ShowError(WithFinalPeriod(FaultText::kOutOfMemory));
  }
  return false;
}
