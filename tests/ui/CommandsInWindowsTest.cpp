/*
 * Drives the whole main window as a user would and checks what it shows. Steps are texts such as
 * "Edit1=3" to fill a field, "StringGrid1(0,0)=42" to type into a cell or "Button1" to click;
 * scripted dialogs supply file names and the yes/no answer and keep each message, error and result
 * for the checks. Edit1 holds the order, Edit2 the number of right sides and Edit3 the digits
 * after the point; StringGrid1 shows the coefficients and StringGrid2 the right sides. Answers and
 * file names must be set before the click that asks for them.
 */
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "core/Fault.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// The header labels 1 to count, each with the two leading spaces the result grid shows.
QStringList Labels(int count) {
  QStringList labels;
  for (int k = 1; k <= count; ++k) labels << QStringLiteral("  %1").arg(k);
  return labels;
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The cells as numbers; a cell that is no number reads as NaN, which equals
// nothing and is near nothing.
QList<QList<double>> Numbers(const QList<QStringList>& cells) {
  QList<QList<double>> numbers;
  for (const QStringList& row : cells) {
    // The new row is filled in place through this reference, which holds because the outer list
    // does not grow until the row is done.
    QList<double>& values = numbers.emplace_back();
    for (const QString& cell : row) {
      bool ok = false;
      const double value = cell.toDouble(&ok);
      values << (ok ? value : std::nan(""));
    }
  }
  return numbers;
}

// A failed QVERIFY returns from this helper only; the calling test goes on, though it is counted
// as failed.
void WriteFile(const QString& path, const QByteArray& bytes) {
  // Opened without the Text flag, so the line ends in the bytes are written as they are on every
  // platform. The file is closed when the function returns, before the window reads it.
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The captions are compared whole, with their leading and trailing spaces.
const QString kSolutionCaption = QStringLiteral("   Результат решения ");
const QString kCheckCaption = QStringLiteral(" Числа должны быть очень малы. ");

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills a table, and the test of
// the same name runs once for each of its rows. Every test builds its own MainWindow, so no state
// passes from one to the next.
class CommandsInWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void anAutofilledSystemSolvesToItsKnownSolution_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("rhsCount");
    QTest::addColumn<bool>("check");
    QTest::newRow("1 x 1, checked") << 1 << 1 << true;
    QTest::newRow("3 x 1, checked") << 3 << 1 << true;
    QTest::newRow("3 x 2, not checked") << 3 << 2 << false;
    QTest::newRow("6 x 3, checked") << 6 << 3 << true;
  }

  void anAutofilledSystemSolvesToItsKnownSolution() {
    QFETCH(int, order);
    QFETCH(int, rhsCount);
    QFETCH(bool, check);
    MainWindow window;
    window.dialogs.answerYes = check;
    // The sizes are entered before Button5, which fills the grids at the current size; Button1
    // then solves.
    window.driver.Perform({"Edit1=" + QString::number(order), "Edit2=" + QString::number(rhsCount),
                           "Button5", "Button1"});

    // A yes to the question adds a second result, the residuals; after a no the solution is the
    // only one.
    QCOMPARE(window.dialogs.results.size(), check ? 2u : 1u);
    const ScriptedDialogs::Results& solution = window.dialogs.results.front();
    QCOMPARE(FromUtf8(solution.caption), kSolutionCaption);
    QCOMPARE(solution.grid.rowLabels, Labels(order));
    QCOMPARE(solution.grid.columnLabels, Labels(rhsCount));
    // Column j of the right sides is (n + 1) * j, so every x(i, j) is j.
    for (const QStringList& row : solution.grid.cells) {
      // For order 3 the second right side is 8 in each row and its solution is 2 throughout. Texts
      // are compared, so the cell must read exactly "2".
      for (int j = 0; j < rhsCount; ++j) QCOMPARE(row[j], QString::number(j + 1));
    }
    // The question comes once, whatever the answer is.
    QCOMPARE(window.dialogs.questions.size(), 1u);
    QCOMPARE(FromUtf8(window.dialogs.questions.front()), QStringLiteral("Проверить решение ? "));
    if (!check) return;

    const ScriptedDialogs::Results& residuals = window.dialogs.results.back();
    QCOMPARE(FromUtf8(residuals.caption), kCheckCaption);
    QCOMPARE(residuals.grid.cells.size(), order);
    for (const QList<double>& row : Numbers(residuals.grid.cells)) {
      QCOMPARE(row.size(), rhsCount);
      for (double residual : row)
        QVERIFY2(std::fabs(residual) < 1e-15, qPrintable(QString::number(residual)));
    }
  }

  // Each row gives steps that end in a command and the full text of the message it must show.
  // Cells in the steps are (row, column) counted from 0, while the messages count from 1:
  // "StringGrid2(2,0)" is reported as row 3, column 1.
  void theCommandsReportBadInput_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");
    QTest::newRow("order 0") << QStringList{"Edit1=0", "Button1"}
                             << " Данные не подготовлены. Не могу работать...";
    QTest::newRow("all zeros")
        << QStringList{"Button6", "Button1"}
        << "Кажется, матрица Нулевая. Система не решается.\r\n если Вам действительно нужны "
           "очень малые числа, свяжитесь с нами \r\n или вынесите малый множитель за знак матрицы";
    // Button4 leaves the cells empty, so nothing stands between the colon and the line break where
    // the message quotes the cell's text.
    QTest::newRow("empty cell") << QStringList{"Button4", "Button1"}
                                << "неверное число: \r\nстрока 1, столбец 1 матрицы А";
    QTest::newRow("typed text with two commas")
        << QStringList{"Button5", "StringGrid2(2,0)=1,5,0", "Button1"}
        << "неверное число: 1,5,0\r\nстрока 3, столбец 1 правой части В";
    QTest::newRow("digits field") << QStringList{"Button5", "Edit3=x", "Button1"}
                                  << "Число цифр после запятой записано неверно ... ";
    QTest::newRow("writing an empty cell")
        << QStringList{"Button4", "Button2"} << "неверное число: \r\nстрока 1, столбец 1 матрицы А";
  }

  void theCommandsReportBadInput() {
    QFETCH(QStringList, steps);
    QFETCH(QString, message);
    MainWindow window;
    window.driver.Perform(steps);
    QVERIFY(!window.dialogs.messages.empty());
    QCOMPARE(FromUtf8(window.dialogs.messages.front()), message);
    // Bad input is told in a message only: no result is shown and the error box stays out of it.
    QVERIFY(window.dialogs.results.empty());
    QVERIFY(window.dialogs.errors.empty());
  }

  void aConversionThatStopsAtACellMakesItCurrentAndShowsIt_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // True when the text must come in the error box, false when it comes as a message.
    QTest::addColumn<bool>("fault");
    QTest::newRow("a coefficient") << QStringList{"Button5", "StringGrid1(2,1)=x", "Button1"}
                                   << "StringGrid1" << 2 << 1 << false;
    QTest::newRow("a right side when writing")
        << QStringList{"Button5", "StringGrid2(1,0)=y", "Button2"} << "StringGrid2" << 1 << 0
        << false;
    // Row 899 is far below what the window can show at once, so the grid has to scroll to make the
    // cell visible.
    QTest::newRow("far down an order of 1000")
        << QStringList{"Edit1=1000", "Button5", "StringGrid1(899,1)=abc", "Button1"}
        << "StringGrid1" << 899 << 1 << false;
    // 1e5000 is a well-formed number but too large for a double, so this row expects the error box
    // and not a message.
    QTest::newRow("a number beyond the range")
        << QStringList{"Edit1=300", "Button5", "StringGrid2(250,0)=1e5000", "Button1"}
        << "StringGrid2" << 250 << 0 << true;
  }

  void aConversionThatStopsAtACellMakesItCurrentAndShowsIt() {
    QFETCH(QStringList, steps);
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, fault);
    MainWindow window;
    window.form.show();
    // Keyboard focus is only given inside an active window, so the check of focusWidget below
    // depends on this wait.
    QApplication::setActiveWindow(&window.form);
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    // The test sets no file name, and the count below leaves room for one box only, so this click
    // must bring up none of its own.
    window.driver.Click("Button3");  // the focus elsewhere first
    window.driver.Perform(steps);
    QCOMPARE(window.dialogs.messages.size() + window.dialogs.errors.size(), 1u);
    const std::string& shown =
        fault ? window.dialogs.errors.front() : window.dialogs.messages.front();
    // Indexes count from 0 and the text from 1: row 899, column 1 is named as row 900, column 2.
    const QString place = QString("строка %1, столбец %2 %3")
                              .arg(row + 1)
                              .arg(column + 1)
                              .arg(grid == "StringGrid1" ? "матрицы А" : "правой части В");
    // Only the end is compared, as the part before it differs with the kind of failure.
    QVERIFY2(FromUtf8(shown).endsWith("\r\n" + place), shown.c_str());

    QTableView& view = window.driver.Grid(grid.toLatin1().constData());
    QCOMPARE(QApplication::focusWidget(), &view);
    const QModelIndex cell = view.model()->index(row, column);
    QCOMPARE(view.currentIndex(), cell);
    // The cell must be the whole selection, not added to one that was there.
    QCOMPARE(view.selectionModel()->selectedIndexes(), QModelIndexList{cell});
    QVERIFY(view.viewport()->rect().contains(view.visualRect(cell)));
  }

  // The window has read a 5 x 2 system and a cell has been typed since; a
  // read refused for its header shows its message or error box and leaves
  // the fields, the grids, the file label and the undo history as they were.
  void aReadRefusedForItsHeaderLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QByteArray>("contents");  // null: no file there
    QTest::addColumn<QString>("message");      // empty: the error box
    const QString badOrder = "В файле неверно записан порядок системы. Проверьте...";
    const QString badRhsCount =
        "В файле неверно записано число столбцов  правой части. Проверьте ...";
    QTest::newRow("comma in the header") << QByteArray("3,1\r\n 1 2 3 4\r\n") << badOrder;
    QTest::newRow("order alone") << QByteArray("3\r\n") << badOrder;
    // QByteArray("") is empty but not null, so an empty file is written; the null array of the
    // last row leaves no file at all.
    QTest::newRow("empty file") << QByteArray("") << badOrder;
    // The length is given because the bytes hold zeros, at which a construction from the literal
    // alone would stop. The literal is split after \x7f, as the E that follows would be read as
    // another hex digit.
    QTest::newRow("binary file") << QByteArray(
                                        "\x7f"
                                        "ELF\x02\x01\x01\0\0\0 \x03\0",
                                        14)
                                 << badOrder;
    QTest::newRow("letter for the column count")
        << QByteArray("3  x\r\n 1 2 3 4\r\n") << badRhsCount;
    QTest::newRow("word after the column count") << QByteArray("3  1 x\r\n") << badRhsCount;
    QTest::newRow("a file that cannot be opened") << QByteArray() << QString();
  }

  void aReadRefusedForItsHeaderLeavesTheWindowAsItWas() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString good = folder.filePath("good.txt");
    // Each line holds a whole row of the 5 x 2 system: five coefficients, then two right sides, so
    // 1 to 5 and then 6 and 7 in the first.
    WriteFile(good,
              "5  2\r\n 1 2 3 4 5 6 7\r\n 8 9 10 11 12 13 14\r\n 15 16 17 18 19 20 21\r\n"
              " 22 23 24 25 26 27 28\r\n 29 30 31 32 33 34 35\r\n");
    const QString bad = folder.filePath("bad.txt");
    if (!contents.isNull()) WriteFile(bad, contents);
    MainWindow window;
    window.driver.Show();
    window.dialogs.openFileName = QFile::encodeName(good).toStdString();
    window.driver.Click("Button3");
    // Kept from before the typing, as the state that the first undo must give back.
    const GridTexts readCoefficients = window.driver.Texts("StringGrid1");
    window.driver.Perform({"StringGrid1(0,0)=42"});
    const GridTexts coefficients = window.driver.Texts("StringGrid1");
    const GridTexts rightSides = window.driver.Texts("StringGrid2");
    const QString toolTip = window.form.findChild<QLabel*>("StaticText1")->toolTip();

    window.dialogs.openFileName = QFile::encodeName(bad).toStdString();
    window.driver.Click("Button3");
    // No message is expected when the file could not be opened; the failure then comes in the
    // error box alone.
    if (message.isEmpty()) {
      QCOMPARE(window.dialogs.errors.size(), 1u);
      QVERIFY(window.dialogs.messages.empty());
    } else {
      QCOMPARE(window.dialogs.messages.size(), 1u);
      QCOMPARE(FromUtf8(window.dialogs.messages.front()), message);
      QVERIFY(window.dialogs.errors.empty());
    }
    QCOMPARE(window.driver.Text("Edit1"), QString("5"));
    QCOMPARE(window.driver.Text("Edit2"), QString("2"));
    QCOMPARE(window.driver.Texts("StringGrid1").columnLabels, coefficients.columnLabels);
    QCOMPARE(window.driver.Texts("StringGrid1").cells, coefficients.cells);
    QCOMPARE(window.driver.Texts("StringGrid2").cells, rightSides.cells);
    QCOMPARE(window.driver.Text("StaticText1"), QString("good.txt"));
    QCOMPARE(window.form.findChild<QLabel*>("StaticText1")->toolTip(), toolTip);

    // The typed cell is the last step, then the read of the good file.
    window.driver.Grid("StringGrid1").setFocus();
    // Takes back the typed 42. Had the refused read left a step of its own, this undo would have
    // gone to that one and the cell would still hold 42.
    window.driver.PressKeys("C-z");
    QCOMPARE(window.driver.Texts("StringGrid1").cells, readCoefficients.cells);
    QCOMPARE(window.driver.Text("Edit1"), QString("5"));
    window.driver.PressKeys("C-z");
    // The second undo takes back the read of the good file, and the fields show the order 3 and
    // the one right side the window started with.
    QCOMPARE(window.driver.Text("Edit1"), QString("3"));
    QCOMPARE(window.driver.Text("Edit2"), QString("1"));
    // Both steps must still be there to redo, the read first and then the typed cell.
    window.driver.PressKeys("C-y C-y");
    QCOMPARE(window.driver.Texts("StringGrid1").cells, coefficients.cells);
    QCOMPARE(window.driver.Text("Edit2"), QString("2"));
  }

  // Before, Ctrl+Z gave back a.txt's order and cells under b.txt's name.
  void undoAndRedoOfAReadGiveBackTheFileLabelAndItsTooltip() {
    QTemporaryDir folder;
    const QString a = folder.filePath("a.txt");
    const QString b = folder.filePath("b.txt");
    WriteFile(a, "1  1\r\n 2 4\r\n");
    WriteFile(b, "2  1\r\n 1 0 5\r\n 0 1 6\r\n");
    MainWindow window;
    window.driver.Show();
    const auto& label = *window.form.findChild<QLabel*>("StaticText1");
    // The order matters: b.txt is read over a.txt, so one undo must lead back to a.txt.
    for (const QString& path : {a, b}) {
      window.dialogs.openFileName = QFile::encodeName(path).toStdString();
      window.driver.Click("Button3");
    }
    window.driver.Grid("StringGrid1").setFocus();
    window.driver.PressKeys("C-z");
    QCOMPARE(window.driver.Text("Edit1"), QString("1"));
    // The label shows the bare file name and the tooltip the full path; both must follow the undo
    // together with the cells.
    QCOMPARE(window.driver.Text("StaticText1"), QString("a.txt"));
    QCOMPARE(label.toolTip(), a);
    window.driver.PressKeys("C-y");
    QCOMPARE(window.driver.Text("Edit1"), QString("2"));
    QCOMPARE(window.driver.Text("StaticText1"), QString("b.txt"));
    QCOMPARE(label.toolTip(), b);
  }

  // Reading a 3 x 1 system and then a file whose header says 3 x 1 but which
  // has two rows used to solve with the third row of the first file.
  void aShortFileEmptiesTheRowsItDoesNotReachSoTheSolveNamesTheFirstEmptyCell() {
    QTemporaryDir folder;
    const QString full = folder.filePath("full.txt");
    WriteFile(full, "3  1\r\n 9 0 0 9\r\n 0 9 0 9\r\n 0 0 9 9\r\n");
    const QString shortFile = folder.filePath("short.txt");
    // The header promises three rows but the last is left out.
    WriteFile(shortFile, "3  1\r\n 9 0 0 9\r\n 0 9 0 9\r\n");
    MainWindow window;
    window.driver.Show();
    window.dialogs.openFileName = QFile::encodeName(full).toStdString();
    window.driver.Click("Button3");
    window.dialogs.openFileName = QFile::encodeName(shortFile).toStdString();
    window.driver.Click("Button3");
    // The third row must be empty, not hold the 0 0 9 of the first file.
    QCOMPARE(window.driver.Texts("StringGrid1").cells,
             (QList<QStringList>{{"9", "0", "0"}, {"0", "9", "0"}, {"", "", ""}}));
    QCOMPARE(window.driver.Texts("StringGrid2").cells, (QList<QStringList>{{"9"}, {"9"}, {""}}));

    // The third right side is empty too, but the solve names the first empty cell it meets, which
    // is in row 3 of the matrix.
    window.driver.Click("Button1");
    QCOMPARE(window.dialogs.messages.size(), 1u);
    QCOMPARE(FromUtf8(window.dialogs.messages.front()),
             QString("неверное число: \r\nстрока 3, столбец 1 матрицы А"));
    QVERIFY(window.dialogs.results.empty());

    // One step gives back the whole first file.
    window.driver.Grid("StringGrid1").setFocus();
    window.driver.PressKeys("C-z");
    QCOMPARE(window.driver.Texts("StringGrid1").cells,
             (QList<QStringList>{{"9", "0", "0"}, {"0", "9", "0"}, {"0", "0", "9"}}));
    QCOMPARE(window.driver.Texts("StringGrid2").cells, (QList<QStringList>{{"9"}, {"9"}, {"9"}}));
  }

  void aFileThatCannotBeOpenedReachesTheErrorBox() {
    QTemporaryDir folder;
    MainWindow window;
    // The folder is new and empty, so no file can be at this path.
    window.dialogs.openFileName = QFile::encodeName(folder.filePath("missing.txt")).toStdString();
    window.driver.Click("Button3");
    QCOMPARE(window.dialogs.errors.size(), 1u);
    const QString error = FromUtf8(window.dialogs.errors.front());
    // The file name and the final period are checked and not the wording between them, which may
    // depend on the system.
    QVERIFY2(error.contains("missing.txt") && error.endsWith('.'), qPrintable(error));
  }

  void aSingularMatrixShowsTheErrorBoxAndTheWindowGoesOn() {
    MainWindow window;
    // The second row, 2 4, is twice the first, 1 2, so the determinant 1 * 4 - 2 * 2 is 0.
    window.driver.Perform({"Edit1=2", "StringGrid1(0,0)=1", "StringGrid1(0,1)=2",
                           "StringGrid1(1,0)=2", "StringGrid1(1,1)=4", "StringGrid2(0,0)=1",
                           "StringGrid2(1,0)=1", "Button1"});
    QCOMPARE(window.dialogs.errors.size(), 1u);
    // Either fault is accepted as the first line of the error. The strings behind c_str() live
    // until the end of this statement, and QString copies them.
    const QStringList singular = {WithFinalPeriod(FaultText(FaultKind::kInvalidOperation)).c_str(),
                                  WithFinalPeriod(FaultText(FaultKind::kDivisionByZero)).c_str()};
    const QString error = FromUtf8(window.dialogs.errors.front());
    QVERIFY2(singular.contains(error.section("\r\n", 0, 0)), qPrintable(error));
    QVERIFY2(error.contains("вырождена"), qPrintable(error));
    QVERIFY(window.dialogs.results.empty());
    QVERIFY(window.dialogs.questions.empty());

    // The same window must solve a good system afterwards, and the error count stays at the one
    // from before.
    window.driver.Perform({"Button5", "Button1"});
    QCOMPARE(window.dialogs.results.size(), 1u);
    QCOMPARE(window.dialogs.errors.size(), 1u);
  }

  void writingThenReadingAFileRestoresTheFieldsAndCells() {
    QTemporaryDir folder;
    const QString path = folder.filePath("system.txt");
    MainWindow window;
    window.driver.Perform({"Edit1=3", "Edit2=2", "Button5", "Edit3=3"});
    // The cells before writing, for comparison with what is read back.
    const GridTexts coefficients = window.driver.Texts("StringGrid1");
    const GridTexts rightSides = window.driver.Texts("StringGrid2");
    window.dialogs.saveFileName = QFile::encodeName(path).toStdString();
    window.driver.Click("Button2");

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The header line holds the order and the number of right sides, parted by two spaces.
    QCOMPARE(written.readLine(), QByteArray("3  2\r\n"));

    // The cells are emptied and both sizes changed, so the values checked below can only come from
    // the file.
    window.driver.Perform({"Button4", "Edit1=5", "Edit2=1"});
    window.dialogs.openFileName = window.dialogs.saveFileName;
    window.driver.Click("Button3");
    QCOMPARE(window.driver.Text("Edit1"), QString("3"));
    QCOMPARE(window.driver.Text("Edit2"), QString("2"));
    QCOMPARE(window.driver.Text("StaticText1"), QString("system.txt"));
    const GridTexts readCoefficients = window.driver.Texts("StringGrid1");
    const GridTexts readRightSides = window.driver.Texts("StringGrid2");
    // Compared as numbers, since the texts may differ: what was "4" comes back from the file as
    // "4.000".
    QCOMPARE(Numbers(readCoefficients.cells), Numbers(coefficients.cells));
    QCOMPARE(Numbers(readRightSides.cells), Numbers(rightSides.cells));
    // Three digits after the point, as the digits field asked.
    const QRegularExpression threeDigits(R"(^-?\d+\.\d{3}$)");
    for (const QStringList& row : readCoefficients.cells + readRightSides.cells) {
      for (const QString& cell : row)
        QVERIFY2(threeDigits.match(cell).hasMatch(), qPrintable(cell));
    }
    QVERIFY(window.dialogs.messages.empty());
  }
};

// The .moc file is included below because the class with Q_OBJECT stands in a source file and not
// in a header.
QTEST_MAIN(CommandsInWindowsTest)
#include "CommandsInWindowsTest.moc"
