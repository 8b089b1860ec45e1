#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/Fault.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/ThreadStartFault.h"
#include "tests/support/WindowDriver.h"
#include "ui/ProgressDialogStep.h"
#include "ui/QtDialogs.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

namespace {

// A step that runs until it is asked to stop, reporting as it goes.
void RunUntilCancelled(Progress& progress) {
  for (std::int64_t done = 0;; ++done) {
    progress.Advance(done % 100, 100);
    progress.StopIfCancelled();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

struct SeenProgress {
  QString title;
  QString label;
  QString button;
  bool modal = false;
};

// Looks at the progress dialog, then presses its cancel button.
ModalAnswers::Answer PressCancel(SeenProgress& seen) {
  return [&seen](QWidget& modal) {
    auto* dialog = qobject_cast<QProgressDialog*>(&modal);
    if (!dialog) return static_cast<QDialog&>(modal).reject();
    auto* cancel = dialog->findChild<QPushButton*>();
    seen = {dialog->windowTitle(), dialog->labelText(), cancel ? cancel->text() : QString(),
            dialog->isModal()};
    if (cancel) cancel->click();
  };
}

}  // namespace

class ProgressDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void aShortStepShowsNothing() {
    ModalAnswers answers;
    bool ran = false;
    RunWithProgressDialog("Решение системы...", [&](Progress&) { ran = true; });
    QVERIFY(ran);
    QCOMPARE(answers.Unexpected(), 0);
  }

  void aLongStepShowsTheDialogAndItsCancelStopsTheStep() {
    ModalAnswers answers;
    SeenProgress seen;
    answers.Expect(PressCancel(seen));
    QVERIFY_THROWS_EXCEPTION(Cancelled,
                             RunWithProgressDialog("Чтение файла...", RunUntilCancelled));
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(seen.title, QString("slau"));
    QCOMPARE(seen.label, QString("Чтение файла..."));
    QCOMPARE(seen.button, QString("Отмена"));
    QVERIFY(seen.modal);
  }

  void aFaultOfTheStepIsRaisedOnTheCallersThread() {
    const auto faulting = [](Progress&) { RaiseFault(FaultText::kOverflow); };
    QVERIFY_THROWS_EXCEPTION(Fault, RunWithProgressDialog("Решение системы...", faulting));
  }

  void aStepRunsOnTheCallersThreadWhenNoThreadCanBeStarted() {
    ModalAnswers answers;
    const ScopedThreadStartFault noThreads;
    std::thread::id ranOn;
    RunWithProgressDialog("Решение системы...",
                          [&](Progress&) { ranOn = std::this_thread::get_id(); });
    QCOMPARE(ranOn, std::this_thread::get_id());
    QVERIFY(noThreads.Refused() > 0);
    const auto faulting = [](Progress&) { RaiseFault(FaultText::kOverflow); };
    QVERIFY_THROWS_EXCEPTION(Fault, RunWithProgressDialog("Решение системы...", faulting));
    QCOMPARE(answers.Unexpected(), 0);
  }

  // Large enough for the conversion or the solve to show the dialog.
  void cancellingALargeSolveShowsNoResults() {
    ProblemState problem;
    TForm3 form3{problem, "."};
    QtDialogs dialogs{form3};
    TForm1 form{problem, dialogs};
    ModalAnswers answers;
    SeenProgress seen;
    answers.Expect(PressCancel(seen));
    WindowDriver(form).Perform({"Edit1=2000", "Button5", "Button1"});
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    QVERIFY2(seen.label == "Решение системы..." || seen.label == "Подготовка данных...",
             qPrintable(seen.label));
  }
};

QTEST_MAIN(ProgressDialogTest)
#include "ProgressDialogTest.moc"
