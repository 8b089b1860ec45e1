#pragma once

#include "core/Unit2.h"
#include "tests/ui/ScriptedDialogs.h"
#include "tests/ui/WindowDriver.h"
#include "ui/Unit1.h"

// A main window over its own problem state, its dialogs answered from a
// script, with a driver of its controls.
struct MainWindow {
  ProblemState problem;
  ScriptedDialogs dialogs{problem};
  TForm1 form{problem, dialogs};
  WindowDriver driver{form};
};
