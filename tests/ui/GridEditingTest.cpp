/*
 * Drives the main window's grids with keys, mouse clicks and menu commands, then checks texts,
 * current cell, focus, column widths and painted pixels. A data table runs many key sequences on a
 * 3 × 3 grid, each in a new window, and the remaining tests take one behaviour each. Each test
 * shows its window first, because focus, geometry and painting depend on it. Tests of keys and
 * selection also fix the current cell and what is selected beforehand, since Delete and copying
 * act on the selection or, without one, on the current cell.
 */
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "tests/support/MainWindowFixture.h"

namespace {

using Cells = QList<QStringList>;

// What Button5 fills in at order 3. The table below reuses its rows wherever the keys must leave a
// row alone.
const Cells kAutofilled = {
    {"2.00", "1.00", "1.00"}, {"1.00", "2.00", "1.00"}, {"1.00", "1.00", "2.00"}};

// Makes the cell current with nothing selected and gives the grid the focus.
void StartAt(QTableView& grid, int row, int column) {
  grid.setFocus();
  // Goes through the selection model because the view's own setCurrentIndex would also select the
  // cell, and some rows depend on an empty selection.
  grid.selectionModel()->setCurrentIndex(grid.model()->index(row, column),
                                         QItemSelectionModel::Clear);
}

// The width a header cell needs to show the label whole: the text and the
// style's margins either side.
int LabelWidth(const QHeaderView& header, const QString& label) {
  // With a text of 50 pixels and a margin of 4, the label needs 58.
  return header.fontMetrics().horizontalAdvance(label) +
         2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
}

QString FocusName() {
  return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// What Qt's table needs to show the column's visible texts whole: what a
// double click on the header's border gives it.
int TextsWidth(const QAbstractItemView& grid, int column) { return grid.sizeHintForColumn(column); }

void TriggerMenuItem(QWidget& widget, const QString& text) {
  for (QAction* action : widget.actions()) {
    // A menu text can carry its shortcut after a tab, so only the part before the tab is compared.
    if (action->text().section('\t', 0, 0) == text) return action->trigger();
  }
  // Reached only when no action matched, as a match returns from the loop.
  QFAIL(qPrintable("no menu item " + text));
}

}  // namespace

class GridEditingTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row starts on the 3 × 3 coefficient grid, emptied («Новая») or
  // autofilled, with one cell current.
  void theGridEditsAndMovesAsASpreadsheet_data() {
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QPoint>("start");  // column, row
    // Keys are parted by spaces; S- stands for Shift and C- for Ctrl, and other text is typed as
    // it is.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Cells>("cells");
    // Column first, then row, as in start.
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QString>("focus");
    const Cells empty = {{"", "", ""}, {"", "", ""}, {"", "", ""}};
    QTest::newRow("typed entries commit and move on with the arrows")
        << "Button4" << QPoint(0, 0) << "1 Right 2 Right 3 Down"
        << Cells{{"1", "2", "3"}, {"", "", ""}, {"", "", ""}} << QPoint(2, 1) << "StringGrid1";
    // 5 goes into the middle cell, Left leads to row 1, column 0 for the 4, Up to the first cell
    // for the 1, and Enter back down to row 1.
    QTest::newRow("Left and Up commit a typed entry too")
        << "Button4" << QPoint(1, 1) << "5 Left 4 Up 1 Enter"
        << Cells{{"1", "", ""}, {"4", "5", ""}, {"", "", ""}} << QPoint(0, 1) << "StringGrid1";
    QTest::newRow("Enter moves down and Shift+Enter up")
        << "Button4" << QPoint(0, 0) << "1 Enter 2 Enter 3 S-Enter"
        << Cells{{"1", "", ""}, {"2", "", ""}, {"3", "", ""}} << QPoint(0, 1) << "StringGrid1";
    // The 2 is missing from the result because Shift+Tab returns from the 3 to the same cell,
    // where typing 4 replaces it.
    QTest::newRow("Tab goes on to the next row and Shift+Tab back")
        << "Button4" << QPoint(1, 0) << "1 Tab 2 Tab 3 S-Tab 4 Enter"
        << Cells{{"", "1", "4"}, {"3", "", ""}, {"", "", ""}} << QPoint(2, 1) << "StringGrid1";
    // The current cell stays the last one though the focus goes to the next grid; wrapping round
    // to the first cell would be wrong.
    QTest::newRow("Tab from the last cell leaves the grid and selects no first cell")
        << "Button4" << QPoint(2, 2) << "9 Tab" << Cells{{"", "", ""}, {"", "", ""}, {"", "", "9"}}
        << QPoint(2, 2) << "StringGrid2";
    QTest::newRow("Shift+Tab from the first cell leaves for the previous control")
        << "Button4" << QPoint(0, 0) << "7 S-Tab"
        << Cells{{"7", "", ""}, {"", "", ""}, {"", "", ""}} << QPoint(0, 0) << "Button1";
    QTest::newRow("typing replaces the text")
        << "Button5" << QPoint(0, 0) << "7 Enter"
        << Cells{{"7", "1.00", "1.00"}, kAutofilled[1], kAutofilled[2]} << QPoint(0, 1)
        << "StringGrid1";
    // The caret starts after "2.00". Three steps left put it before the point, so 5 gives "25.00";
    // a Left that moved to another cell would end the edit.
    QTest::newRow("F2 edits in place, where Left moves the caret")
        << "Button5" << QPoint(0, 0) << "F2 Left Left Left 5 Enter"
        << Cells{{"25.00", "1.00", "1.00"}, kAutofilled[1], kAutofilled[2]} << QPoint(0, 1)
        << "StringGrid1";
    QTest::newRow("Down commits an edit in place")
        << "Button5" << QPoint(1, 0) << "F2 5 Down"
        << Cells{{"2.00", "1.005", "1.00"}, kAutofilled[1], kAutofilled[2]} << QPoint(1, 1)
        << "StringGrid1";
    QTest::newRow("Escape cancels a typed entry")
        << "Button5" << QPoint(0, 0) << "7 Esc" << kAutofilled << QPoint(0, 0) << "StringGrid1";
    QTest::newRow("Escape cancels an edit in place")
        << "Button5" << QPoint(1, 1) << "F2 Left 3 Esc" << kAutofilled << QPoint(1, 1)
        << "StringGrid1";
    // A single comma becomes a point, but a text with two, such as 1,5,3, is kept as typed.
    QTest::newRow("a typed decimal comma is kept as a point")
        << "Button4" << QPoint(0, 0) << "1,5 Enter -0,25 Enter 1,5,3 Enter"
        << Cells{{"1.5", "", ""}, {"-0.25", "", ""}, {"1,5,3", "", ""}} << QPoint(0, 2)
        << "StringGrid1";
    QTest::newRow("Ctrl+End and Ctrl+Home commit and go to the last and first cells")
        << "Button4" << QPoint(1, 1) << "C-End 9 C-Home 1 Enter"
        << Cells{{"1", "", ""}, {"", "", ""}, {"", "", "9"}} << QPoint(0, 1) << "StringGrid1";
    // Both keys keep the column: 5 lands in the last row and 6 in the first row of column 1.
    QTest::newRow("Page Down and Page Up reach the last and first rows")
        << "Button4" << QPoint(1, 0) << "PgDn 5 PgUp 6 Enter"
        << Cells{{"", "6", ""}, {"", "", ""}, {"", "5", ""}} << QPoint(1, 1) << "StringGrid1";
    QTest::newRow("Shift with the arrows extends the selection that Delete empties")
        << "Button5" << QPoint(0, 0) << "S-Right S-Down Del"
        << Cells{{"", "", "1.00"}, {"", "", "1.00"}, {"1.00", "1.00", "2.00"}} << QPoint(1, 1)
        << "StringGrid1";
    QTest::newRow("Shift with Ctrl+End extends the selection to the last cell")
        << "Button5" << QPoint(1, 1) << "S-C-End Del"
        << Cells{{"2.00", "1.00", "1.00"}, {"1.00", "", ""}, {"1.00", "", ""}} << QPoint(2, 2)
        << "StringGrid1";
    // Right is there to select row 0, column 2, since the start leaves nothing selected. Had that
    // selection outlived Ctrl+Down, Delete would empty the cell too.
    QTest::newRow("Ctrl+Down leaves the old selection behind, so Delete empties one cell")
        << "Button5" << QPoint(1, 0) << "Right C-Down Del"
        << Cells{kAutofilled[0], {"1.00", "2.00", ""}, kAutofilled[2]} << QPoint(2, 1)
        << "StringGrid1";
    // Right selects the cell that then receives the 7. Were it still selected after Ctrl+End,
    // Delete would wipe the entry just made.
    QTest::newRow("a typed entry is kept by Delete after Ctrl+End")
        << "Button5" << QPoint(0, 0) << "Right 7 C-End Del"
        << Cells{{"2.00", "7", "1.00"}, kAutofilled[1], {"1.00", "1.00", ""}} << QPoint(2, 2)
        << "StringGrid1";
    QTest::newRow("Ctrl+Home leaves the old selection behind")
        << "Button5" << QPoint(1, 1) << "Left C-Home Del"
        << Cells{{"", "1.00", "1.00"}, kAutofilled[1], kAutofilled[2]} << QPoint(0, 0)
        << "StringGrid1";
    // One step left, not a jump to the first column: only columns 1 and 2 of the row are emptied.
    QTest::newRow("Shift with Ctrl+Left extends the selection")
        << "Button5" << QPoint(2, 1) << "S-C-Left Del"
        << Cells{kAutofilled[0], {"1.00", "", ""}, kAutofilled[2]} << QPoint(1, 1) << "StringGrid1";
    QTest::newRow("Delete empties the current cell when nothing is selected")
        << "Button5" << QPoint(2, 1) << "Del"
        << Cells{kAutofilled[0], {"1.00", "2.00", ""}, kAutofilled[2]} << QPoint(2, 1)
        << "StringGrid1";
    QTest::newRow("Escape of an empty grid's entry keeps it empty")
        << "Button4" << QPoint(2, 0) << "4 Esc" << empty << QPoint(2, 0) << "StringGrid1";
  }

  void theGridEditsAndMovesAsASpreadsheet() {
    QFETCH(QString, fill);
    QFETCH(QPoint, start);
    QFETCH(QString, keys);
    QFETCH(Cells, cells);
    QFETCH(QPoint, current);
    QFETCH(QString, focus);
    MainWindow window;
    window.driver.Show();
    window.driver.Click(fill.toLatin1().constData());
    QTableView& grid = window.driver.Grid("StringGrid1");
    // The points hold the column in x and the row in y, while StartAt takes the row first.
    StartAt(grid, start.y(), start.x());
    window.driver.PressKeys(keys);
    QCOMPARE(window.driver.Texts("StringGrid1").cells, cells);
    QCOMPARE(grid.currentIndex().column(), current.x());
    QCOMPARE(grid.currentIndex().row(), current.y());
    QCOMPARE(FocusName(), focus);
  }

  void aDoubleClickEditsInPlace() {
    MainWindow window;
    window.driver.Show();
    window.driver.Click("Button5");
    QTableView& grid = window.driver.Grid("StringGrid1");
    const QRect cell = grid.visualRect(grid.model()->index(0, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    // The caret starts after "1.00". Left and 5 give "1.050", then Right and 9 give "1.0509", so
    // both arrows moved within the text.
    window.driver.PressKeys("Left 5 Right 9 Enter");
    QCOMPARE(window.driver.Texts("StringGrid1").cells[0][1], QString("1.0509"));
  }

  void copyingWithNothingSelectedTakesTheCurrentCell() {
    MainWindow window;
    window.driver.Show();
    window.driver.Click("Button5");
    QTableView& grid = window.driver.Grid("StringGrid1");
    StartAt(grid, 1, 1);
    // Emptied first, so that a text left by an earlier test cannot pass for the copied one.
    QApplication::clipboard()->clear();
    window.driver.PressKeys("C-c");
    QCOMPARE(QApplication::clipboard()->text(), QString("2.00"));
  }

  // After «Автозаполнение» at a large order the texts of the right sides
  // were cut in the 40-pixel columns, and nothing but widening each column
  // by hand showed them.
  void fittingTheColumnsShowsEveryTextWholeAndKeepsShortOnesAtTheDesignWidth() {
    MainWindow window;
    window.driver.Show();
    // The cell addresses are row, then column: each grid gets one long text in column 1, beside
    // short ones.
    window.driver.Perform({"Edit1=1000", "Edit2=2", "Button5", "StringGrid1(0,1)=-1.5E-300",
                           "StringGrid2(3,1)=-12345678.125"});
    for (const char* name : {"StringGrid1", "StringGrid2"}) {
      QTableView& grid = window.driver.Grid(name);
      const int design = grid.horizontalHeader()->defaultSectionSize();
      // The text must be cut before the command runs, or the widths checked afterwards would say
      // nothing about it.
      QVERIFY(grid.columnWidth(1) < TextsWidth(grid, 1));
      TriggerMenuItem(grid, "Подогнать ширину столбцов");
      for (const int column : {0, 1, grid.model()->columnCount() - 1}) {
        QVERIFY2(grid.columnWidth(column) >= TextsWidth(grid, column),
                 qPrintable(QString("%1 column %2").arg(name).arg(column)));
      }
      // Column 2 holds short texts only and must keep its width. The grid of two right sides has
      // no such column.
      if (grid.model()->columnCount() > 2) QCOMPARE(grid.columnWidth(2), design);
    }
    // Each column to its own widest text.
    QTableView& rightSides = window.driver.Grid("StringGrid2");
    QVERIFY(rightSides.columnWidth(0) < rightSides.columnWidth(1));
  }

  // The largest order shows 100 000 rows and columns, whose labels have the
  // most digits; a smaller order narrows the headers again.
  void theLastLabelsShowWholeAtALargeOrder() {
    MainWindow window;
    window.driver.Show();
    QTableView& grid = window.driver.Grid("StringGrid1");
    const int designWidth = grid.verticalHeader()->width();
    // Ten times more than the grids show, so the labels must stop at 100000 however large the
    // order is.
    window.driver.Type("Edit1", "1000000");
    const QAbstractItemModel& model = *grid.model();
    const QString rowLabel = model.headerData(model.rowCount() - 1, Qt::Vertical).toString();
    const QString columnLabel =
        model.headerData(model.columnCount() - 1, Qt::Horizontal).toString();
    // The label starts with two spaces, which count in the width the header needs.
    QCOMPARE(rowLabel, QString("  100000"));
    QCOMPARE(columnLabel, QString("  100000"));
    QVERIFY(grid.verticalHeader()->width() >= LabelWidth(*grid.verticalHeader(), rowLabel));
    QVERIFY(grid.columnWidth(model.columnCount() - 1) >=
            LabelWidth(*grid.horizontalHeader(), columnLabel));
    window.driver.Type("Edit1", "3");
    QCOMPARE(grid.verticalHeader()->width(), designWidth);
    // The row header's first width serves for the column too, as both have the same width at a
    // small order.
    QCOMPARE(grid.columnWidth(2), designWidth);
  }

  // The frame is whole round the aqua cell, also inside a highlighted block.
  void theCurrentCellHasASolidFrameAndShowsUnselected() {
    MainWindow window;
    window.driver.Show();
    QTableView& grid = window.driver.Grid("StringGrid1");
    grid.setFocus();
    grid.selectAll();
    // NoUpdate moves the current cell and leaves everything selected, which puts the cell inside a
    // highlighted block.
    grid.selectionModel()->setCurrentIndex(grid.model()->index(1, 1),
                                           QItemSelectionModel::NoUpdate);
    const QImage image = grid.viewport()->grab().toImage();
    const QRect current = grid.visualRect(grid.currentIndex());
    const QRect other = grid.visualRect(grid.model()->index(0, 0));
    const QColor frame = grid.palette().color(QPalette::Active, QPalette::Highlight);
    // The middle of each side is sampled. QRect's right() and bottom() are the last pixels inside
    // the cell, so no 1 has to be taken off.
    for (const QPoint edge : {QPoint(current.left(), current.center().y()),
                              QPoint(current.right(), current.center().y()),
                              QPoint(current.center().x(), current.top()),
                              QPoint(current.center().x(), current.bottom())}) {
      QCOMPARE(image.pixelColor(edge), frame);
    }
    QCOMPARE(image.pixelColor(current.center()).name(), QString("#00ffff"));
    // A few pixels in from the corner, clear of the cell's border, to read the highlight of an
    // ordinary selected cell.
    QCOMPARE(image.pixelColor(other.topLeft() + QPoint(3, 3)),
             grid.palette().color(QPalette::Active, QPalette::Highlight));
  }
};

QTEST_MAIN(GridEditingTest)
#include "GridEditingTest.moc"
