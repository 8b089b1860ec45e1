#pragma once

#include <QString>
#include <functional>

#include "core/Progress.h"

// Runs a command's long step on a thread of its own, so that the windows
// keep repainting, taking no input meanwhile. Once the step is expected, at
// its pace so far, to run on for at least 0.5 s more, a progress dialog
// shows how much of its work is done (its busy bar while the step tells
// nothing of its progress); it then stays at least 0.5 s, and its
// "Отмена" button (not the default: Enter does not press it) asks the step
// to stop (it then raises Cancelled, also when the step had just ended). The dialog takes the input
// as a modal one would, but the main window's close button still reaches the window. Returns when
// the step has ended, raising on this thread what it raised.
void RunWithProgressDialog(const QString& what, const std::function<void(Progress&)>& work);

// Whether a step's progress dialog shows now, and asking that step to stop:
// for a window that closes meanwhile.
bool LongStepShowing();
void CancelLongStep();
