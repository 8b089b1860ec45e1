#pragma once

#include <functional>

#include "ui/commands/CommandToolkit.h"

// Runs one command. A Fault (or exhausted memory) ends it and is shown in the
// error box with its final period; nothing else in the program catches them.
// A cancelled command ends the same way without a box. Returns false when
// the command ended with a fault or was cancelled.
bool RunCommand(CommandToolkit& dialogs, const std::function<void()>& command);
