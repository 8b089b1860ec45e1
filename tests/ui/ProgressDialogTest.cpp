/*
 * Checks how a step run through RunWithProgressDialog behaves towards the user: when its dialog
 * appears, how long it stays, and how a cancel, a fault or a closed main window ends it. The call
 * blocks until the step is over, so a test queues its ModalAnswers or starts its polling timer
 * first, and those act from the event loop while the step runs elsewhere. Atomics pass signals
 * between the step and the GUI thread. The early tests call the function directly; the later ones
 * reach it through TForm1's commands.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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
  // There is no normal way out: the loop ends when StopIfCancelled throws Cancelled. The count
  // wraps, 99 being followed by 0, so the reported share never reaches the total.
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
  // Starts at the value the test rejects, so an answer that never ran cannot pass for a button
  // that is not the default.
  bool buttonIsDefault = true;
  bool busy = false;  // the bar's busy form, for a step that tells nothing
};

// Looks at the progress dialog, then presses its cancel button.
ModalAnswers::Answer PressCancel(SeenProgress& seen) {
  // The answer holds a reference to seen, which has to outlive the run. A modal window of another
  // kind is rejected, so that it cannot block the test.
  return [&seen](QWidget& modal) {
    auto* dialog = qobject_cast<QProgressDialog*>(&modal);
    if (!dialog) return static_cast<QDialog&>(modal).reject();
    auto* cancel = dialog->findChild<QPushButton*>();
    // Everything is copied before the click, because the click cancels the dialog. A missing
    // button leaves an empty text, which fails the comparison with the expected caption. Minimum
    // and maximum both 0 is how Qt asks for the busy bar.
    seen = {dialog->windowTitle(), dialog->labelText(), cancel ? cancel->text() : QString(),
            cancel && (cancel->isDefault() || cancel->autoDefault()),
            dialog->minimum() == 0 && dialog->maximum() == 0};
    if (cancel) cancel->click();
  };
}

}  // namespace

class ProgressDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void aShortStepShowsNothing() {
    // No answer is queued, so a dialog shown here would count as unexpected.
    ModalAnswers answers;
    bool ran = false;
    RunWithProgressDialog("Решение системы...", [&](Progress&) { ran = true; });
    QVERIFY(ran);
    QCOMPARE(answers.Unexpected(), 0);
  }

  void aLongStepShowsTheDialogAndItsCancelStopsTheStep() {
    ModalAnswers answers;
    SeenProgress seen;
    // Queued before the call, which does not return until the step has been cancelled.
    answers.Expect(PressCancel(seen));
    QVERIFY_THROWS_EXCEPTION(Cancelled,
                             RunWithProgressDialog("Чтение файла...", RunUntilCancelled));
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(seen.title, QString("Решение СЛАУ"));
    QCOMPARE(seen.label, QString("Чтение файла..."));
    QCOMPARE(seen.button, QString("Отмена"));
    QVERIFY(!seen.buttonIsDefault);
    QVERIFY(!seen.busy);
  }

  // Run for 0.3 s or more, the step still ends within what would only flash.
  void aStepNearlyDoneShowsNothingThoughItRunsOn() {
    ModalAnswers answers;
    RunWithProgressDialog("Решение системы...", [](Progress& progress) {
      // With 99 of 100 parts done after half a second, a proportional forecast leaves only about 5
      // ms. The sleep of 700 ms outlasts the 500 ms after which a step that reports nothing gets
      // its dialog, so it is the report that keeps the dialog away.
      progress.Advance(99, 100);
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
    });
    QCOMPARE(answers.Unexpected(), 0);
  }

  void aStepThatTellsNothingShowsTheDialogAfterHalfASecond() {
    ModalAnswers answers;
    QElapsedTimer clock;
    // Stays at -1 if no dialog comes, which fails the check for 500 ms.
    qint64 shownAfter = -1;
    SeenProgress seen;
    const ModalAnswers::Answer cancel = PressCancel(seen);
    answers.Expect([&](QWidget& dialog) {
      shownAfter = clock.elapsed();
      cancel(dialog);
    });
    clock.start();
    QVERIFY_THROWS_EXCEPTION(Cancelled, RunWithProgressDialog("Чтение файла...", [](Progress& p) {
                               // The step polls without ever calling Advance, so there is nothing
                               // to forecast from. Leaving the loop is not enough: StopIfCancelled
                               // has to throw for the caller to get Cancelled.
                               while (!p.CancelRequested()) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               }
                               p.StopIfCancelled();
                             }));
    QCOMPARE(answers.Unanswered(), 0);
    QVERIFY2(shownAfter >= 500, qPrintable(QString::number(shownAfter)));
    QVERIFY(seen.busy);
  }

  // A step started from a modal window, as the results window's buttons
  // start theirs: its buttons, pressed again, would start a second command
  // inside the first.
  void theModalWindowUnderTheDialogTakesNoClicks() {
    QDialog window;
    auto* button = new QPushButton("Уточнить", &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.setModal(true);
    window.show();
    QCOMPARE(QApplication::activeModalWidget(), &window);
    bool answered = false;
    // The timer fires from the event loop that runs during the step and looks for the progress
    // dialog among the top-level widgets, since the window beneath is modal as well.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      for (QWidget* shown : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(shown);
        // The flag is set before the simulated input, so a later tick does not repeat the click
        // and the key.
        if (answered || !dialog || !dialog->isVisible()) continue;
        answered = true;
        // Both go to the window under the dialog. If they got through, the click would raise the
        // count and Escape would close the window, which the last two checks would notice.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_Escape);
        dialog->cancel();
      }
    });
    look.start(20);
    QVERIFY_THROWS_EXCEPTION(Cancelled,
                             RunWithProgressDialog("Уточнение решения...", RunUntilCancelled));
    QVERIFY(answered);
    QCOMPARE(clicks, 0);
    QVERIFY(window.isVisible());
  }

  void theDialogStaysHalfASecondThoughTheStepEndsAtOnce() {
    // Written by the timer on the GUI thread and read by the step on its own thread, hence atomic.
    std::atomic<bool> seen{false};
    QElapsedTimer sinceShown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!seen && window->isVisible() && qobject_cast<QProgressDialog*>(window)) {
          // The clock starts before the flag is set, because the flag is what lets the step end.
          // The test on seen keeps later ticks from restarting the clock.
          sinceShown.start();
          seen = true;
        }
      }
    });
    look.start(5);
    RunWithProgressDialog("Решение системы...", [&](Progress& progress) {
      // One part in a hundred forecasts a long run, so the dialog comes up. The step then waits
      // for it and returns at once, leaving the remaining time on screen to the dialog's own
      // minimum.
      progress.Advance(1, 100);
      while (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    QVERIFY(seen);
    QVERIFY2(sinceShown.elapsed() >= 500, qPrintable(QString::number(sinceShown.elapsed())));
  }

  // The dialog stays half a second after the step: a cancel then still
  // stops the command, as the user wants.
  void aCancelJustAfterTheStepEndedStillStopsTheCommand() {
    ModalAnswers answers;
    // Two flags fix the order: shown lets the step finish, and ended lets the GUI thread cancel.
    // The step never looks for a cancel itself, so the Cancelled expected below has to come from
    // RunWithProgressDialog.
    std::atomic<bool> shown{false};
    std::atomic<bool> ended{false};
    answers.Expect([&](QWidget& dialog) {
      shown = true;
      // Keeps the event loop running while it waits; a plain spin would block the GUI thread.
      QTRY_VERIFY(ended.load());
      static_cast<QProgressDialog&>(dialog).cancel();
    });
    QVERIFY_THROWS_EXCEPTION(Cancelled,
                             RunWithProgressDialog("Решение системы...", [&](Progress& progress) {
                               progress.Advance(1, 100);
                               while (!shown)
                                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               ended = true;
                             }));
    QCOMPARE(answers.Unanswered(), 0);
  }

  void enterInTheDialogDoesNotCancel() {
    ModalAnswers answers;
    bool stillShown = false;
    answers.Expect([&](QWidget& modal) {
      // Return and the keypad's Enter are separate keys in Qt. One goes to the dialog and the
      // other to the widget with focus, if there is one, as a focused button could react by
      // itself.
      QTest::keyClick(&modal, Qt::Key_Return);
      QTest::keyClick(modal.focusWidget() ? modal.focusWidget() : &modal, Qt::Key_Enter);
      // Gives a cancel set off by the keys time to hide the dialog before its visibility is read.
      // The explicit cancel afterwards ends the step, which would otherwise run forever.
      QTest::qWait(100);
      stillShown = modal.isVisible();
      static_cast<QProgressDialog&>(modal).cancel();
    });
    QVERIFY_THROWS_EXCEPTION(Cancelled,
                             RunWithProgressDialog("Решение системы...", RunUntilCancelled));
    QCOMPARE(answers.Unanswered(), 0);
    QVERIFY(stillShown);
  }

  void closingTheMainWindowDuringALongStepAsksWhetherToStopAndQuit_data() {
    QTest::addColumn<bool>("quit");
    QTest::newRow("yes stops the step and closes the window") << true;
    QTest::newRow("no lets the step run on") << false;
  }

  void closingTheMainWindowDuringALongStepAsksWhetherToStopAndQuit() {
    QFETCH(bool, quit);
    ProblemState problem;
    TForm3 form3{problem, "."};
    QtDialogs dialogs{form3};
    TForm1 form{problem, dialogs};
    form.show();
    ModalAnswers answers;
    QString question;
    bool stepRanOn = false;
    // Closed from a call of its own: the question then comes while the
    // answers' timer is free to answer it.
    answers.Expect([&](QWidget&) { QTimer::singleShot(0, &form, [&] { form.close(); }); });
    // The answers are used in order: the progress dialog, then this question and, after "No", the
    // progress dialog again, whose cancel ends the read.
    answers.Expect([&](QWidget& box) {
      question = static_cast<QMessageBox&>(box).text();
      static_cast<QMessageBox&>(box).button(quit ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    if (!quit) {
      answers.Expect([&](QWidget& dialog) {
        stepRanOn = qobject_cast<QProgressDialog*>(&dialog) != nullptr;
        static_cast<QProgressDialog&>(dialog).cancel();
      });
    }
    // A read from a pipe that stays open and empty runs until it is stopped,
    // however fast the machine.
    QTemporaryDir folder;
    const QByteArray pipe = QFile::encodeName(folder.filePath("pipe"));
    QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
    // Opening a pipe for both reading and writing does not block on Linux. While this descriptor
    // is open the pipe has a writer, so a reader waits for data instead of meeting the end of the
    // file. It is closed only after OpenDataFile has returned.
    const int writer = open(pipe.constData(), O_RDWR);
    QVERIFY(writer >= 0);
    form.OpenDataFile(pipe.toStdString());
    close(writer);
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(question, QString("Прервать вычисления и выйти из программы?"));
    // For quit = true the window is gone and no second progress dialog was seen; for false both
    // are the other way round.
    QCOMPARE(form.isVisible(), !quit);
    QCOMPARE(stepRanOn, !quit);
  }

  void aFaultOfTheStepIsRaisedOnTheCallersThread() {
    // An exception that leaves a std::thread's function ends the program, so the fault has to be
    // carried over to the caller to be caught here.
    const auto faulting = [](Progress&) { RaiseFault(FaultKind::kOverflow); };
    QVERIFY_THROWS_EXCEPTION(Fault, RunWithProgressDialog("Решение системы...", faulting));
  }

  void aStepRunsOnTheCallersThreadWhenNoThreadCanBeStarted() {
    ModalAnswers answers;
    // Stays in force to the end of the test, so both runs below have to do without a thread.
    const ScopedThreadStartFault noThreads;
    std::thread::id ranOn;
    RunWithProgressDialog("Решение системы...",
                          [&](Progress&) { ranOn = std::this_thread::get_id(); });
    QCOMPARE(ranOn, std::this_thread::get_id());
    // Shows that a thread start was really tried and refused, so the fallback is what ran the
    // step.
    QVERIFY(noThreads.Refused() > 0);
    const auto faulting = [](Progress&) { RaiseFault(FaultKind::kOverflow); };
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
    // Only one modal window is expected. A results window opened after the cancel would count as
    // unexpected.
    answers.Expect(PressCancel(seen));
    WindowDriver(form).Perform({"Edit1=2000", "Button5", "Button1"});
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    // Which of the two steps lasts long enough to show the dialog first depends on the machine, so
    // either label will do.
    QVERIFY2(seen.label == "Решение системы..." || seen.label == "Подготовка данных...",
             qPrintable(seen.label));
  }

  // At n = 2000 the conversion and the first part of the solve ran for a
  // while with no sign of life before the progress dialog.
  void theWaitCursorShowsUntilTheProgressDialogAppears() {
    const auto waiting = [] {
      // overrideCursor() is null when no override is set, so it is tested before its shape is
      // read.
      return QApplication::overrideCursor() &&
             QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    ProblemState problem;
    TForm3 form3{problem, "."};
    QtDialogs dialogs{form3};
    TForm1 form{problem, dialogs};
    WindowDriver driver(form);
    driver.Perform({"Edit1=2000", "Button5"});
    QVERIFY(!waiting());
    ModalAnswers answers;
    // Both flags start at the value that fails, so a callback that never ran is noticed.
    bool waitingBeforeTheDialog = false;
    bool waitingWithTheDialog = true;
    answers.Expect([&](QWidget& modal) {
      waitingWithTheDialog = waiting();
      static_cast<QProgressDialog&>(modal).cancel();
    });
    // Timers run while the GUI thread waits for a long step.
    QTimer::singleShot(0, [&] { waitingBeforeTheDialog = waiting(); });
    driver.Click("Button1");
    QCOMPARE(answers.Unanswered(), 0);
    QVERIFY(waitingBeforeTheDialog);
    QVERIFY(!waitingWithTheDialog);
    QVERIFY(!waiting());
  }
};

// QTEST_MAIN supplies a main that creates the QApplication and runs the private slots. The class
// is declared in a .cpp file, so its moc output is included after it.
QTEST_MAIN(ProgressDialogTest)
#include "ProgressDialogTest.moc"
