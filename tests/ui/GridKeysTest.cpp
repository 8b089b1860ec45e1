/*
 * Sends Ctrl+C, Ctrl+V and Delete straight to a grid of the main window and compares cell texts
 * with what the key should have done. Each test builds its own MainWindow, fills or empties the
 * grids with the window's fields and buttons, sets a selection or a current cell, presses the key
 * and reads the cells back through the driver. Copy and Delete work on the selection, paste starts
 * at the current cell. The clipboard belongs to the application and outlives a window, so a
 * pasting test first puts its own content there.
 */
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include "tests/support/MainWindowFixture.h"

namespace {

void PressCtrl(QTableView& grid, Qt::Key key) { QTest::keyClick(&grid, key, Qt::ControlModifier); }

// Bounds are inclusive. Select without Clear adds to the selection, so two calls give two separate
// blocks, as the Delete test needs.
void SelectBlock(QTableView& grid, int top, int left, int bottom, int right) {
  const QAbstractItemModel& model = *grid.model();
  grid.selectionModel()->select(QItemSelection(model.index(top, left), model.index(bottom, right)),
                                QItemSelectionModel::Select);
}

// Empty parts are kept: "1\t\n" gives {"1", ""} and {""}. A copied text that ended in a line break
// would therefore show up as one row too many.
QList<QStringList> Cells(const QString& tabSeparated) {
  QList<QStringList> cells;
  for (const QString& line : tabSeparated.split('\n')) cells << line.split('\t');
  return cells;
}

}  // namespace

class GridKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void copyingAndPastingBackRestoresTheCells() {
    MainWindow window;
    window.driver.Perform({"Edit1=3", "Edit2=2"});
    for (const char* name : {"StringGrid1", "StringGrid2"}) {
      // Filled anew for each grid, since Button4 in the round before changed both.
      window.driver.Click("Button5");
      QTableView& grid = window.driver.Grid(name);
      const QList<QStringList> before = window.driver.Texts(name).cells;
      grid.selectAll();
      PressCtrl(grid, Qt::Key_C);
      QCOMPARE(Cells(QApplication::clipboard()->text()), before);

      window.driver.Click("Button4");
      // Without this check a paste that did nothing would pass.
      QVERIFY(window.driver.Texts(name).cells != before);
      // The block must go back to where it came from, so its top left cell is made current.
      grid.setCurrentIndex(grid.model()->index(0, 0));
      PressCtrl(grid, Qt::Key_V);
      QCOMPARE(window.driver.Texts(name).cells, before);
    }
  }

  void copyingTakesTheSelectedBlock() {
    MainWindow window;
    window.driver.Perform({"Edit1=4", "Button5"});
    QTableView& grid = window.driver.Grid("StringGrid1");
    // Rows 1-2 and columns 2-3 of a grid of order 4: away from the origin, so a copy that started
    // at cell (0,0) would differ.
    SelectBlock(grid, 1, 2, 2, 3);
    PressCtrl(grid, Qt::Key_C);
    const QList<QStringList> all = window.driver.Texts("StringGrid1").cells;
    QCOMPARE(Cells(QApplication::clipboard()->text()),
             (QList<QStringList>{all[1].mid(2, 2), all[2].mid(2, 2)}));
  }

  void pastingPutsTheBlockAtTheCurrentCell_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::newRow("spreadsheet block with decimal commas")
        << "12,5\t3\r\n-0,25\t1\r\n"
        << 1 << 1 << QList<QStringList>{{"", "", ""}, {"", "12.5", "3"}, {"", "-0.25", "1"}};
    // With no tab in the text, spaces part the cells, and the two before the 3 count as one gap.
    QTest::newRow("editor text split at spaces")
        << "1 2  3\n4 5 6" << 0 << 0
        << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}, {"", "", ""}};
    QTest::newRow("a word keeps its comma, a number beside it gets a point")
        << "12,5\tx,y" << 2 << 0
        << QList<QStringList>{{"", "", ""}, {"", "", ""}, {"12.5", "x,y", ""}};
    QTest::newRow("text file with spaces and decimal commas")
        << "91,207  -3,5\n1,5e2 7" << 0 << 1
        << QList<QStringList>{{"", "91.207", "-3.5"}, {"", "1.5e2", "7"}, {"", "", ""}};
    // "1,2,3" has two commas and stays whole, neither split nor turned into a number.
    QTest::newRow("tab block mixing commas and exponents")
        << "-73,127\t6.9487e+01\t1,2,3" << 0 << 0
        << QList<QStringList>{{"-73.127", "6.9487e+01", "1,2,3"}, {"", "", ""}, {"", "", ""}};
  }

  void pastingPutsTheBlockAtTheCurrentCell() {
    QFETCH(QString, clipboard);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QList<QStringList>, cells);
    MainWindow window;
    window.driver.Click("Button4");
    QTableView& grid = window.driver.Grid("StringGrid1");
    grid.setCurrentIndex(grid.model()->index(row, column));
    QApplication::clipboard()->setText(clipboard);
    PressCtrl(grid, Qt::Key_V);
    QCOMPARE(window.driver.Texts("StringGrid1").cells, cells);
  }

  void pastingPastTheEdgeKeepsTheSizesAndTheCellsBeyond() {
    MainWindow window;
    window.driver.Click("Button4");
    QTableView& grid = window.driver.Grid("StringGrid1");
    // Only "a" fits into the 3 x 3 grid here; "b", "c" and "d" fall outside it.
    grid.setCurrentIndex(grid.model()->index(2, 2));
    QApplication::clipboard()->setText("a\tb\nc\td");
    PressCtrl(grid, Qt::Key_V);
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.model()->columnCount(), 3);
    QCOMPARE(window.driver.Text("Edit1"), QString("3"));

    // Order 4 uncovers row 3 and column 3, where the rest of the block must be waiting.
    window.driver.Type("Edit1", "4");
    const QList<QStringList> cells = window.driver.Texts("StringGrid1").cells;
    QCOMPARE(cells[2].mid(2), (QStringList{"a", "b"}));
    QCOMPARE(cells[3].mid(2), (QStringList{"c", "d"}));
  }

  void deleteEmptiesOnlyTheSelectedCells() {
    MainWindow window;
    window.driver.Click("Button5");
    QTableView& grid = window.driver.Grid("StringGrid1");
    QList<QStringList> expected = window.driver.Texts("StringGrid1").cells;
    SelectBlock(grid, 0, 0, 1, 1);
    SelectBlock(grid, 2, 2, 2, 2);
    for (const auto& [row, column] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}}) {
      expected[row][column].clear();
    }
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(window.driver.Texts("StringGrid1").cells, expected);
  }
};

QTEST_MAIN(GridKeysTest)
#include "GridKeysTest.moc"
