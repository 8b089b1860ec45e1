// slau's start-up: the application, Form1 (whose creation runs FormCreate),
// Form3 hidden until a command shows it, the event loop until Form1 closes,
// and the matrices released at exit.

#include <QApplication>

#include "core/Unit2.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslation.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("slau"));
  InstallQtRussianTranslation(application);

  ProblemState problem;
  // Form3 comes first only because the dialogs that show it must exist when
  // Form1 runs FormCreate; it stays hidden until a command shows it.
  TForm3 form3(problem);
  QtDialogs dialogs(form3);
  TForm1 form1(problem, dialogs);
  form1.show();

  const int status = QApplication::exec();
  FreeArrays(problem);
  return status;
}
