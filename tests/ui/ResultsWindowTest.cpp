#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "tests/ui/ModalAnswers.h"
#include "tests/ui/ScriptedDialogs.h"
#include "tests/ui/WindowDriver.h"
#include "ui/Unit3.h"

namespace {

// A solution of two rows and one column: 0.5 and -1.25.
ProblemState TwoByOneSolution() {
  ProblemState problem;
  problem.Order = 2;
  problem.RhsCount = 1;
  problem.Shown.SetLength(2);
  problem.Shown[0] = 0.5L;
  problem.Shown[1] = -1.25L;
  return problem;
}

QList<QStringList> ShownCells(TForm3& form) {
  form.show();
  return WindowDriver(form).Texts("StringGrid1").cells;
}

}  // namespace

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
    QCOMPARE(texts.rowLabels, (QStringList{"  1", "  2"}));
    QCOMPARE(texts.columnLabels, QStringList{"  1"});
  }

  // Run by CTest once more in a Russian locale; elsewhere it has nothing to show.
  void theSystemLocaleGivesTheDecimalSeparator() {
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
      QTest::keyClick(modal.focusWidget(), Qt::Key_Return);
    });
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
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget& grid = WindowDriver(form).Grid("StringGrid1");
    QWidget& ok = *form.findChild<QPushButton*>("BitBtn1");
    const QRect gridBefore = grid.geometry();
    const QRect okBefore = ok.geometry();

    const QSize growth(40, 30);
    form.resize(form.size() + growth);
    QCOMPARE(grid.geometry(), gridBefore.adjusted(0, 0, growth.width(), growth.height()));
    QCOMPARE(ok.geometry(), okBefore.translated(growth.width(), growth.height()));
  }

  void theResultsGridCopiesButTakesNoTyping() {
    const ProblemState problem = TwoByOneSolution();
    TForm3 form(problem, ",");
    const QList<QStringList> shown = ShownCells(form);
    QTableView& grid = WindowDriver(form).Grid("StringGrid1");
    grid.selectAll();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("0,5\n-1,25"));

    grid.setCurrentIndex(grid.model()->index(0, 0));
    QApplication::clipboard()->setText("9");
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&grid, "7");
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(WindowDriver(form).Texts("StringGrid1").cells, shown);
  }
};

QTEST_MAIN(ResultsWindowTest)
#include "ResultsWindowTest.moc"
