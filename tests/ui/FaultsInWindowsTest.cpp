/*
 * Throws five kinds of exception from large allocations while the main window and the results
 * window work, and checks that the user gets an error box and can go on. Work in the main window
 * must leave the grids and the clipboard unchanged, while a fault in the results window's own work
 * must close that window, which then has to open again whole. Each fault lives in a block of its
 * own, so the steps after the block run with ordinary allocation. The results window's error box
 * is a modal one, so its answer is queued before the action that brings it up.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/Fault.h"
#include "tests/support/AllocationFault.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/WindowDriver.h"
#include "ui/Unit3.h"

namespace {

// Larger than what Qt takes on the way to a key, an edit or a drop, smaller
// than what the work on 10 000 cells or 20 000 characters takes.
constexpr std::size_t kWorkBytes = 16 * 1024;

struct Kind {
  const char* name;
  ScopedAllocationFault::Raise raise;
  const char* shown;
};

const Kind kKinds[] = {
    {"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory."},
    {"LengthError", [] { throw std::length_error("vector::_M_realloc_insert"); }, "Out of memory."},
    {"OutOfRange", [] { throw std::out_of_range("vector::_M_range_check"); }, "Range check error."},
    {"OtherException", [] { throw std::runtime_error("Resource temporarily unavailable"); },
     "Resource temporarily unavailable."},
    {"Fault", [] { RaiseFault(FaultKind::kOverflow); }, "Floating point overflow."},
};

QTableView& Coefficients(MainWindow& window) { return window.driver.Grid("StringGrid1"); }

// The path goes unused here; the parameter lets this action share one function pointer type with
// DropFile.
void TypeLongText(MainWindow& window, const QString&) {
  QTableView& grid = Coefficients(window);
  const QModelIndex cell = grid.model()->index(0, 0);
  grid.setCurrentIndex(cell);
  grid.edit(cell);
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  editor->setText(QString(20'000, '7'));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  // Removes the editor closed by Return at once. Otherwise it could still be a child of the
  // viewport when the next caller looks for one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PasteBlock(MainWindow& window, const QString&) {
  QTableView& grid = Coefficients(window);
  grid.setCurrentIndex(grid.model()->index(0, 0));
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
}

void DeleteAll(MainWindow& window, const QString&) {
  QTableView& grid = Coefficients(window);
  grid.selectAll();
  QTest::keyClick(&grid, Qt::Key_Delete);
}

void CopyAll(MainWindow& window, const QString&) {
  QTableView& grid = Coefficients(window);
  grid.selectAll();
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
}

void DropFile(MainWindow& window, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  // Qt delivers a drop only after its drag has entered.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers before it returns, so the drop's work is done while the caller's fault is
  // armed. The events only point to mime, which therefore has to outlive both calls.
  QApplication::sendEvent(&window.form, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window.form, &drop);
}

struct EntryPoint {
  const char* name;
  void (*act)(MainWindow&, const QString& dataFile);
};

const EntryPoint kEntryPoints[] = {
    {"TypingACell", TypeLongText}, {"Pasting", PasteBlock},         {"Deleting", DeleteAll},
    {"Copying", CopyAll},          {"DroppingADataFile", DropFile},
};

// What this work can change: the grids and the clipboard.
struct Seen {
  QList<QStringList> coefficients;
  QList<QStringList> rightSides;
  QString clipboard;
  bool operator==(const Seen&) const = default;
};

Seen Look(MainWindow& window) {
  return {window.driver.Texts("StringGrid1").cells, window.driver.Texts("StringGrid2").cells,
          QApplication::clipboard()->text()};
}

// The cell's editor the grid shows, if any.
QLineEdit* OpenEditor(QTableView& grid) {
  for (QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>()) {
    // A closed editor can stay among the viewport's children, hidden, until its deferred deletion,
    // so finding a child is not enough to call it open.
    if (!editor->isHidden()) return editor;
  }
  return nullptr;
}

QString BlockOf(const QString& cell, int size) {
  QStringList rows;
  // Tabs part the cells and line breaks the rows, with none at the end: size 2 and "x" give
  // "x\tx\nx\tx".
  for (int r = 0; r < size; ++r) rows << QStringList(size, cell).join('\t');
  return rows.join('\n');
}

// A data file of order 100 with one right side, every number 0.25.
QString WriteDataFile(const QTemporaryDir& folder) {
  QFile file(folder.filePath("system.txt"));
  // The empty name tells the caller that nothing was written; the test checks for it before it
  // builds a window.
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write("100  1\r\n");
  // Each line holds 101 numbers: 100 coefficients and the one right side.
  const QByteArray row = QByteArray(" 0.25").repeated(101) + "\r\n";
  for (int i = 0; i < 100; ++i) file.write(row);
  // The file is flushed and closed as it goes out of scope, so its contents are on disk before the
  // path is used.
  return file.fileName();
}

// The results window over a 100 x 100 solution, every element 0.5.
ProblemState HundredByHundredResult() {
  ProblemState problem;
  problem.Order = 100;
  problem.RhsCount = 100;
  // One element for each pair of row and right side, 10 000 in all.
  problem.Shown.SetLength(100 * 100);
  for (std::int64_t k = 0; k < problem.Shown.Length(); ++k) problem.Shown[k] = 0.5L;
  return problem;
}

void CopyAllResults(TForm3& results) {
  auto* grid = results.findChild<QTableView*>("StringGrid1");
  grid->selectAll();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
}

// A residual of 2 rows and 1000 columns, every element 1e-18: its status
// line alone is some 16 kB long.
ProblemState WideResidual() {
  ProblemState problem;
  problem.Order = 2;
  problem.RhsCount = 1000;
  problem.Shown.SetLength(2 * 1000);
  for (std::int64_t k = 0; k < problem.Shown.Length(); ++k) problem.Shown[k] = 1e-18L;
  problem.ShownResidual = true;
  return problem;
}

// The solution of a tridiagonal system (4 on the diagonal, 1 beside it, B = 1)
// of order 300, its figures left for later: "Уточнить" and "Доказать" are
// enabled, and a curve of the chart takes some 8 kB.
ProblemState PendingSolution() {
  constexpr std::int32_t n = 300;
  ProblemState problem;
  problem.Order = n;
  problem.RhsCount = 1;
  // Has to come before the loops and the copy, which write into the arrays without setting their
  // lengths.
  AllocArrays(problem);
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j <= n; ++j) {
      // A row is n coefficients followed by its right side, so it is n + 1 long. The square is 1
      // just beside the diagonal: in row 5, columns 4 and 6 get 1, column 5 gets 4 and column 300
      // gets the right side 1. The test for j == n comes first, because in row 299 column 300
      // would also count as a neighbour.
      problem.Augmented[i * (n + 1) + j] = j == n ? 1 : i == j ? 4 : (i - j) * (i - j) == 1 ? 1 : 0;
    }
  }
  problem.Solved.Solve(problem.Augmented, problem.Solution, n, 1, NoProgress(), Diagnosis::kLater);
  std::copy_n(problem.Solution.Data(), n, problem.Shown.Data());
  return problem;
}

void Click(TForm3& results, const char* button) {
  // click() does nothing on a disabled button, so the result given to the window must be one that
  // enables it.
  results.findChild<QPushButton*>(button)->click();
}

// The results window's own work at each of its ways in, on a result where
// that work takes more than Qt's own steps on the way do.
struct ResultsEntry {
  const char* name;
  ProblemState (*result)();
  // The allocation size at which the fault strikes. The chart's entries use 4096, because a curve
  // of some 8 kB would never reach kWorkBytes.
  std::size_t workBytes;
  // What the user did before, and what the fault hits.
  void (*before)(TForm3&);
  void (*act)(TForm3&);
};

const ResultsEntry kResultsEntries[] = {
    {"Showing", WideResidual, kWorkBytes, [](TForm3&) {}, [](TForm3& form) { form.show(); }},
    {"ShowingModally", WideResidual, kWorkBytes, [](TForm3&) {},
     [](TForm3& form) { form.ShowModal("   Результат решения "); }},
    {"RefiningBesideTheChart", PendingSolution, 4096,
     [](TForm3& form) {
       // The chart is opened before the fault is armed, so that the fault hits the refining and
       // not the opening.
       form.show();
       Click(form, "Button3");
     },
     [](TForm3& form) { Click(form, "Button1"); }},
    {"ShowingTheChart", PendingSolution, 4096, [](TForm3& form) { form.show(); },
     [](TForm3& form) { Click(form, "Button3"); }},
    {"WideningTheChart", PendingSolution, 4096,
     [](TForm3& form) {
       form.show();
       Click(form, "Button3");
     },
     [](TForm3& form) {
       // Layout and painting after a resize can wait for the event loop. Running it here brings
       // them about while the fault is still armed.
       form.resize(form.size() + QSize(300, 0));
       QCoreApplication::processEvents();
     }},
    {"Proving", PendingSolution, kWorkBytes, [](TForm3& form) { form.show(); },
     [](TForm3& form) { Click(form, "Button4"); }},
    {"Saving", PendingSolution, kWorkBytes, [](TForm3& form) { form.show(); },
     [](TForm3& form) { Click(form, "Button2"); }},
};

// Reads the error box's text and closes it.
ModalAnswers::Answer ReadBox(QString& text) {
  // The answer keeps a reference to text, so the caller's string must live until the box has been
  // answered.
  return [&text](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    // A modal of another kind leaves a text that matches no expected message, so the comparison
    // fails and says why.
    text = box ? box->text() : QString("(not a message box)");
    // Rejected whatever it is, so that its modal loop ends and the test can go on. The cast
    // requires it to be a QDialog.
    static_cast<QDialog&>(modal).reject();
  };
}

// A row for each way in and each kind of fault.
template <typename Entry, std::size_t N>
void AddEveryKindAt(const Entry (&entries)[N]) {
  // The column names must match the QFETCH names in the tests. N is deduced from the table, so a
  // new entry gets its rows without further change: five entries give 25 rows, seven give 35.
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("kind");
  for (int entry = 0; entry < int{N}; ++entry) {
    for (int kind = 0; kind < int{std::size(kKinds)}; ++kind) {
      QTest::addRow("%s, %s", entries[entry].name, kKinds[kind].name) << entry << kind;
    }
  }
}

}  // namespace

class FaultsInWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void aFaultInTheMainWindowsWorkEndsInTheErrorBoxAndChangesNothing_data() {
    AddEveryKindAt(kEntryPoints);
  }

  void aFaultInTheMainWindowsWorkEndsInTheErrorBoxAndChangesNothing() {
    QFETCH(int, entry);
    QFETCH(int, kind);
    const QTemporaryDir folder;
    const QString dataFile = WriteDataFile(folder);
    QVERIFY(!dataFile.isEmpty());
    MainWindow window;
    window.driver.Perform({"Edit1=100", "Button5"});
    QApplication::clipboard()->setText(BlockOf("0.5", 100));
    const Seen before = Look(window);
    {
      const ScopedAllocationFault fault(kWorkBytes, kKinds[kind].raise);
      kEntryPoints[entry].act(window, dataFile);
      QVERIFY(fault.Raised());
    }
    // The box's first line; what the fault means follows it.
    QCOMPARE(window.dialogs.errors.size(), std::size_t{1});
    // Taken only after the count has been checked, as front() needs a non-empty vector.
    const std::string& error = window.dialogs.errors.front();
    // Where the message has no line break, find gives npos and substr takes the whole text.
    QCOMPARE(error.substr(0, error.find("\r\n")), std::string(kKinds[kind].shown));
    QVERIFY(Look(window) == before);

    // The window goes on: the same work, done again, does what it does.
    kEntryPoints[entry].act(window, dataFile);
    QCOMPARE(window.dialogs.errors.size(), std::size_t{1});
    // Shows that the action has an effect to lose. Dropping the file, for example, turns the
    // coefficients into 0.25.
    QVERIFY(!(Look(window) == before));
  }

  void aFaultInTheResultsGridsCopyEndsInTheErrorBox_data() {
    QTest::addColumn<int>("kind");
    for (int kind = 0; kind < int{std::size(kKinds)}; ++kind) {
      QTest::addRow("%s", kKinds[kind].name) << kind;
    }
  }

  void aFaultInTheResultsGridsCopyEndsInTheErrorBox() {
    QFETCH(int, kind);
    const ProblemState problem = HundredByHundredResult();
    TForm3 results(problem, ".");
    results.show();
    QApplication::clipboard()->setText("kept");
    ModalAnswers answers;
    QString shown;
    // Queued before the key press, because the box runs its own loop inside that call and would
    // otherwise wait with nobody to close it.
    answers.Expect(ReadBox(shown));
    {
      const ScopedAllocationFault fault(kWorkBytes, kKinds[kind].raise);
      CopyAllResults(results);
      QVERIFY(fault.Raised());
    }
    // Confirms that the box came up, so that the text compared next was really read from it.
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(shown.section("\r\n", 0, 0), QString(kKinds[kind].shown));
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));

    CopyAllResults(results);
    QCOMPARE(answers.Unexpected(), 0);
    // One match for each of the 10 000 elements, so a copy cut short would be noticed.
    QCOMPARE(QApplication::clipboard()->text().count("0.5"), 100 * 100);
  }

  void aDroppedFilesLongPathWithoutMemoryEndsInTheErrorBox() {
    const QTemporaryDir folder;
    // Twelve folders of 250 characters: a path of some 3 kB.
    QString deep = folder.path();
    // A name of 250 characters stays under the usual limit of 255 for one folder, so the length
    // has to come from depth: 12 × 251 = 3012 characters beyond the temporary folder's own path.
    for (int level = 0; level < 12; ++level) deep += '/' + QString(250, QChar('a' + level));
    QVERIFY(QDir().mkpath(deep));
    QFile file(deep + "/system.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One equation, 2x = 4, so a successful drop leaves a single 4 in the right sides.
    file.write("1  1\r\n 2 4\r\n");
    file.close();
    MainWindow window;
    const Seen before = Look(window);
    {
      // The path takes at least 3 kB in bytes and 6 kB in UTF-16. That is above 2048 but below
      // kWorkBytes, which would let it through.
      const ScopedAllocationFault fault(2048, [] { throw std::bad_alloc(); });
      DropFile(window, file.fileName());
      QVERIFY(fault.Raised());
    }
    QCOMPARE(window.dialogs.errors.size(), std::size_t{1});
    // "Out of memory." is 14 characters long; whatever explanation follows it is not compared.
    QCOMPARE(window.dialogs.errors.front().substr(0, 14), std::string("Out of memory."));
    QVERIFY(Look(window) == before);

    DropFile(window, file.fileName());
    QCOMPARE(window.dialogs.errors.size(), std::size_t{1});
    QCOMPARE(window.driver.Texts("StringGrid2").cells, (QList<QStringList>{{"4"}}));
  }

  void aCellsTextWithoutMemoryPaintsEmptyAndStartsNoEdit() {
    MainWindow window;
    window.driver.Perform({"Edit1=2"});
    // Stores the long text while memory is plentiful; the faults below strike only when it is read
    // again.
    TypeLongText(window, {});
    QTableView& grid = Coefficients(window);
    const QModelIndex cell = grid.model()->index(0, 0);
    const QString text(20'000, '7');
    QCOMPARE(cell.data().toString(), text);
    {
      const ScopedAllocationFault fault(kWorkBytes, [] { throw std::bad_alloc(); });
      // grab() paints within the call, so the cell is drawn while the fault is armed. Its 20 000
      // characters take 40 kB in UTF-16, well over the threshold, and the painting must still give
      // an image.
      QVERIFY(!grid.viewport()->grab().isNull());
      QVERIFY(fault.Raised());
    }
    {
      // A second fault object, so that Raised() speaks for the edit alone and not for the painting
      // before it.
      const ScopedAllocationFault fault(kWorkBytes, [] { throw std::bad_alloc(); });
      grid.edit(cell);
      QVERIFY(fault.Raised());
    }
    QVERIFY(!OpenEditor(grid));
    QCOMPARE(cell.data().toString(), text);
    // Neither painting nor a refused edit may bring up an error box; the cell keeps its text, as
    // checked above.
    QVERIFY(window.dialogs.errors.empty());

    grid.edit(cell);
    QVERIFY(OpenEditor(grid));
    QCOMPARE(OpenEditor(grid)->text(), text);
  }

  void aFaultInTheResultsWindowsWorkEndsInTheErrorBoxAndTheWindowClosed_data() {
    AddEveryKindAt(kResultsEntries);
  }

  void aFaultInTheResultsWindowsWorkEndsInTheErrorBoxAndTheWindowClosed() {
    QFETCH(int, entry);
    QFETCH(int, kind);
    const ResultsEntry& way = kResultsEntries[entry];
    const ProblemState problem = way.result();
    TForm3 results(problem, ",");
    // The commands of "Доказать" and "Сохранить…" take their memory here.
    std::vector<char> taken;
    // Growing the empty vector asks for exactly kWorkBytes, the size that must set off the fault
    // in "Proving" and "Saving". The vector is captured by reference and has to outlive the
    // window's use of the commands.
    const auto take = [&taken] { taken.resize(kWorkBytes); };
    results.SetProveCommand(take);
    results.SetSaveCommand(take);
    // Runs with no fault armed, so a failure here cannot be taken for the one under test.
    way.before(results);
    ModalAnswers answers;
    QString shown;
    answers.Expect(ReadBox(shown));
    {
      const ScopedAllocationFault fault(way.workBytes, kKinds[kind].raise);
      way.act(results);
      QVERIFY(fault.Raised());
    }
    // Keeps the event loop going until the box is answered, since it may come up only after the
    // action has returned.
    QTRY_COMPARE(answers.Unanswered(), 0);
    QCOMPARE(shown.section("\r\n", 0, 0), QString(kKinds[kind].shown));
    QVERIFY(!results.isVisible());

    // The window opens again, whole.
    results.show();
    QVERIFY(results.isVisible());
    // The grid must again have a row for each unknown: 2 for WideResidual, 300 for
    // PendingSolution.
    QCOMPARE(WindowDriver(results).Texts("StringGrid1").cells.size(), problem.Order);
    QVERIFY(!results.findChild<QLabel*>("Label1")->text().isEmpty());
    // Whether the chart is open after the fault depends on the entry, so the test takes the state
    // it finds and requires the button to offer the opposite view.
    const bool chart = !results.findChild<QWidget*>("Chart1")->isHidden();
    QCOMPARE(results.findChild<QPushButton*>("Button3")->text(),
             chart ? QString("Таблица") : QString("График"));
    QCOMPARE(answers.Unexpected(), 0);
  }
};

QTEST_MAIN(FaultsInWindowsTest)
#include "FaultsInWindowsTest.moc"
