#pragma once

#include <QString>
#include <functional>

#include "core/Progress.h"

// Runs a command's long step on a thread of its own, so that the windows
// keep repainting. A step that ends within about 0.3 s shows nothing and
// takes no input meanwhile; a longer one shows a modal progress dialog whose
// "Отмена" button asks the step to stop (it then raises Cancelled). Returns
// when the step has ended, raising on this thread what the step raised.
void RunWithProgressDialog(const QString& what, const std::function<void(Progress&)>& work);
