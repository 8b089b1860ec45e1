/*
 * Checks the results window TForm3 by itself, with its grid, status line, buttons and chart. A
 * test fills a ProblemState, either by writing the shown numbers directly or by solving a small
 * system, gives it to the form and reads the widgets back by their object names. The form keeps
 * looking at that same state, so a command that changes it changes what is shown next. Where a
 * solve leaves its accuracy figures for later, a diagnose command works them out beside the
 * window's event loop, and such tests use atomics or a gate to follow it.
 */
#include <QApplication>
#include <QAtomicInt>
#include <QChartView>
#include <QClipboard>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "core/SolveSystem.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/StepGate.h"
#include "tests/support/WindowDriver.h"
#include "ui/Unit3.h"
#include "ui/commands/ResultsStatus.h"

namespace {

// A solution of two rows and one column: 0.5 and -1.25.
ProblemState TwoByOneSolution() {
  // Nothing is solved here; the window's grid takes its numbers from Shown. Both values are exact
  // in binary, so their texts come out without rounding.
  ProblemState problem;
  problem.Order = 2;
  problem.RhsCount = 1;
  problem.Shown.SetLength(2);
  problem.Shown[0] = 0.5L;
  problem.Shown[1] = -1.25L;
  return problem;
}

QList<QStringList> ShownCells(TForm3& form) {
  // The grid takes its contents when the form is shown, so the showing has to come before the
  // reading. The form stays visible afterwards.
  form.show();
  return WindowDriver(form).Texts("StringGrid1").cells;
}

// An n x m result whose elements, row after row, take the values of
// `texts` in turn.
ProblemState ResultOfValues(std::int32_t n, std::int32_t m, const QStringList& texts) {
  ProblemState problem;
  problem.Order = n;
  problem.RhsCount = m;
  // One factor is widened first, so that the product is worked out in 64 bits.
  problem.Shown.SetLength(std::int64_t{n} * problem.RhsCount);
  for (std::int64_t k = 0; k < problem.Shown.Length(); ++k) {
    // The texts repeat row by row: with 4 columns and 4 texts, k % 4 is the column, so each column
    // holds one value throughout. strtold keeps the extended range, without which
    // -1.23456789012345E-4931 would become zero.
    problem.Shown[k] = std::strtold(texts[static_cast<int>(k % texts.size())].toLatin1(), nullptr);
  }
  return problem;
}

// The width the view's own delegate asks for the cell's text.
int WidthTheTextNeeds(const QTableView& grid, const QModelIndex& index) {
  // The measure comes from the delegate and so includes the margins it puts around the text; a
  // bare font width would be too small.
  QStyleOptionViewItem option;
  option.initFrom(&grid);
  option.font = grid.font();
  option.fontMetrics = grid.fontMetrics();
  return grid.itemDelegateForIndex(index)->sizeHint(option, index).width();
}

// [[1, 1], [1, 1 + d]] x = [2, 2 + d]: x = (1, 1), kappa = (2 + d)^2 / d.
void SolveNearlySingular(ProblemState& problem, Extended d) {
  problem.Order = 2;
  problem.RhsCount = 1;
  // The order and the number of right sides must be set before this call, as the arrays are sized
  // by them.
  AllocArrays(problem);
  // The rows stand one after another, each with its right side as the last element: (1, 1, 2) and
  // (1, 1 + d, 2 + d).
  const Extended entries[] = {1, 1, 2, 1, 1 + d, 2 + d};
  std::copy(std::begin(entries), std::end(entries), problem.Augmented.Data());
  problem.Solved.Solve(problem.Augmented, problem.Solution, 2, 1, NoProgress());
  // The window shows Shown and not Solution, so the result has to be copied over.
  std::copy_n(problem.Solution.Data(), 2, problem.Shown.Data());
}

// Tridiagonal 1, 4, 1 of order 8 with x(i) = 20 * 2^(-6 (i - 1)): its last
// components are certain of fewer digits than the norm.
void SolveSpreadSolution(ProblemState& problem) {
  const std::int32_t n = 8;
  problem.Order = n;
  problem.RhsCount = 1;
  AllocArrays(problem);
  // Here i starts at 0, so the values fall from 20 over 20 / 64 = 0.3125 down to 20 / 2^42, about
  // 4.5e-12.
  const auto x = [](std::int64_t i) { return std::ldexp(20.0L, static_cast<int>(-6 * i)); };
  for (std::int64_t i = 0; i < n; ++i) {
    // A row takes n + 1 = 9 elements: eight coefficients and the right side.
    Extended* row = problem.Augmented.Data() + i * (n + 1);
    std::fill(row, row + n + 1, Extended{0});
    row[i] = 4;
    // The right side is built up as the row times the known x, which makes x the solution. For the
    // first row this is 4 * 20 + 0.3125 = 80.3125.
    row[n] = 4 * x(i);
    // The comma joins both assignments into one statement, so the condition governs the two of
    // them. The first row has no left neighbour and the last no right one.
    if (i > 0) row[i - 1] = 1, row[n] += x(i - 1);
    if (i + 1 < n) row[i + 1] = 1, row[n] += x(i + 1);
  }
  problem.Solved.Solve(problem.Augmented, problem.Solution, n, 1, NoProgress());
  std::copy_n(problem.Solution.Data(), n, problem.Shown.Data());
}

// A window beside a solve whose figures a gate holds pending; its
// "Уточнить" and "Доказать" count their runs.
struct HeldFigures {
  ProblemState problem;
  StepGate gate;  // outlives the window, whose closing stops the diagnosis
  TForm3 form{problem, ","};
  int runs = 0;

  HeldFigures() {
    SolveNearlySingular(problem, 0x1p-50);
    // The system is solved a second time because the helper's own solve works out the figures at
    // once, while kLater leaves them pending.
    problem.Solved.Solve(problem.Augmented, problem.Solution, 2, 1, NoProgress(),
                         Diagnosis::kLater);
    form.SetDiagnoseCommand([this](Progress& progress) {
      // The diagnosis waits here until the test opens the gate or the progress is cancelled; only
      // after the gate does it work the figures out.
      gate.Pass(progress);
      problem.Solved.Diagnose(problem.Solution, progress);
    });
    form.SetRefineCommand([this] { ++runs; });
    form.SetProveCommand([this] { ++runs; });
    form.show();
    // Waits until the diagnosis stands at the gate, so that a test starts with figures that are
    // surely pending. A failure here leaves just the constructor, not the test.
    QTRY_VERIFY(gate.Reached());
  }
};

}  // namespace

// The widgets are named as follows: StringGrid1 is the table, Label1 the status line, BitBtn1 the
// OK button, Button1 refines, Button2 saves, Button3 switches between table and chart, and Button4
// proves.
class ResultsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void numbersUseTheGivenDecimalSeparator_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::newRow("comma") << "," << QList<QStringList>{{"0,5"}, {"-1,25"}};
    QTest::newRow("point") << "." << QList<QStringList>{{"0.5"}, {"-1.25"}};
  }

  void numbersUseTheGivenDecimalSeparator() {
    QFETCH(QString, separator);
    QFETCH(QList<QStringList>, cells);
    const ProblemState problem = TwoByOneSolution();
    TForm3 form(problem, separator);
    QCOMPARE(ShownCells(form), cells);
    const GridTexts texts = WindowDriver(form).Texts("StringGrid1");
    // The labels count from 1 and carry two leading spaces, which belong to the expected text.
    QCOMPARE(texts.rowLabels, (QStringList{"  1", "  2"}));
    QCOMPARE(texts.columnLabels, QStringList{"  1"});
  }

  // Run by CTest once more in a Russian locale; elsewhere it has nothing to show.
  void theSystemLocaleGivesTheDecimalSeparator() {
    // With another decimal sign the test could not tell the locale's separator from a fixed one,
    // so it is skipped.
    if (QLocale::system().decimalPoint() != ",") QSKIP("the system locale writes no decimal comma");
    const ProblemState problem = TwoByOneSolution();
    TForm3 form(problem);
    QCOMPARE(ShownCells(form).front().front(), QString("0,5"));
  }

  void eachShowingTakesTheSizesAnew() {
    ProblemState problem = TwoByOneSolution();
    TForm3 form(problem, ".");
    QCOMPARE(ShownCells(form).size(), 2);
    form.hide();
    // The state is changed behind the hidden form, without telling it. The next showing must read
    // the sizes again, or a second row would remain.
    problem.Order = 1;
    problem.Shown.SetLength(1);
    QCOMPARE(ShownCells(form), (QList<QStringList>{{"0.5"}}));
  }

  void okHasTheFocusAndEnterClosesTheModalWindow() {
    const ProblemState problem = TwoByOneSolution();
    TForm3 form(problem, ".");
    ModalAnswers answers;
    QString focused, caption;
    answers.Expect([&](QWidget& modal) {
      focused = modal.focusWidget() ? modal.focusWidget()->objectName() : QString();
      caption = modal.windowTitle();
      // The key goes to whatever widget has the focus, as a user's would. That this closes the
      // window proves that OK takes it.
      QTest::keyClick(modal.focusWidget(), Qt::Key_Return);
    });
    // Returns only after the window is closed, so the answer has to be queued before. The argument
    // becomes the caption, spaces included.
    form.ShowModal("   Результат решения ");
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(focused, QString("BitBtn1"));
    QCOMPARE(caption, QString("   Результат решения "));
    QVERIFY(!form.isVisible());
  }

  void theGridFollowsEveryEdgeAndOkTheBottomRightCorner() {
    const ProblemState problem = TwoByOneSolution();
    TForm3 form(problem, ".");
    form.show();
    // Until the window is exposed its layout may still change, and the geometries noted below
    // would be of no use for comparing.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget& grid = WindowDriver(form).Grid("StringGrid1");
    QWidget& ok = *form.findChild<QPushButton*>("BitBtn1");
    const QRect gridBefore = grid.geometry();
    const QRect okBefore = ok.geometry();

    const QSize growth(40, 30);
    form.resize(form.size() + growth);
    // The top left corner of the grid stays while its right and bottom edges move by 40 and 30. OK
    // keeps its size and moves by the same amounts.
    QCOMPARE(grid.geometry(), gridBefore.adjusted(0, 0, growth.width(), growth.height()));
    QCOMPARE(ok.geometry(), okBefore.translated(growth.width(), growth.height()));
  }

  void everyTextShowsWholeInItsColumn_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("a third") << 3 << 1 << QStringList{"0.333333333333333333333"};
    QTest::newRow("a residual with its exponent") << 2 << 1 << QStringList{"-1.83186799063151E-15"};
    QTest::newRow("narrow and wide columns side by side")
        << 4 << 4 << QStringList{"1", "-1.23456789012345E-4931", "2", "123456789012345"};
    // The widest text stands neither first nor last, so a width taken from the end rows alone
    // would be too small.
    QTest::newRow("the widest text in a middle row")
        << 5 << 1 << QStringList{"1", "2", "-8.88888888888888E-300", "4", "5"};
    QTest::newRow("small numbers keep the designed width") << 2 << 2 << QStringList{"1", "-2"};
    // Four-digit row numbers test the row header's width as well as that of the cells.
    QTest::newRow("order 2000") << 2000 << 1 << QStringList{"7", "-0.000123456789012345", "0.5"};
    QTest::newRow("more columns than the screen shows")
        << 3 << 40 << QStringList{"-1.11111111111111E+100"};
  }

  void everyTextShowsWholeInItsColumn() {
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(QStringList, values);
    const ProblemState problem = ResultOfValues(n, m, values);
    TForm3 form(problem, ",");
    form.setWindowTitle(" Числа должны быть очень малы. ");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView& grid = WindowDriver(form).Grid("StringGrid1");
    // The default section size is the designed width: a column may grow beyond it but not fall
    // below it.
    const int designWidth = grid.horizontalHeader()->defaultSectionSize();
    for (int column = 0; column < m; ++column) {
      QVERIFY(grid.columnWidth(column) >= designWidth);
      for (int row = 0; row < n; ++row) {
        const QModelIndex cell = grid.model()->index(row, column);
        // The cell's rectangle is compared with what the delegate asks for, so a text that would
        // be cut short fails here and is named in the message.
        QVERIFY2(grid.visualRect(cell).width() >= WidthTheTextNeeds(grid, cell),
                 qPrintable(cell.data().toString()));
      }
    }
    const QHeaderView& rows = *grid.verticalHeader();
    // The style puts its header margin on both sides of a label, hence twice.
    const int headerMargins =
        2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &rows);
    QVERIFY(rows.width() >= designWidth);
    // The last row's number has the most digits, so its label stands for all of them.
    QVERIFY(rows.width() >=
            rows.fontMetrics().horizontalAdvance(QString("  %1").arg(n)) + headerMargins);
  }

  void theWindowWidensToItsColumnsUpToTheScreen_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("allShow");
    QTest::newRow("three wide columns fit") << 3 << true;
    QTest::newRow("forty wide columns scroll") << 40 << false;
  }

  void theWindowWidensToItsColumnsUpToTheScreen() {
    QFETCH(int, columns);
    QFETCH(bool, allShow);
    const ProblemState problem = ResultOfValues(30, columns, {"-1.5E-15"});
    TForm3 form(problem, ",");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView& grid = WindowDriver(form).Grid("StringGrid1");
    const int screenWidth = form.screen()->availableGeometry().width();
    QVERIFY(form.width() <= screenWidth);
    // length() is the sum of the column widths. Comparing it with the viewport tells whether all
    // columns are visible without scrolling.
    QCOMPARE(grid.horizontalHeader()->length() <= grid.viewport()->width(), allShow);
    QCOMPARE(grid.horizontalScrollBar()->isVisible(), !allShow);
    // With more columns than fit, the window must take nearly the whole width: at least 921 pixels
    // on a screen of 1024.
    if (!allShow) QVERIFY(form.width() >= screenWidth * 9 / 10);
  }

  void theStatusLineShowsOnOneLineWhereTheScreenHasRoom() {
    ProblemState problem = ResultOfValues(2, 4, {"-1.5E-19", "2.5E-18", "0", "-3.25E-17"});
    // With this flag the status line speaks of the residual of the columns, and four columns make
    // its text long.
    problem.ShownResidual = true;
    TForm3 form(problem, ",");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto& status = *form.findChild<QLabel*>("Label1");
    QVERIFY(!status.text().isEmpty());
    // The text is measured once as the label would wrap it and once as a single line. Equal
    // heights mean that nothing was wrapped.
    const QRect needed = status.fontMetrics().boundingRect(
        status.contentsRect(), int(status.alignment()) | Qt::TextWordWrap, status.text());
    QCOMPARE(needed.height(), status.fontMetrics().boundingRect(status.text()).height());
  }

  void theWindowIsAtLeastAsWideAsItsCaption() {
    // A single short number asks for little width, so it is the caption that has to widen the
    // window.
    const ProblemState problem = ResultOfValues(1, 1, {"1"});
    TForm3 form(problem, ",");
    const QString caption = " Числа должны быть очень малы. ";
    // The caption has to be set before the showing, where the width is worked out.
    form.setWindowTitle(caption);
    form.show();
    QVERIFY(form.width() > QFontMetrics(QApplication::font()).horizontalAdvance(caption));
  }

  void theResultsGridCopiesButTakesNoTyping() {
    const ProblemState problem = TwoByOneSolution();
    TForm3 form(problem, ",");
    const QList<QStringList> shown = ShownCells(form);
    QTableView& grid = WindowDriver(form).Grid("StringGrid1");
    grid.selectAll();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // Rows are joined by a line break, and the numbers are copied with the window's own decimal
    // separator.
    QCOMPARE(QApplication::clipboard()->text(), QString("0,5\n-1,25"));

    // Pasting, typing and deleting need a current cell to act on; without one the unchanged cells
    // would prove nothing.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QApplication::clipboard()->setText("9");
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&grid, "7");
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(WindowDriver(form).Texts("StringGrid1").cells, shown);
  }

  void ctrlCAndCtrlAReachTheGridWhileOkHasTheFocus() {
    const ProblemState problem = TwoByOneSolution();
    TForm3 form(problem, ",");
    form.show();
    QWidget* focused = form.focusWidget();
    QCOMPARE(focused, form.findChild<QPushButton*>("BitBtn1"));
    // Emptied first, so that a text left by an earlier copy cannot pass for this one.
    QApplication::clipboard()->clear();
    // The key is sent to OK, which has the focus, and must still reach the grid. Before Ctrl+A
    // just the current cell is copied, here the first one.
    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("0,5"));
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("0,5\n-1,25"));
    QCOMPARE(form.focusWidget(), focused);
  }

  void theCurrentCellOfAnEarlierShowingDoesNotCarryOver() {
    const ProblemState problem = TwoByOneSolution();
    TForm3 form(problem, ",");
    form.show();
    QTableView& grid = WindowDriver(form).Grid("StringGrid1");
    // Leaves the second row current and everything selected, so that both would be noticed if they
    // lasted until the next showing.
    grid.setCurrentIndex(grid.model()->index(1, 0));
    grid.selectAll();
    form.hide();
    form.show();
    QCOMPARE(grid.currentIndex(), grid.model()->index(0, 0));
    QCOMPARE(grid.selectionModel()->selectedIndexes(), QModelIndexList{grid.currentIndex()});
  }

  void theStatusLineTellsTheConditionAndTurnsRedWhenItIsPoor_data() {
    QTest::addColumn<double>("d");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("red");
    // For d = 0.5 the condition number is 2.5^2 / 0.5 = 12.5, shown as 13.
    QTest::newRow("well conditioned")
        << 0.5 << "Число обусловленности ≈ 13; верных знаков" << false;
    // For d = 2^-56 it is about 4 * 2^56 = 2.9e17. The sum 1 + 2^-56 needs the extended type, as a
    // double would round it to 1 and make the matrix singular.
    QTest::newRow("ill conditioned")
        << 0x1p-56 << "Число обусловленности ≈ 2,9·10¹⁷; решение может быть неточным" << true;
  }
  void theStatusLineTellsTheConditionAndTurnsRedWhenItIsPoor() {
    QFETCH(double, d);
    QFETCH(QString, start);
    QFETCH(bool, red);
    ProblemState problem;
    SolveNearlySingular(problem, d);
    TForm3 form(problem, ",");
    form.show();
    const QLabel& status = *form.findChild<QLabel*>("Label1");
    QVERIFY2(status.text().startsWith(start), qPrintable(status.text()));
    // The colour is set through the style sheet, so the word "color" in it stands for the red
    // text.
    QCOMPARE(status.styleSheet().contains("color"), red);
    QVERIFY(status.geometry().top() >=
            form.findChild<QWidget*>("StringGrid1")->geometry().bottom());
  }

  void cellsLessAccurateThanTheNormAreMarkedWithTheirBound() {
    ProblemState problem;
    SolveSpreadSolution(problem);
    TForm3 form(problem, ",");
    form.show();
    const QAbstractItemModel& model = *form.findChild<QTableView*>("StringGrid1")->model();
    const QModelIndex first = model.index(0, 0);
    const QModelIndex last = model.index(7, 0);
    // The first component is the largest and carries no mark: the model gives no background and an
    // empty tool tip for it.
    QVERIFY(!model.data(first, Qt::BackgroundRole).isValid());
    QVERIFY(model.data(first, Qt::ToolTipRole).toString().isEmpty());
    QCOMPARE(model.data(last, Qt::BackgroundRole).value<QColor>(),
             QGuiApplication::palette().color(QPalette::ToolTipBase));
    QVERIFY2(model.data(last, Qt::ToolTipRole).toString().startsWith("погрешность не более "),
             qPrintable(model.data(last, Qt::ToolTipRole).toString()));
    // The model counts from 0 and the status line from 1, so row 7 is named x(8).
    QVERIFY2(form.findChild<QLabel*>("Label1")->text().endsWith(": x(8)"),
             qPrintable(form.findChild<QLabel*>("Label1")->text()));
  }

  void aSolveThatLeftItsDiagnosticsForLaterShowsXAndThenTheFigures() {
    ProblemState problem;
    problem.Order = 300;
    problem.RhsCount = 1;
    AllocArrays(problem);
    for (std::int64_t i = 0; i < 300; ++i) {
      // Each row has 301 elements, the last being the right side. The diagonal is 4 and the others
      // follow (7i + 3j) mod 5: element (1, 2) lies at index 303 and is 13 mod 5 = 3.
      for (std::int64_t j = 0; j < 301; ++j)
        problem.Augmented[i * 301 + j] = i == j ? 4 : static_cast<Extended>((i * 7 + j * 3) % 5);
    }
    problem.Solved.Solve(problem.Augmented, problem.Solution, 300, 1, NoProgress(),
                         Diagnosis::kLater);
    std::copy_n(problem.Solution.Data(), 300, problem.Shown.Data());
    TForm3 form(problem, ",");
    // The count is atomic because the command runs outside the thread that checks it.
    QAtomicInt runs = 0;
    form.SetDiagnoseCommand([&](Progress& progress) {
      runs.fetchAndAddRelaxed(1);
      problem.Solved.Diagnose(problem.Solution, progress);
    });
    const QLabel& status = *form.findChild<QLabel*>("Label1");
    form.show();
    // Read without waiting: the solution must be there at once, whether or not the figures are
    // ready.
    QCOMPARE(WindowDriver(form).Texts("StringGrid1").cells.size(), 300);
    QTRY_VERIFY2(status.text().startsWith("Число обусловленности ≈ "), qPrintable(status.text()));
    // The figures are worked out once for a showing, not again when the status line is updated.
    QCOMPARE(runs.loadRelaxed(), 1);
    QVERIFY(form.findChild<QPushButton*>("Button1")->isEnabled());
  }

  void closingTheWindowStopsARunningDiagnosisAndWaitsForIt() {
    ProblemState problem;
    SolveNearlySingular(problem, 0.5);
    problem.Solved.Solve(problem.Augmented, problem.Solution, 2, 1, NoProgress(),
                         Diagnosis::kLater);
    TForm3 form(problem, ",");
    QAtomicInt started = 0;
    QAtomicInt stopped = 0;
    // A diagnosis that runs until it is asked to stop.
    form.SetDiagnoseCommand([&](Progress& progress) {
      started.storeRelaxed(1);
      while (!progress.CancelRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Set after the loop has seen the request, so 1 means that the command really noticed the
      // cancelling.
      stopped.storeRelaxed(1);
      // Cancelled leaves by way of an exception, before any figures exist, so they must still
      // count as pending at the end.
      throw Cancelled();
    });
    form.show();
    QTRY_COMPARE(started.loadRelaxed(), 1);
    form.accept();
    // Compared at once and not with QTRY: accept() itself has to wait for the diagnosis. Otherwise
    // the command could go on using the test's local variables after they are gone.
    QCOMPARE(stopped.loadRelaxed(), 1);
    QVERIFY(problem.Solved.DiagnosisPending());
  }

  // Each button that waits for the figures.
  void aCancelledWaitForTheFiguresLeavesTheWindowAsItWasAndTheFiguresStillCome_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Уточнить") << "Button1";
    QTest::newRow("Доказать") << "Button4";
  }

  void aCancelledWaitForTheFiguresLeavesTheWindowAsItWasAndTheFiguresStillCome() {
    QFETCH(QString, button);
    HeldFigures held;
    TForm3& form = held.form;
    const QLabel& status = *form.findChild<QLabel*>("Label1");
    const QList<QStringList> cells = WindowDriver(form).Texts("StringGrid1").cells;

    QString title;
    QString label;
    QString cancel;
    // Starts at a value that the dialog is not expected to have, so that the 0 compared below must
    // come from it.
    int maximum = -1;
    ModalAnswers answers;
    answers.Expect([&](QWidget& modal) {
      auto& dialog = static_cast<QProgressDialog&>(modal);
      title = dialog.windowTitle();
      label = dialog.labelText();
      maximum = dialog.maximum();
      // The window under the dialog takes no clicks meanwhile.
      QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
      // OK would close the window if the click got through; that it stays visible is checked after
      // the dialog.
      QTest::mouseClick(form.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
      auto& cancelButton = *dialog.findChild<QPushButton*>();
      cancel = cancelButton.text();
      cancelButton.click();
    });
    // The click comes back only when the waiting dialog has gone, so the answer must be queued
    // already.
    form.findChild<QPushButton*>(button)->click();
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(title, QString("Решение СЛАУ"));
    QCOMPARE(label, QString("Оценка точности..."));
    QCOMPARE(cancel, QString("Отмена"));
    // A range from 0 to 0 makes Qt show a busy bar, as the length of the wait is not known.
    QCOMPARE(maximum, 0);
    QCOMPARE(held.runs, 0);
    QVERIFY(form.isVisible());
    // The status line ends in the single character "…", while the dialog's label above uses three
    // dots. The comparisons are exact, so the two are not interchangeable.
    QCOMPARE(status.text(), QString("оценка точности…"));
    QCOMPARE(WindowDriver(form).Texts("StringGrid1").cells, cells);

    // Cancelling ended just the wait: the diagnosis still stands at the gate, and opening it lets
    // the figures arrive.
    held.gate.Open();
    QTRY_VERIFY2(status.text().startsWith("Число обусловленности ≈ "), qPrintable(status.text()));
    // The cancelled press must not be made good once the figures are there.
    QCOMPARE(held.runs, 0);
    // With the figures there, the button works at once.
    form.findChild<QPushButton*>(button)->click();
    QCOMPARE(held.runs, 1);
    QCOMPARE(answers.Unexpected(), 0);
  }

  void closingTheWindowDuringAWaitForTheFiguresClosesItWithoutTheButtonsWork() {
    HeldFigures held;
    TForm3& form = held.form;
    ModalAnswers answers;
    bool dialogGone = false;
    answers.Expect([&](QWidget& dialog) {
      // The main window is closed from inside the dialog's own event loop, so it has to take the
      // dialog down with it.
      form.close();
      dialogGone = !dialog.isVisible();
    });
    form.findChild<QPushButton*>("Button1")->click();
    QCOMPARE(answers.Unanswered(), 0);
    QVERIFY(dialogGone);
    QVERIFY(!form.isVisible());
    QCOMPARE(held.runs, 0);
    // The gate was never opened, so closing must have stopped the diagnosis before it reached its
    // work.
    QVERIFY(held.problem.Solved.DiagnosisPending());
  }

  void theStatusSaysTheFiguresAreComingWhileTheyArePending() {
    ProblemState problem;
    SolveNearlySingular(problem, 0.5);
    problem.Solved.Solve(problem.Augmented, problem.Solution, 2, 1, NoProgress(),
                         Diagnosis::kLater);
    // The status text is first checked without a window, which shows that it comes from the state
    // alone.
    QCOMPARE(QString::fromStdString(StatusOf(problem, ",").text), QString("оценка точности…"));
    TForm3 form(problem, ",");
    form.show();
    // Without a diagnose command nothing works them out; "Уточнить" would.
    QCOMPARE(form.findChild<QLabel*>("Label1")->text(), QString("оценка точности…"));
    QVERIFY(form.findChild<QPushButton*>("Button1")->isEnabled());
  }

  void refineRunsItsCommandAndShowsTheRefinedSolution() {
    ProblemState problem;
    SolveNearlySingular(problem, 0x1p-50);
    TForm3 form(problem, ",");
    int runs = 0;
    form.SetRefineCommand([&] {
      ++runs;
      // Refine improves Solution in place. The command then has to copy it to Shown, or the grid
      // would keep the old numbers.
      problem.Solved.Refine(problem.Solution, NoProgress());
      std::copy_n(problem.Solution.Data(), 2, problem.Shown.Data());
    });
    form.show();
    auto& refine = *form.findChild<QPushButton*>("Button1");
    QCOMPARE(refine.text(), QString("Уточнить"));
    QVERIFY(refine.isVisible() && refine.isEnabled());
    refine.click();
    QCOMPARE(runs, 1);
    // After the refinement both components must print as a plain "1", with no rounding digits
    // left.
    QCOMPARE(WindowDriver(form).Texts("StringGrid1").cells, (QList<QStringList>{{"1"}, {"1"}}));
    QVERIFY(form.findChild<QLabel*>("Label1")->text().endsWith(
        "после уточнения решение верно до последнего знака расширенной точности"));
    QVERIFY2(!refine.isEnabled(), "nothing is left to refine");
    // A disabled button cannot keep the focus, so it must go to OK for Enter to close the window.
    QCOMPARE(form.focusWidget(), form.findChild<QPushButton*>("BitBtn1"));
  }

  void saveRunsItsCommandAndLeavesTheWindowOpenWithOkFocused() {
    ProblemState problem;
    SolveNearlySingular(problem, 0.5);
    TForm3 form(problem, ",");
    int runs = 0;
    form.SetSaveCommand([&] { ++runs; });
    form.show();
    auto& save = *form.findChild<QPushButton*>("Button2");
    QCOMPARE(save.text(), QString("Сохранить…"));
    QVERIFY(save.isVisible() && save.isEnabled());
    save.setFocus();
    QTest::keyClick(&save, Qt::Key_Return);
    // The wait lets the event loop turn, so the command may run after the key press and need not
    // run within it.
    QTRY_COMPARE(runs, 1);
    QVERIFY(form.isVisible());
    QCOMPARE(form.focusWidget(), form.findChild<QPushButton*>("BitBtn1"));
    QVERIFY(save.geometry().top() >= form.findChild<QLabel*>("Label1")->geometry().bottom());
  }

  void chartShowsEachColumnInTheGridsPlaceAndTheHoverNamesRowAndValue() {
    ProblemState problem;
    problem.Order = 3;
    problem.RhsCount = 2;
    AllocArrays(problem);
    // Row after row in two columns: the first column is 1, 0.5, 1/3 and the second -2, 4, 8.
    const Extended shown[] = {1, -2, 0.5L, 4, 1.0L / 3, 8};
    std::copy(std::begin(shown), std::end(shown), problem.Shown.Data());
    TForm3 form(problem, ",");
    form.show();
    auto& toggle = *form.findChild<QPushButton*>("Button3");
    QCOMPARE(toggle.text(), QString("График"));
    toggle.click();
    auto& chart = *form.findChild<QChartView*>("Chart1");
    QVERIFY(chart.isVisible());
    QVERIFY(!form.findChild<QWidget*>("StringGrid1")->isVisible());
    QCOMPARE(toggle.text(), QString("Таблица"));
    const QList<QAbstractSeries*> series = chart.chart()->series();
    QCOMPARE(series.size(), 2);
    const auto& second = static_cast<const QLineSeries&>(*series[1]);
    // x is the row number counted from 1, and y is the value itself.
    QCOMPARE(second.points(), (QList<QPointF>{{1, -2}, {2, 4}, {3, 8}}));

    // Anywhere over the plot near row 3, on no line: the row's values.
    const QPointF nearRow3 =
        chart.mapFromScene(chart.chart()->mapToPosition({2.8, 6.5}, series[0]));
    // At x = 2.8 the nearest row is 3, so the hover must name that row although the pointer is not
    // exactly on it.
    QTest::mouseMove(chart.viewport(), nearRow3.toPoint());
    const auto& hover = *chart.findChild<QLabel*>("Hover1");
    QTRY_VERIFY(hover.isVisible());
    QCOMPARE(hover.text(), QString("строка 3:\nстолбец 1: 0,333333333333333\nстолбец 2: 8"));
    QVERIFY(chart.viewport()->rect().contains(hover.geometry()));
    // The viewport's corner lies outside the plot, so no row is near and the label must go.
    QTest::mouseMove(chart.viewport(), QPoint(1, 1));
    QVERIFY(!hover.isVisible());

    toggle.click();
    QVERIFY(form.findChild<QWidget*>("StringGrid1")->isVisible());
    QVERIFY(!chart.isVisible());
  }

  void chartOfTheResidualDrawsTheLogarithmOfItsMagnitudeWithoutZeros() {
    ProblemState problem;
    problem.Order = 3;
    problem.RhsCount = 1;
    AllocArrays(problem);
    // The magnitudes 1e-19 and 1e-17 have the logarithms -19 and -17. Zero has none, so two of the
    // three values can be drawn.
    const Extended shown[] = {1e-19L, 0, -1e-17L};
    std::copy(std::begin(shown), std::end(shown), problem.Shown.Data());
    problem.ShownResidual = true;
    TForm3 form(problem, ",");
    form.show();
    form.findChild<QPushButton*>("Button3")->click();
    const QAbstractSeries& series = *form.findChild<QChartView*>("Chart1")->chart()->series().at(0);
    // Checked before the cast below. Both lines and scatter points are QXYSeries, so the points
    // could be read either way.
    QCOMPARE(series.type(), QAbstractSeries::SeriesTypeScatter);
    const auto& line = static_cast<const QXYSeries&>(series);
    QCOMPARE(line.count(), 2);
    QCOMPARE(line.at(0).x(), 1.0);
    QVERIFY(std::fabs(line.at(0).y() + 19) < 1e-9);
    // The second point keeps the number of its row, 3; leaving out the zero must not move it to 2.
    QCOMPARE(line.at(1).x(), 3.0);
    QVERIFY(std::fabs(line.at(1).y() + 17) < 1e-9);
  }

  void enterOnAFocusedRefineButtonPressesItNotOk() {
    ProblemState problem;
    SolveNearlySingular(problem, 0x1p-50);
    TForm3 form(problem, ",");
    int runs = 0;
    form.SetRefineCommand([&] { ++runs; });
    form.show();
    auto& refine = *form.findChild<QPushButton*>("Button1");
    refine.setFocus();
    QTest::keyClick(&refine, Qt::Key_Return);
    QTRY_COMPARE(runs, 1);
    // OK would have closed the window, so its being visible shows that Enter went to the focused
    // button alone.
    QVERIFY(form.isVisible());
  }

  void afterTheCheckTheStatusSpeaksOfTheResidualAndRefineIsHidden() {
    ProblemState problem;
    SolveNearlySingular(problem, 0.5);
    // The solution is overwritten with residuals. The larger magnitude is 3e-20, and the status
    // line gives it without its sign.
    problem.Shown[0] = 0;
    problem.Shown[1] = -3e-20L;
    problem.ShownResidual = true;
    TForm3 form(problem, ",");
    form.show();
    QCOMPARE(form.findChild<QLabel*>("Label1")->text(),
             QString("Наибольшая невязка по столбцам: 3,0·10⁻²⁰"));
    // Refining belongs to a solution, so the button has no place beside a residual.
    QVERIFY(!form.findChild<QPushButton*>("Button1")->isVisible());
  }
};

QTEST_MAIN(ResultsWindowTest)
#include "ResultsWindowTest.moc"
