#pragma once

#include <functional>

#include "ui/commands/CommandToolkit.h"

// Runs one command; the one place where what ends a command is caught. A
// Fault is shown in the error box with its final period and what it means
// (FaultExplanation), exhausted memory
// (std::bad_alloc, or std::length_error from a container asked for more than
// it can hold) as "Out of memory.", a std::out_of_range as "Range check
// error.", and any other std::exception with its own text and a final
// period, so that nothing a command raises reaches the window toolkit. A
// cancelled command ends the same way without a box. Returns false when the
// command ended with a fault or was cancelled.
bool RunCommand(CommandToolkit& dialogs, const std::function<void()>& command);

// Runs a command as RunCommand does, with whatever the front-end does after
// each command (the Qt window shows the state again); returns what
// RunCommand returned. The grids' keys and edits run through one.
using CommandRunner = std::function<bool(const std::function<void()>& command)>;
