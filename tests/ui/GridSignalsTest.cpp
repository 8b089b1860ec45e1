/*
 * Checks what the grids' models tell their views when cells or sizes change, and what setData
 * returns. ModelSignals spies on one model and turns the signals into lines of text; Act carries
 * out a step written as text, so a data row can hold a change and the signals expected from it as
 * plain string lists. The spies must be made after the starting steps and before the change, or
 * they would count the preparation too. The second test calls the model directly and in one row
 * lets an allocation fail in the middle of the edit.
 */
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <new>
#include <optional>

#include "tests/support/AllocationFault.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// What a grid's model told its views, caught by QSignalSpy: one line a
// signal, "cells (row,column)-(row,column)" for dataChanged, "row labels
// first-last" and "column labels first-last" for headerDataChanged, "rows
// in first-last" for rowsInserted, and so on; in sorted order, which
// groups them by signal.
class ModelSignals {
 public:
  // The spies hear what is sent from here on. A signal that is not among these seven, such as
  // layoutChanged, goes unnoticed.
  explicit ModelSignals(const QAbstractItemModel& model)
      : cells_(&model, &QAbstractItemModel::dataChanged),
        labels_(&model, &QAbstractItemModel::headerDataChanged),
        rowsIn_(&model, &QAbstractItemModel::rowsInserted),
        rowsOut_(&model, &QAbstractItemModel::rowsRemoved),
        columnsIn_(&model, &QAbstractItemModel::columnsInserted),
        columnsOut_(&model, &QAbstractItemModel::columnsRemoved),
        resets_(&model, &QAbstractItemModel::modelReset) {}

  // Reads the spies without emptying them. The rows and columns are numbers stored inside the
  // caught indexes, so they still tell the place at the time of the signal, even if the model has
  // changed since.
  QStringList Caught() const {
    QStringList caught;
    for (const QList<QVariant>& signal : cells_) {
      const auto first = signal.at(0).toModelIndex();
      const auto last = signal.at(1).toModelIndex();
      caught << QString("cells (%1,%2)-(%3,%4)")
                    .arg(first.row())
                    .arg(first.column())
                    .arg(last.row())
                    .arg(last.column());
    }
    for (const QList<QVariant>& signal : labels_) {
      const bool columns = signal.at(0).value<Qt::Orientation>() == Qt::Horizontal;
      caught << Range(columns ? "column labels" : "row labels", signal);
    }
    for (const QList<QVariant>& signal : rowsIn_) caught << Range("rows in", signal);
    for (const QList<QVariant>& signal : rowsOut_) caught << Range("rows out", signal);
    for (const QList<QVariant>& signal : columnsIn_) caught << Range("columns in", signal);
    for (const QList<QVariant>& signal : columnsOut_) caught << Range("columns out", signal);
    for (qsizetype k = 0; k < resets_.count(); ++k) caught << "reset";
    // Sorting loses the order in which the signals came but keeps repeated lines, so a signal sent
    // twice still differs from one sent once.
    caught.sort();
    return caught;
  }

 private:
  // Sections first .. last, the last two arguments of the signal.
  static QString Range(const char* what, const QList<QVariant>& signal) {
    // Argument 0 is skipped: it is the orientation in headerDataChanged and the parent index in
    // the signals for rows and columns.
    return QString("%1 %2-%3").arg(what).arg(signal.at(1).toInt()).arg(signal.at(2).toInt());
  }

  QSignalSpy cells_;
  QSignalSpy labels_;
  QSignalSpy rowsIn_;
  QSignalSpy rowsOut_;
  QSignalSpy columnsIn_;
  QSignalSpy columnsOut_;
  QSignalSpy resets_;
};

// A step as WindowDriver::Perform takes it, or "clipboard=text" putting the
// text on the clipboard, or "StringGrid1(0,1) keys C-v" pressing keys with
// that cell of the grid current.
void Act(const WindowDriver& driver, const QString& step) {
  // The " keys " part is required, so an edit such as "StringGrid1(0,0)=2.00" does not match and
  // goes on to Perform.
  static const QRegularExpression keysStep(R"(^(\w+)\((\d+),(\d+)\) keys (.*)$)");
  if (step.startsWith("clipboard=")) {
    // Takes all that follows the first "=", so the text itself may contain that sign.
    QApplication::clipboard()->setText(step.section('=', 1));
  } else if (const auto keys = keysStep.match(step); keys.hasMatch()) {
    QTableView& grid = driver.Grid(keys.captured(1).toLatin1().constData());
    // PressKeys is told the keys but not the grid, so the grid needs the focus first.
    grid.setFocus();
    // Clear drops the old selection while moving the current cell; otherwise cells selected by an
    // earlier step could take part in this step's command.
    grid.selectionModel()->setCurrentIndex(
        grid.model()->index(keys.captured(2).toInt(), keys.captured(3).toInt()),
        QItemSelectionModel::Clear);
    driver.PressKeys(keys.captured(4));
  } else {
    driver.Perform({step});
  }
}

void Act(const WindowDriver& driver, const QStringList& steps) {
  for (const QString& step : steps) Act(driver, step);
}

}  // namespace

class GridSignalsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row starts on the grids of order 3 with one right side, made by
  // its steps, and counts what one more step tells the views of each grid.
  void eachChangeTellsTheViewsOfItsGridJustWhatChanged_data() {
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("coefficients");
    QTest::addColumn<QStringList>("rightSides");
    const QStringList autofilled = {"Edit1=3", "Button5"};
    const QStringList none;
    // The paste belongs to the start here, so the undo row hears the undo alone.
    const QStringList pasted =
        autofilled + QStringList{"clipboard=5\t6\n7\t8\n", "StringGrid1(1,0) keys C-v"};
    QTest::newRow("an edit of a coefficient") << autofilled << QStringList{"StringGrid1(1,2)=7"}
                                              << QStringList{"cells (1,2)-(1,2)"} << none;
    QTest::newRow("an edit of a right side") << autofilled << QStringList{"StringGrid2(2,0)=7"}
                                             << none << QStringList{"cells (2,0)-(2,0)"};
    QTest::newRow("the text a cell holds typed again")
        << autofilled << QStringList{"StringGrid1(0,0)=2.00"} << none << none;
    // The comma becomes a point before the comparison, so "2,00" equals the "2.00" in the cell and
    // no signal is due.
    QTest::newRow("the text a cell holds typed with a decimal comma")
        << autofilled << QStringList{"StringGrid1(1,1)=2,00"} << none << none;
    // Two rows by two columns from (1,0) end at (1+1, 0+1) = (2,1). One signal must cover the
    // block, not one for each of its four cells.
    QTest::newRow("a pasted block")
        << autofilled << QStringList{"clipboard=5\t6\n7\t8\n", "StringGrid1(1,0) keys C-v"}
        << QStringList{"cells (1,0)-(2,1)"} << none;
    QTest::newRow("the undo of a pasted block")
        << pasted << QStringList{"StringGrid1(0,0) keys C-z"} << QStringList{"cells (1,0)-(2,1)"}
        << none;
    // Undo and redo both happen while the spies listen, hence the same line twice.
    QTest::newRow("its redo") << pasted
                              << QStringList{"StringGrid1(0,0) keys C-z",
                                             "StringGrid1(0,0) keys C-y"}
                              << QStringList{"cells (1,0)-(2,1)", "cells (1,0)-(2,1)"} << none;
    // From (0,1), S-Right stretches the selection to (0,2) and S-Down to (1,2), which gives the
    // block (0,1)-(1,2).
    QTest::newRow("Delete of a block")
        << autofilled << QStringList{"StringGrid1(0,1) keys S-Right S-Down Del"}
        << QStringList{"cells (0,1)-(1,2)"} << none;
    QTest::newRow("autofill") << QStringList{"Edit1=3"} << QStringList{"Button5"}
                              << QStringList{"cells (0,0)-(2,2)"}
                              << QStringList{"cells (0,0)-(2,0)"};
    QTest::newRow("«Новая»") << autofilled << QStringList{"Button4"}
                             << QStringList{"cells (0,0)-(2,2)"}
                             << QStringList{"cells (0,0)-(2,0)"};
    // From 3 to 5 the new sections are 3 and 4. The right sides gain rows but no columns, since
    // their column count comes from Edit2.
    QTest::newRow("a larger order")
        << autofilled << QStringList{"Edit1=5"}
        << QStringList{"column labels 3-4", "columns in 3-4", "row labels 3-4", "rows in 3-4"}
        << QStringList{"row labels 3-4", "rows in 3-4"};
    QTest::newRow("a smaller order")
        << autofilled << QStringList{"Edit1=2"} << QStringList{"columns out 2-2", "rows out 2-2"}
        << QStringList{"rows out 2-2"};
    // Section 2 got its label at order 3 and keeps it while hidden, so its return is an insertion
    // without a label signal, unlike the growth to 5 above.
    QTest::newRow("the former order again, its labels kept")
        << autofilled + QStringList{"Edit1=2"} << QStringList{"Edit1=3"}
        << QStringList{"columns in 2-2", "rows in 2-2"} << QStringList{"rows in 2-2"};
    QTest::newRow("more right sides") << autofilled << QStringList{"Edit2=3"} << none
                                      << QStringList{"column labels 1-2", "columns in 1-2"};
    QTest::newRow("an order that is no integer")
        << autofilled << QStringList{"Edit1=x"} << none << none;
  }

  void eachChangeTellsTheViewsOfItsGridJustWhatChanged() {
    QFETCH(QStringList, start);
    QFETCH(QStringList, change);
    QFETCH(QStringList, coefficients);
    QFETCH(QStringList, rightSides);
    MainWindow window;
    // The keys in some steps need a shown window, where a grid can take the focus.
    window.driver.Show();
    Act(window.driver, start);
    const ModelSignals grid1(*window.driver.Grid("StringGrid1").model());
    const ModelSignals grid2(*window.driver.Grid("StringGrid2").model());
    Act(window.driver, change);
    QCOMPARE(grid1.Caught(), coefficients);
    QCOMPARE(grid2.Caught(), rightSides);
  }

  // setData, as the cell's editor calls it, on the autofilled grid of order 3.
  void anEditTellsWhetherItChangedTheCell_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fault");
    QTest::addColumn<bool>("changed");
    QTest::newRow("a new text") << "7" << false << true;
    QTest::newRow("the text the cell holds") << "2.00" << false << false;
    QTest::newRow("the same with a decimal comma") << "2,00" << false << false;
    QTest::newRow("the empty text in an empty cell") << "" << false << false;
    // A long text, so that its storage can be told apart by size from the smaller allocations of
    // the same call.
    QTest::newRow("a new text whose command faults") << QString(20'000, '7') << true << false;
  }

  void anEditTellsWhetherItChangedTheCell() {
    QFETCH(QString, text);
    QFETCH(bool, fault);
    QFETCH(bool, changed);
    MainWindow window;
    // Autofill runs at order 3 and the order grows afterwards, so row 3 is empty while cell (0,0)
    // holds "2.00".
    window.driver.Perform({"Edit1=3", "Button5", "Edit1=4"});
    QAbstractItemModel& model = *window.driver.Grid("StringGrid1").model();
    // The empty text goes to the empty cell (3,0), where it changes nothing; the other texts go to
    // (0,0).
    const QModelIndex cell = model.index(text.isEmpty() ? 3 : 0, 0);
    const QString before = model.data(cell, Qt::EditRole).toString();
    const ModelSignals grid1(model);
    bool told = false;
    {
      // Larger than what Qt takes on the way, smaller than the text.
      std::optional<ScopedAllocationFault> allocation;
      // The limit is 16 * 1024 = 16,384 bytes and the text has 20,000 characters, at least a byte
      // each. The fault ends with the inner block, before the checks below allocate.
      if (fault) allocation.emplace(16 * 1024, [] { throw std::bad_alloc(); });
      told = model.setData(cell, text, Qt::EditRole);
      // Proves that the allocation did fail; otherwise a false from setData could have another
      // cause.
      if (fault) QVERIFY(allocation->Raised());
    }
    QCOMPARE(told, changed);
    // Holds the returned value against the cell itself, so a setData that changed the cell but
    // answered false fails.
    QCOMPARE(model.data(cell, Qt::EditRole).toString() != before, changed);
    QCOMPARE(grid1.Caught().size(), changed ? 1 : 0);
    // The failed allocation must end in one error dialog and not leave setData as an exception.
    QCOMPARE(window.dialogs.errors.size(), std::size_t{fault ? 1u : 0u});
  }
};

QTEST_MAIN(GridSignalsTest)
#include "GridSignalsTest.moc"
