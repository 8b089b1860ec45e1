/*
 * Throws from a large allocation during four kinds of grid work and checks that the user gets one
 * error message while the grids and the clipboard stay as they were. Two tables, the actions and
 * the exceptions, are crossed into 4 × 5 = 20 rows. A row fills a window of order 100, takes a
 * snapshot, runs its action with the fault armed and compares the state with the snapshot. It then
 * runs the action once more without the fault, which must change the snapshot; otherwise the first
 * comparison would prove nothing.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <new>
#include <stdexcept>

#include "core/Fault.h"
#include "tests/support/AllocationFault.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Larger than what Qt takes on the way to a grid's key or edit, smaller than
// what the work on 10 000 cells or a 20 000-character text takes.
constexpr std::size_t kWorkBytes = 16 * 1024;

struct Kind {
  const char* name;
  ScopedAllocationFault::Raise raise;
  const char* shown;
};

// Two exception types share "Out of memory.", so the message alone does not tell them apart. The
// runtime_error text has no full stop, but the message shown must end in one.
const Kind kKinds[] = {
    {"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory."},
    {"LengthError", [] { throw std::length_error("vector::_M_realloc_insert"); }, "Out of memory."},
    {"OutOfRange", [] { throw std::out_of_range("vector::_M_range_check"); }, "Range check error."},
    {"OtherException", [] { throw std::runtime_error("Resource temporarily unavailable"); },
     "Resource temporarily unavailable."},
    {"Fault", [] { RaiseFault(FaultText::kOverflow); }, "Floating point overflow."},
};

QTableView& Coefficients(MainWindow& window) { return window.driver.Grid("StringGrid1"); }

void TypeLongText(MainWindow& window) {
  QTableView& grid = Coefficients(window);
  const QModelIndex cell = grid.model()->index(0, 0);
  grid.setCurrentIndex(cell);
  grid.edit(cell);
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  editor->setText(QString(20'000, '7'));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  // A closed editor is deleted through a DeferredDelete event, which processEvents leaves in the
  // queue. Sending it here keeps findChild from meeting the old editor when the action runs a
  // second time.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PasteBlock(MainWindow& window) {
  QTableView& grid = Coefficients(window);
  grid.setCurrentIndex(grid.model()->index(0, 0));
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
}

void DeleteAll(MainWindow& window) {
  QTableView& grid = Coefficients(window);
  grid.selectAll();
  QTest::keyClick(&grid, Qt::Key_Delete);
}

void CopyAll(MainWindow& window) {
  QTableView& grid = Coefficients(window);
  grid.selectAll();
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
}

struct EntryPoint {
  const char* name;
  void (*act)(MainWindow&);
};

const EntryPoint kEntryPoints[] = {
    {"TypingACell", TypeLongText},
    {"Pasting", PasteBlock},
    {"Deleting", DeleteAll},
    {"Copying", CopyAll},
};

// What the user's grid work can change: the grids and the clipboard.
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

QString BlockOf(const QString& cell, int size) {
  QStringList rows;
  for (int r = 0; r < size; ++r) rows << QStringList(size, cell).join('\t');
  return rows.join('\n');
}

}  // namespace

class FaultsInGridsTest : public QObject {
  Q_OBJECT

 private slots:
  void aFaultInTheGridsWorkEndsInTheErrorBoxAndChangesNothing_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("kind");
    for (int entry = 0; entry < int{std::size(kEntryPoints)}; ++entry) {
      for (int kind = 0; kind < int{std::size(kKinds)}; ++kind) {
        QTest::addRow("%s, %s", kEntryPoints[entry].name, kKinds[kind].name) << entry << kind;
      }
    }
  }

  void aFaultInTheGridsWorkEndsInTheErrorBoxAndChangesNothing() {
    QFETCH(int, entry);
    QFETCH(int, kind);
    MainWindow window;
    // Order 100 gives 10 000 coefficient cells, enough for the work to pass kWorkBytes.
    window.driver.Perform({"Edit1=100", "Button5"});
    QApplication::clipboard()->setText(BlockOf("0.5", 100));
    // Taken after the clipboard is set, so the snapshot holds the block that pasting reads and
    // copying would replace.
    const Seen before = Look(window);
    {
      const ScopedAllocationFault fault(kWorkBytes, kKinds[kind].raise);
      kEntryPoints[entry].act(window);
      // Tells an action that never made a large enough allocation apart from one that lost the
      // fault without a message.
      QVERIFY(fault.Raised());
    }
    QCOMPARE(window.dialogs.errors, std::vector<std::string>{kKinds[kind].shown});
    QVERIFY(Look(window) == before);

    // The window goes on: the same work, done again, does what it does.
    kEntryPoints[entry].act(window);
    QCOMPARE(window.dialogs.errors.size(), std::size_t{1});
    // Copying, for instance, replaces the 0.5 block on the clipboard with the grid's own texts.
    QVERIFY(!(Look(window) == before));
  }
};

QTEST_MAIN(FaultsInGridsTest)
#include "FaultsInGridsTest.moc"
