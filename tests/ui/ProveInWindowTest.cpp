/*
 * Drives the proof of a solution's accuracy from the results window's button and checks what the
 * window then shows. The Windows fixture wires the forms around one ProblemState, and its Solve
 * fills, solves and shows a system without the main window's input. A click on the button then
 * runs the main window's proof command, whose outcome is read back from the status label and the
 * cells' tooltips. The tests cover a proof that succeeds, one that fails, one that is cancelled,
 * and the states in which the button is hidden or disabled.
 */
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>

#include "core/Progress.h"
#include "core/Unit2.h"
#include "core/WorkerThreads.h"
#include "tests/support/ModalAnswers.h"
#include "ui/QtDialogs.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

namespace {

// The windows as the program wires them: "Доказать" runs the main window's
// proof command, through the progress dialog.
struct Windows {
  // The order of the members matters: each later one is built from earlier ones, and destruction
  // runs in reverse, so problem outlives the windows that were given it.
  ProblemState problem;
  TForm3 form3{problem, ","};
  QtDialogs dialogs{form3};
  TForm1 form1{problem, dialogs};

  Windows() {
    // The command captures this, so the fixture has to stay where it was built.
    form3.SetProveCommand([this] { form1.ProveSolution(); });
  }
  ~Windows() { FreeArrays(problem); }

  // Solves [A | B] given row after row, n rows of n + 1, and shows X.
  void Solve(std::int32_t n, const std::function<Extended(std::int64_t, std::int64_t)>& entry) {
    // The sizes are set before AllocArrays, which is given nothing but problem to work from.
    problem.Order = n;
    problem.RhsCount = 1;
    AllocArrays(problem);
    for (std::int64_t i = 0; i < n; ++i) {
      // Rows are n + 1 long, with column n holding the right-hand side. For n = 2, entry(1, 2)
      // goes to index 1 * 3 + 2 = 5, the last of six.
      for (std::int64_t j = 0; j <= n; ++j) problem.Augmented[i * (n + 1) + j] = entry(i, j);
    }
    problem.Solved.Solve(problem.Augmented, problem.Solution, n, 1, NoProgress());
    // The window is shown only after Shown has been filled from the solution.
    std::copy_n(problem.Solution.Data(), n, problem.Shown.Data());
    form3.show();
  }

  // Hilbert's matrix of order n scaled to integers, b its row sums: x = 1.
  void SolveHilbert(std::int32_t n) {
    // The denominators i + j + 1 run up to 2n - 1, so their least common multiple makes every
    // entry a whole number. For n = 2 it is 6, and the rows are 6 3 | 9 and 3 2 | 5. The scale
    // fits std::int64_t up to n = 21; n = 22 would overflow it.
    std::int64_t scale = 1;
    for (std::int64_t d = 2; d < 2 * n; ++d) scale = std::lcm(scale, d);
    Solve(n, [n, scale](std::int64_t i, std::int64_t j) -> Extended {
      if (j < n) return static_cast<Extended>(scale / (i + j + 1));
      std::int64_t sum = 0;
      for (std::int64_t k = 0; k < n; ++k) sum += scale / (i + k + 1);
      return static_cast<Extended>(sum);
    });
  }

  QPushButton& Prove() const { return *form3.findChild<QPushButton*>("Button4"); }
  QString Status() const { return form3.findChild<QLabel*>("Label1")->text(); }
  QString ToolTip(int row) const {
    const QAbstractItemModel& model = *form3.findChild<QTableView*>("StringGrid1")->model();
    // A cell without a tooltip yields an invalid QVariant, which turns into an empty string; the
    // tests use that to tell that nothing is proven.
    return model.index(row, 0).data(Qt::ToolTipRole).toString();
  }
};

}  // namespace

class ProveInWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void proveShowsTheProvenDigitsAndEachCellItsInterval() {
    Windows windows;
    // 3 x = 1 and 2 y = 1: x = 1/3 is no long double, y = 1/2 is.
    windows.Solve(2, [](std::int64_t i, std::int64_t j) -> Extended {
      if (j == 2) return 1;
      // The diagonal is 3 and 2, so the condition number is 3 / 2, the 1,5 in the expected status.
      return i == j ? 3 - i : 0;
    });
    QCOMPARE(windows.Prove().text(), QString("Доказать"));
    QVERIFY(windows.Prove().isVisible() && windows.Prove().isEnabled());
    QCOMPARE(windows.ToolTip(0), QString());
    windows.Prove().click();
    QCOMPARE(windows.Status(),
             QString("Число обусловленности ≈ 1,5; доказано: верных знаков не менее 19 во всех "
                     "компонентах"));
    QCOMPARE(windows.ToolTip(0), QString("доказано: [0,333333333333333; 0,333333333333334]"));
    QCOMPARE(windows.ToolTip(1), QString("доказано: значение точное"));
    QCOMPARE(windows.form3.focusWidget(), windows.form3.findChild<QPushButton*>("BitBtn1"));
  }

  void aProofThatFailsSaysSoInRed() {
    Windows windows;
    // The condition number of Hilbert's matrix of order 16 is around 1e22, more than the roughly
    // 19 digits of an 80-bit long double can make up for.
    windows.SolveHilbert(16);
    windows.Prove().click();
    QVERIFY2(windows.Status().endsWith("; доказать не удалось: матрица слишком плохо обусловлена"),
             qPrintable(windows.Status()));
    QVERIFY(windows.form3.findChild<QLabel*>("Label1")->styleSheet().contains("color"));
    QCOMPARE(windows.ToolTip(0), QString());
  }

  void aCancelledProofLeavesTheWindowAsItWas() {
    Windows windows;
    // Large enough for the progress dialog to show: diagonally dominant.
    constexpr std::int32_t n = 1200;
    windows.Solve(n, [](std::int64_t i, std::int64_t j) -> Extended {
      if (j == n) return 1;
      // The diagonal is 2400, while the other 1199 entries of a row are below 1 each, so their sum
      // stays under 1199.
      return i == j ? 2 * n : static_cast<Extended>((i * 7 + j * 13) % 11) / 11;
    });
    const QString estimate = windows.Status();
    QString label;
    ModalAnswers answers;
    answers.Expect([&](QWidget& modal) {
      auto& dialog = static_cast<QProgressDialog&>(modal);
      label = dialog.labelText();
      dialog.cancel();
    });
    // On one thread the proof runs for seconds, so the dialog shows however
    // fast and quiet the machine is; on all of them it may end before.
    const ScopedWorkerThreads oneThread(1);
    windows.Prove().click();
    QCOMPARE(label, QString("Доказательство точности..."));
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(windows.Status(), estimate);
    QVERIFY(!windows.problem.Proof);
    QCOMPARE(windows.ToolTip(0), QString());
  }

  void proveIsHiddenBesideTheResidualAndDisabledWithoutAKeptSystem() {
    Windows windows;
    // The identity matrix with a right-hand side of ones.
    windows.Solve(2, [](std::int64_t i, std::int64_t j) -> Extended { return i == j || j == 2; });
    windows.problem.ShownResidual = true;
    // Hiding and showing again makes the window take up the changed state.
    windows.form3.hide();
    windows.form3.show();
    QVERIFY(!windows.Prove().isVisible());
    QVERIFY(windows.form3.findChild<QPushButton*>("Button1")->isHidden());
    windows.problem.ShownResidual = false;
    // Solved again with Diagnosis::kNone, which leaves no kept system for a proof to work on.
    // ShownResidual is cleared first, so the button is tested for being disabled apart from the
    // residual case.
    windows.problem.Solved.Solve(windows.problem.Augmented, windows.problem.Solution, 2, 1,
                                 NoProgress(), Diagnosis::kNone);
    windows.form3.hide();
    windows.form3.show();
    QVERIFY(!windows.Prove().isEnabled());
  }
};

QTEST_MAIN(ProveInWindowTest)
#include "ProveInWindowTest.moc"
