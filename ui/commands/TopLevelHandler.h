#pragma once

#include <functional>

#include "Dialogs.h"

// Runs one command. A Fault (or exhausted memory) ends it and is shown in the
// error box with its final period; nothing else in the program catches them.
// Returns false when the command ended with a fault.
bool RunCommand(Dialogs& dialogs, const std::function<void()>& command);
