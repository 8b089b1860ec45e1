#pragma once

#include "core/Unit2.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowDriver.h"
#include "ui/Unit1.h"

// The main window as the program starts it, with a scripted user.
struct MainWindow {
  ProblemState problem;
  ScriptedDialogs dialogs{problem};
  TForm1 form{problem, dialogs};
  WindowDriver driver{form};
};
