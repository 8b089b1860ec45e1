/*
 * Tests undo and redo on two levels. The window tests change the grids by keys, buttons and menu
 * actions and compare snapshots of both grids, taken before and after, with what undo and redo
 * give back. The others use History, a GridUndoStack over a bare window state, to test its budget
 * in bytes and a command that fails midway. There a change becomes undoable by running inside
 * Record, and one Record call makes one step however many cells it writes.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "core/Fault.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/GridUndoStack.h"
#include "ui/Unit3.h"

namespace {

using Cells = QList<QStringList>;

// Both grids are compared together, so a change or an undo that also touched the other grid is
// noticed.
struct BothGrids {
  Cells coefficients;
  Cells rightSides;
  bool operator==(const BothGrids&) const = default;
};

BothGrids Texts(const WindowDriver& driver) {
  return {driver.Texts("StringGrid1").cells, driver.Texts("StringGrid2").cells};
}

// Keys sent by PressKeys need the grid focused. Clear leaves nothing selected from before, so a
// following S-Right starts from this cell.
QTableView& FocusedGrid(const WindowDriver& driver, const char* name, int row, int column) {
  QTableView& grid = driver.Grid(name);
  grid.setFocus();
  grid.selectionModel()->setCurrentIndex(grid.model()->index(row, column),
                                         QItemSelectionModel::Clear);
  return grid;
}

// Cuts off what follows a tab in an action's text, where a shortcut may stand. A separator has no
// text and gives an empty string.
QStringList MenuTexts(const QWidget& widget) {
  QStringList texts;
  for (const QAction* action : widget.actions()) texts << action->text().section('\t', 0, 0);
  return texts;
}

// A text grid of its own, outside any window.
struct History {
  // Declared before the stack that works on it, so it is built first and destroyed last.
  MainWindowState window;
  GridUndoStack stack;
  explicit History(std::size_t budget) : stack(window, budget) {}
  // One undo step that writes the same text into 100 cells of a row; rows count from 1.
  void FillRow(std::int64_t row, const std::string& text) {
    stack.Record([&] { window.StringGrid1.SetRowCells(row, std::vector<std::string>(100, text)); });
  }
};

}  // namespace

class GridUndoTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row changes the autofilled grids of order 3 one way, with the
  // window's keys and buttons; Ctrl+Z then gives back the cells before and
  // Ctrl+Y the cells after, and so does Ctrl+Shift+Z.
  void everyChangeOfTheGridsIsUndoneAndRedone_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("an edit") << "edit";
    QTest::newRow("a paste") << "paste";
    QTest::newRow("Delete") << "delete";
    QTest::newRow("autofill") << "Button5";
    QTest::newRow("auto-zero") << "Button6";
    QTest::newRow("«Новая»") << "Button4";
    QTest::newRow("a read") << "read";
  }

  void everyChangeOfTheGridsIsUndoneAndRedone() {
    QFETCH(QString, change);
    QTemporaryDir folder;
    const QString file = folder.filePath("sys.txt");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Order 2 with one right side: reading it shrinks the grids from 3 rows to 2, so undo has to
    // bring back the size as well as the texts.
    out.write("2  1\r\n 5 6 7\r\n 8 9 10\r\n");
    out.close();

    MainWindow window;
    window.driver.Show();
    // The 4 makes the start differ from plain auto-zeroed grids; without it the second press of
    // Button6 in the auto-zero row would change nothing to undo.
    window.driver.Perform({"Edit1=3", "Button4", "Button6", "StringGrid1(0,0)=4"});
    const BothGrids before = Texts(window.driver);
    if (change == "edit") {
      FocusedGrid(window.driver, "StringGrid1", 1, 1);
      window.driver.PressKeys("7 Enter");
    } else if (change == "paste") {
      FocusedGrid(window.driver, "StringGrid2", 1, 0);
      QApplication::clipboard()->setText("1,5\n2,5\n");
      window.driver.PressKeys("C-v");
    } else if (change == "delete") {
      FocusedGrid(window.driver, "StringGrid1", 0, 0);
      window.driver.PressKeys("S-Right S-Down Del");
    } else if (change == "read") {
      window.dialogs.openFileName = QFile::encodeName(file).toStdString();
      window.driver.Click("Button3");
    } else {
      // The remaining rows carry the name of the button to click.
      window.driver.Click(change.toLatin1().constData());
    }
    const BothGrids after = Texts(window.driver);
    // If the change had done nothing, the undo check below would prove nothing.
    QVERIFY(after != before);

    // Undo is asked for in the first grid even when the paste went into the second: the two share
    // one history.
    FocusedGrid(window.driver, "StringGrid1", 2, 2);
    window.driver.PressKeys("C-z");
    QCOMPARE(Texts(window.driver), before);
    window.driver.PressKeys("C-y");
    QCOMPARE(Texts(window.driver), after);
    window.driver.PressKeys("C-z C-S-z");
    QCOMPARE(Texts(window.driver), after);
  }

  void undoStepsBackThroughTheChangesInTurn() {
    MainWindow window;
    window.driver.Show();
    std::vector<BothGrids> states{Texts(window.driver)};
    for (const char* button : {"Button5", "Button4", "Button6"}) {
      window.driver.Click(button);
      states.push_back(Texts(window.driver));
    }
    FocusedGrid(window.driver, "StringGrid1", 0, 0);
    // The newest state is what the grids show now, so the walk starts one before it: of four
    // states, three undo steps reach the first.
    for (auto state = states.rbegin() + 1; state != states.rend(); ++state) {
      window.driver.PressKeys("C-z");
      QCOMPARE(Texts(window.driver), *state);
    }
    for (const BothGrids& state : std::vector<BothGrids>(states.begin() + 1, states.end())) {
      window.driver.PressKeys("C-y");
      QCOMPARE(Texts(window.driver), state);
    }
  }

  void theGridsMenusOfferUndoAndTheCellCommands() {
    MainWindow window;
    // The empty strings are separators. The order counts, because the undo action is taken by its
    // position 0 below.
    const QStringList editable = {
        "Отменить",           "Повторить", "", "Копировать",   "Вставить",
        "Вставить из файла…", "Очистить",  "", "Выделить всё", "Подогнать ширину столбцов"};
    QCOMPARE(MenuTexts(window.driver.Grid("StringGrid1")), editable);
    QCOMPARE(MenuTexts(window.driver.Grid("StringGrid2")), editable);

    QAction* undo = window.driver.Grid("StringGrid1").actions().at(0);
    QVERIFY(!undo->isEnabled());
    window.driver.Click("Button5");
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(window.driver.Texts("StringGrid1").cells[0][0], QString());

    ProblemState problem;
    // The results form has a grid of the same name, whose menu offers copying and selecting but
    // nothing that changes a cell.
    TForm3 results(problem, ".");
    QCOMPARE(MenuTexts(WindowDriver(results).Grid("StringGrid1")),
             (QStringList{"Копировать", "", "Выделить всё"}));
  }

  void pasteFromFileFillsFromTheCurrentCellInOneUndoStep() {
    MainWindow window;
    window.driver.Show();
    window.driver.Click("Button5");
    const BothGrids autofilled = Texts(window.driver);
    QTemporaryDir folder;
    const QString path = folder.filePath("b.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The heading "b" is not to be pasted: 0,5 and 1,5 go to rows 1 and 2, and row 0 keeps its
    // 4.00.
    file.write("b\r\n0,5\r\n1,5\r\n");
    file.close();
    window.dialogs.openFileName = path.toStdString();
    QTableView& grid = FocusedGrid(window.driver, "StringGrid2", 1, 0);
    const QList<QAction*> menu = grid.actions();
    const auto paste = std::find_if(menu.begin(), menu.end(), [](const QAction* action) {
      return action->text() == "Вставить из файла…";
    });
    QVERIFY(paste != menu.end());
    (*paste)->trigger();
    QCOMPARE(window.dialogs.fileDialogs.back().title,
             std::string("Укажи имя файла, который нужно вставить."));
    const QList<QStringList> rightSides = window.driver.Texts("StringGrid2").cells;
    QCOMPARE(rightSides, (QList<QStringList>{{"4.00"}, {"0.5"}, {"1.5"}}));
    // One Ctrl+Z must take back both pasted cells.
    window.driver.PressKeys("C-z");
    QCOMPARE(Texts(window.driver), autofilled);
  }

  void theHistoryDropsItsOldestStepsBeyondItsBudget() {
    // Measures the size of one step under a budget that drops nothing, so the test needs no fixed
    // number of bytes.
    History probe(std::numeric_limits<std::size_t>::max());
    probe.FillRow(1, "1.00");
    const std::size_t step = probe.stack.Bytes();

    // Room for three and a half steps: three fit and a fourth does not.
    History history(3 * step + step / 2);
    for (std::int64_t row = 1; row <= 5; ++row) history.FillRow(row, "1.00");
    QCOMPARE(history.stack.count(), 3);
    QVERIFY(history.stack.Bytes() <= 3 * step + step / 2);
    while (history.stack.canUndo()) history.stack.UndoStep();
    // Cell takes the column first. Of five steps the last three remain, so undo clears rows 5, 4
    // and 3, while row 2 keeps its text because its step was dropped.
    QCOMPARE(history.window.StringGrid1.Cell(1, 2), std::string("1.00"));
    QCOMPARE(history.window.StringGrid1.Cell(1, 3), std::string());
  }

  void aChangeTooLargeForTheBudgetEmptiesTheHistory() {
    // Enough for one row of 100 cells, but not for the 99 rows written in one step below.
    History history(4000);
    history.FillRow(1, "1.00");
    QCOMPARE(history.stack.count(), 1);
    history.stack.Record([&] {
      for (std::int64_t row = 2; row <= 100; ++row) {
        history.window.StringGrid1.SetRowCells(row, std::vector<std::string>(100, "2.00"));
      }
    });
    // The older step goes too: undoing it would skip over a change that the history does not hold.
    // The cells themselves keep the new texts.
    QCOMPARE(history.stack.count(), 0);
    QCOMPARE(history.window.StringGrid1.Cell(100, 100), std::string("2.00"));
  }

  void aCommandThatFailsKeepsWhatItChangedUndoable() {
    History history(std::numeric_limits<std::size_t>::max());
    // The cell is written before the fault. Record must let the fault through and still keep the
    // step, or the written text could not be taken back.
    QVERIFY_THROWS_EXCEPTION(Fault, history.stack.Record([&] {
      history.window.StringGrid1.SetCell(1, 1, "written");
      RaiseFault(FaultKind::kOverflow);
    }));
    QCOMPARE(history.stack.count(), 1);
    history.stack.UndoStep();
    QCOMPARE(history.window.StringGrid1.Cell(1, 1), std::string());
  }
};

QTEST_MAIN(GridUndoTest)
#include "GridUndoTest.moc"
