// slau's start-up: the command line, the application, Form1 (whose creation
// runs FormCreate), Form3 hidden until a command shows it, a data file named
// on the command line, the event loop until Form1 closes, and the matrices
// released at exit.

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <span>

#include "app/InfoOption.h"
#include "app/QtOptions.h"
#include "app/SlauArguments.h"
#include "core/Unit2.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslation.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

namespace {

constexpr int kExitUsage = 64;  // sysexits' EX_USAGE, as slau-solve

std::span<const char* const> ArgumentsAfterName(int argc, char* argv[]) {
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

int RefuseLine() {
  std::fputs(kSlauUsage, stderr);
  return kExitUsage;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Answered before the application starts, so that they need no display.
  if (AnswerInfoOption(ArgumentsAfterName(argc, argv), kSlauHelp)) return 0;
  // A wrong line, too, so that it gets the usage line without a display.
  if (!ParseSlauArguments(WithoutQtOptions(ArgumentsAfterName(argc, argv)))) return RefuseLine();

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("slau"));
  // Qt has taken its own options (-style, -platform ...) out of argv.
  const std::optional<SlauArguments> arguments = ParseSlauArguments(ArgumentsAfterName(argc, argv));
  if (!arguments) return RefuseLine();
  InstallQtRussianTranslation(application);

  ProblemState problem;
  // Form3 comes first only because the dialogs that show it must exist when
  // Form1 runs FormCreate; it stays hidden until a command shows it.
  TForm3 form3(problem);
  QtDialogs dialogs(form3);
  TForm1 form1(problem, dialogs);
  form3.SetRefineCommand([&form1] { form1.RefineSolution(); });
  form3.SetProveCommand([&form1] { form1.ProveSolution(); });
  form3.SetDiagnoseCommand([&form1](Progress& progress) { form1.DiagnoseSolution(progress); });
  form3.SetSaveCommand([&form1] { form1.SaveResults(); });
  // The file dialogs' folder and the main window's place, from run to run.
  QSettings settings(QStringLiteral("slau"), QStringLiteral("slau"));
  dialogs.KeepLastFolderIn(&settings);
  form1.KeepGeometryIn(&settings);
  form1.show();
  // Read once the event loop runs, so that an error box has the window
  // behind it.
  if (arguments->file)
    QTimer::singleShot(0, &form1, [&form1, &arguments] { form1.OpenDataFile(*arguments->file); });

  const int status = QApplication::exec();
  FreeArrays(problem);
  return status;
}
