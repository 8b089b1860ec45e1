/*
 * Tests the main window as its user meets it: size fields and their error marks, layout, file
 * label, focus and tab order, help, file drops and closing. Each test builds its own MainWindow,
 * acts through the driver, through key events or through events sent to the form, and then reads
 * widgets found by their object names. Renaming a widget therefore breaks tests that look it up.
 * Tests that depend on focus, geometry or the help show the window first and wait until it is
 * active, because Qt gives the keyboard focus only within an active window.
 */
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/MainWindowFixture.h"
#include "ui/GridModel.h"

namespace {

// Labels as the grids show them, counted from 1 after two spaces; a count of 0 gives an empty
// list, the same as a grid without sections.
QStringList Labels(int count) {
  QStringList labels;
  for (int k = 1; k <= count; ++k) labels << QStringLiteral("  %1").arg(k);
  return labels;
}

// Waits until the window is active; before that QApplication::focusWidget() may be null, and the
// focus tests call through it.
void Show(QWidget& window) {
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

// What holds the main window's controls, which scroll on a small screen.
QWidget& Controls(MainWindow& window) { return *window.form.findChild<QWidget*>("Form1Surface"); }

// F1 in a shown window, then the help's text with its white space simplified.
QString HelpText(MainWindow& window) {
  // Joining all white space into single spaces lets a phrase match even where the help breaks a
  // line.
  QTest::keyClick(&window.form, Qt::Key_F1);
  return window.form.findChild<QTextBrowser*>("HelpText")->toPlainText().simplified();
}

// The file closes when the function returns, so its bytes are on disk before the window reads it.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A drag event starts out ignored, so true means that the window accepted it. sendEvent returns
// after the handling, so the answer is ready at once.
bool DragIsAccepted(QWidget& window, QMimeData& mime) {
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  return enter.isAccepted();
}

// The colour of the current cell's frame as the grid paints it now.
QColor CurrentCellFrame(QTableView& grid) {
  // Samples one pixel on the cell's left edge at half its height. visualRect is in viewport
  // coordinates, hence the picture of the viewport and not of the whole grid.
  const QRect cell = grid.visualRect(grid.currentIndex());
  return grid.viewport()->grab().toImage().pixelColor(cell.left(), cell.center().y());
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theControlsShowTheWindowStateAtStart() {
    MainWindow window;
    // A fresh state supplies the expected texts, so changed defaults need no change here.
    const MainWindowState initial;
    QCOMPARE(window.driver.Text("Edit1"), QString::fromStdString(initial.Edit1.Text()));
    QCOMPARE(window.driver.Text("Edit2"), QString::fromStdString(initial.Edit2.Text()));
    QCOMPARE(window.driver.Text("Edit3"), QString::fromStdString(initial.Edit3.Text()));
    QCOMPARE(window.driver.Text("Label5"), QString::fromStdString(initial.Label5Caption));
    QCOMPARE(window.driver.Text("StaticText1"), QString::fromStdString(initial.StaticText1Caption));
  }

  void typingASizeResizesAndRelabelsTheGrids_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("rhsCount");
    QTest::newRow("order 12") << "Edit1"
                              << "12" << 12 << 1;
    QTest::newRow("order 1") << "Edit1"
                             << "1" << 1 << 1;
    QTest::newRow("order 0 leaves the headers") << "Edit1"
                                                << "0" << 0 << 1;
    // 3 and 1 are the sizes at start-up, which a text that is no integer must leave alone.
    QTest::newRow("cleared order keeps the sizes") << "Edit1"
                                                   << "" << 3 << 1;
    QTest::newRow("invalid order keeps the sizes") << "Edit1"
                                                   << "3x" << 3 << 1;
    QTest::newRow("two right sides") << "Edit2"
                                     << "2" << 3 << 2;
    // The second grid loses its columns but keeps its three rows, since these follow the order.
    QTest::newRow("no right side") << "Edit2"
                                   << "0" << 3 << 0;
  }

  void typingASizeResizesAndRelabelsTheGrids() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, order);
    QFETCH(int, rhsCount);
    MainWindow window;
    window.driver.Type(field.toLatin1().constData(), typed);

    const GridTexts coefficients = window.driver.Texts("StringGrid1");
    QCOMPARE(coefficients.rowLabels, Labels(order));
    QCOMPARE(coefficients.columnLabels, Labels(order));
    const GridTexts rightSides = window.driver.Texts("StringGrid2");
    QCOMPARE(rightSides.rowLabels, Labels(order));
    QCOMPARE(rightSides.columnLabels, Labels(rhsCount));
  }

  // «1O» once gave a 1 x 1 grid with no sign that the text was no number.
  void aSizeFieldThatIsNoIntegerTurnsRedAndItsTooltipSaysWhy_data() {
    // A part of the expected tooltip; empty means that the text is accepted, with the plain colour
    // and no tooltip.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("a letter O") << "Edit1"
                                << "1O"
                                << "«1O» — не целое число (неверный знак 2: «O»); таблицы "
                                   "сохраняют прежний размер";
    // Looks like the Latin letter above but is another character, and the message must quote the
    // one typed.
    QTest::newRow("a Cyrillic O") << "Edit1"
                                  << "1О"
                                  << "(неверный знак 2: «О»)";
    QTest::newRow("empty") << "Edit2"
                           << ""
                           << "Поле пусто: впишите целое число";
    // One more than 2147483647, the largest 32-bit signed integer.
    QTest::newRow("too large") << "Edit1"
                               << "2147483648"
                               << "(вне пределов от -2147483648 до 2147483647)";
    QTest::newRow("a sign alone") << "Edit2"
                                  << "-"
                                  << "(нет цифр)";
    QTest::newRow("a number") << "Edit1"
                              << "12"
                              << "";
    // Zero is an integer, so the field stays plain.
    QTest::newRow("zero") << "Edit2"
                          << "0"
                          << "";
  }

  void aSizeFieldThatIsNoIntegerTurnsRedAndItsTooltipSaysWhy() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, tooltip);
    MainWindow window;
    auto& edit = *window.form.findChild<QLineEdit*>(field);
    // Read before typing, as the colour to which the field must return.
    const QColor plain = edit.palette().color(QPalette::Text);
    // The first character goes through the driver, the rest as single key events after it. For the
    // empty row both parts are empty, so the field is just cleared.
    window.driver.Type(field.toLatin1().constData(), typed.left(1));
    // Qt Test types only Latin letters by their keys: «О» comes as a key's text.
    for (const QChar c : typed.mid(1)) {
      QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCOMPARE(edit.palette().color(QPalette::Text),
             tooltip.isEmpty() ? plain : QColor(0xC0, 0x00, 0x00));
    if (tooltip.isEmpty()) {
      QCOMPARE(edit.toolTip(), QString());
    } else {
      QVERIFY2(edit.toolTip().contains(tooltip), qPrintable(edit.toolTip()));
    }
    // A good number must take away the red and the tooltip, not merely keep them from appearing.
    window.driver.Type(field.toLatin1().constData(), "2");
    QCOMPARE(edit.palette().color(QPalette::Text), plain);
    QCOMPARE(edit.toolTip(), QString());
  }

  void shrinkingAndGrowingTheOrderShowsTheOldTextsAgain() {
    MainWindow window;
    // Autofill at order 4 puts texts into the last row and column, the ones that order 3 hides.
    window.driver.Perform({"Edit1=4", "Button5"});
    const GridTexts before = window.driver.Texts("StringGrid1");
    window.driver.Type("Edit1", "3");
    QCOMPARE(window.driver.Texts("StringGrid1").cells.size(), 3);
    window.driver.Type("Edit1", "4");
    QCOMPARE(window.driver.Texts("StringGrid1").cells, before.cells);
  }

  void aHugeOrderIsShownUpToWhatAViewCanMeasure_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Still shown in full; the next row asks for more than the model's limits and gets exactly
    // those.
    QTest::newRow("a hundred thousand") << "100000" << 100'000 << 100'000;
    QTest::newRow("beyond what a view measures")
        << "2000000000" << int{GridModel::kMostRows} << int{GridModel::kMostColumns};
  }

  void aHugeOrderIsShownUpToWhatAViewCanMeasure() {
    QFETCH(QString, typed);
    QFETCH(int, rows);
    QFETCH(int, columns);
    MainWindow window;
    window.driver.Type("Edit1", typed);
    QTableView& grid = window.driver.Grid("StringGrid1");
    const QAbstractItemModel& model = *grid.model();
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.columnCount(), columns);

    // Scrolling to the end makes the view work out positions for that many rows.
    grid.scrollToBottom();
    const QModelIndex last = model.index(rows - 1, columns - 1);
    QCOMPARE(model.headerData(rows - 1, Qt::Vertical).toString(), Labels(rows).constLast());
    // The last cell must still take an edit. The index made before stays valid, because typing
    // into a cell adds or removes no rows or columns.
    window.driver.TypeIntoCell("StringGrid1", rows - 1, columns - 1, "7.5");
    QCOMPARE(last.data().toString(), QString("7.5"));
  }

  void theGridsGrowWithTheWindowAndTheCommandsKeepToTheRightEdge() {
    MainWindow window;
    Show(window.form);
    const char* grids[] = {"StringGrid1", "StringGrid2"};
    QList<QRect> before;
    for (const char* grid : grids) before << window.driver.Grid(grid).geometry();
    QWidget& exit = *window.form.findChild<QWidget*>("BitBtn1");
    QWidget& caption = *window.form.findChild<QWidget*>("Label5");
    const QRect exitBefore = exit.geometry();
    const QRect captionBefore = caption.geometry();

    // Width and height differ, so a mix-up of the two would show.
    const QSize growth(200, 100);
    window.form.resize(window.form.size() + growth);
    const QRect grid1 = window.driver.Grid(grids[0]).geometry();
    const QRect grid2 = window.driver.Grid(grids[1]).geometry();
    QCOMPARE(grid1.topLeft(), before[0].topLeft());
    // Of the 200 added pixels the first grid must get more than 66 and the second more than 50. As
    // the sum below has to grow by exactly 200, neither can take nearly all of it.
    QVERIFY(grid1.width() > before[0].width() + growth.width() / 3);
    QVERIFY(grid2.width() > before[1].width() + growth.width() / 4);
    QCOMPARE(grid1.width() + grid2.width(), before[0].width() + before[1].width() + growth.width());
    // The gap between the grids stays as it was, so the second moves right by what the first
    // gained.
    QCOMPARE(grid2.left() - grid1.right(), before[1].left() - before[0].right());
    QCOMPARE(grid1.height(), before[0].height() + growth.height());
    QCOMPARE(grid2.height(), before[1].height() + growth.height());
    // The button moves right by the full 200 pixels and keeps its size and height on the form.
    QCOMPARE(exit.geometry(), exitBefore.translated(growth.width(), 0));
    // The caption keeps its distance from the left edge of the second grid, wherever that has
    // moved.
    QCOMPARE(caption.x() - grid2.x(), captionBefore.x() - before[1].x());
  }

  // Controls the design lets touch by a pixel may touch so much; no others.
  void theWindowShrinksBelowItsDesignWithoutControlsRunningIntoEachOther() {
    MainWindow window;
    Show(window.form);
    // Maps each overlapping pair of visible controls to the area they share, in pixels. It is run
    // twice, at the design size and at the smallest.
    const auto overlaps = [&window] {
      QMap<QString, int> areas;
      const QList<QWidget*> controls =
          Controls(window).findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
      for (QWidget* a : controls) {
        for (QWidget* b : controls) {
          // Comparing the pointers takes each pair once and skips a control with itself. The
          // widgets stay the same between the two runs, so a pair has the same key in both.
          if (a >= b || !a->isVisibleTo(&window.form) || !b->isVisibleTo(&window.form)) continue;
          const QRect both = a->geometry() & b->geometry();
          if (!both.isEmpty())
            areas[a->objectName() + "+" + b->objectName()] = both.width() * both.height();
        }
      }
      return areas;
    };
    // Must be taken before the resize, as the measure for the shrunken window.
    const QMap<QString, int> designed = overlaps();
    const QSize design = window.form.size();
    const QSize smallest = window.form.minimumSize();
    // Makes sure that there is some shrinking to test: the smallest width must lie below 92 % of
    // the design's.
    QVERIFY(smallest.width() < design.width() * 92 / 100);
    window.form.resize(smallest);
    const QMap<QString, int> shrunk = overlaps();
    for (auto overlap = shrunk.begin(); overlap != shrunk.end(); ++overlap) {
      // A pair that did not overlap before counts as 0, so a single shared pixel fails. An overlap
      // of the design may grow by half, for example from 40 to 60 pixels.
      QVERIFY2(overlap.value() <= designed.value(overlap.key()) * 3 / 2, qPrintable(overlap.key()));
    }
    for (QLabel* label : window.form.findChildren<QLabel*>()) {
      // Measures the height that the label's text takes when wrapped to its present width; a label
      // too low for its lines would cut them off. One pixel is allowed for rounding.
      const QRect needed = label->fontMetrics().boundingRect(
          label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text());
      QVERIFY2(needed.height() <= label->contentsRect().height() + 1,
               qPrintable(label->objectName()));
    }
  }

  void aLongFileNameIsElidedInTheMiddleWithTheWholePathAsTooltip() {
    QTemporaryDir folder;
    // Letters that reach below the line make it matter that the label is high enough.
    const QString name = "a_rather_long_system_name_with_descenders_gjpqy.txt";
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1  1\r\n 2 4\r\n");
    file.close();
    MainWindow window;
    Show(window.form);
    window.form.OpenDataFile(QFile::encodeName(file.fileName()).toStdString());
    auto& label = *window.form.findChild<QLabel*>("StaticText1");
    const QString shown = label.text();
    QVERIFY(shown.contains(QChar(0x2026)));
    // The part before the ellipsis must begin the name and the part after it must end the name, so
    // what was left out lies in between.
    QVERIFY(name.startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
    QVERIFY(name.endsWith(shown.mid(shown.indexOf(QChar(0x2026)) + 1)));
    QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.contentsRect().width());
    QVERIFY(label.fontMetrics().height() <= label.contentsRect().height());
    QCOMPARE(label.toolTip(), QFileInfo(file.fileName()).absoluteFilePath());
  }

  void theFileLabelNamesTheFileReadOrSavedLastAndNewClearsIt() {
    QTemporaryDir folder;
    const QString read = folder.filePath("read.txt");
    WriteFile(read, "1  1\r\n 2 4\r\n");
    MainWindow window;
    const auto& label = *window.form.findChild<QLabel*>("StaticText1");
    window.dialogs.openFileName = QFile::encodeName(read).toStdString();
    window.driver.Click("Button3");
    QCOMPARE(window.driver.Text("StaticText1"), QString("read.txt"));

    // No file name stands for a save dialog closed without a choice: nothing is saved, and the
    // label must go on naming the file read.
    window.dialogs.saveFileName = std::nullopt;
    window.driver.Click("Button2");
    QCOMPARE(window.driver.Text("StaticText1"), QString("read.txt"));
    const QString saved = folder.filePath("saved.txt");
    window.dialogs.saveFileName = QFile::encodeName(saved).toStdString();
    window.driver.Click("Button2");
    // Checks the file itself, so the label cannot name a file that was not written.
    QVERIFY(QFile::exists(saved));
    QCOMPARE(window.driver.Text("StaticText1"), QString("saved.txt"));
    QCOMPARE(label.toolTip(), QFileInfo(saved).absoluteFilePath());

    // A new system belongs to no file, so the label returns to its start-up text and the tooltip
    // goes.
    window.driver.Click("Button4");
    QCOMPARE(window.driver.Text("StaticText1"), QString("* * * * * * * * * * * * * "));
    QCOMPARE(label.toolTip(), QString());
  }

  // Before, U+202E turned the label round and the tooltip showed the byte of
  // no character as U+FFFD.
  void theFileLabelAndItsTooltipShowTheNameEscaped() {
    QTemporaryDir folder;
    // U+202E, then U+0085 as the bytes C2 85, then FF, a byte that occurs in no UTF-8 text. The
    // literal is split before "exe" because a hex escape takes in every hex digit after it, and
    // "e" is one.
    const std::string read = QFile::encodeName(folder.path()).toStdString() +
                             "/b\u202Etxt.\xC2\x85\xFF"
                             "exe";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(read, std::ios::binary) << "1  1\r\n 2 4\r\n";
    // QTemporaryDir cannot remove a name that is no UTF-8.
    const auto removal = qScopeGuard([&] { std::filesystem::remove(read); });
    MainWindow window;
    window.dialogs.openFileName = read;
    window.driver.Click("Button3");
    const QString shown = "b\\u202Etxt.\\u0085\\xFFexe";
    QCOMPARE(window.driver.Text("StaticText1"), shown);
    QCOMPARE(window.form.findChild<QLabel*>("StaticText1")->toolTip(), folder.path() + "/" + shown);
  }

  void enterOnAFocusedButtonPressesIt_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  }

  void enterOnAFocusedButtonPressesIt() {
    QFETCH(int, key);
    MainWindow window;
    Show(window.form);
    auto& autofill = *window.form.findChild<QPushButton*>("Button5");
    autofill.setFocus();
    // The Enter key of the keypad reports the keypad modifier, so the event carries it as a real
    // one would.
    QTest::keyClick(&autofill, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Tries again for a while, since the press may take effect only after events have been
    // processed. 4.00 is the right side that autofill gives at order 3.
    QTRY_COMPARE(window.driver.Texts("StringGrid2").cells.front().front(), QString("4.00"));
  }

  void typingIntoAFieldThatGotTheFocusReplacesItsText_data() {
    // Tab presses from the order field: 5 and 9 are the places of Edit2 and Edit3 in the tab order
    // tested below, counted from 0.
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("field");
    QTest::newRow("the order field at start-up") << 0 << "Edit1";
    QTest::newRow("the column-count field by Tab") << 5 << "Edit2";
    QTest::newRow("the digits field by Tab") << 9 << "Edit3";
  }

  void typingIntoAFieldThatGotTheFocusReplacesItsText() {
    QFETCH(int, tabs);
    QFETCH(QString, field);
    MainWindow window;
    Show(window.form);
    // The focused widget is looked up again for each press, because the press before has moved the
    // focus.
    for (int i = 0; i < tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), field);
    // One digit must be all that is left, which means the old text was selected when the field got
    // the focus.
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QCOMPARE(window.driver.Text(field.toLatin1().constData()), QString("5"));
  }

  void focusStartsInTheOrderFieldAndTabFollowsTheFormsOrder() {
    MainWindow window;
    Show(window.form);
    // Ends with the first field again, so the round must close. One Tab has to leave a grid, not
    // step to its next cell.
    const QStringList order = {"Edit1",   "Button1", "StringGrid1", "StringGrid2", "BitBtn1",
                               "Edit2",   "Button2", "Button3",     "Button4",     "Edit3",
                               "Button5", "Button6", "Edit1"};
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    for (qsizetype i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
  }

  // The two grids once looked the same wherever the keyboard was.
  void onlyTheGridWithTheKeyboardFramesItsCurrentCellInTheHighlightColour() {
    MainWindow window;
    window.driver.Show();
    QTableView& grid1 = window.driver.Grid("StringGrid1");
    QTableView& grid2 = window.driver.Grid("StringGrid2");
    const QColor highlight = grid1.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor grey(0x80, 0x80, 0x80);
    // Setting the current cell of the second grid does not move the focus, so both grids have a
    // current cell while the first has the keyboard.
    grid1.setFocus();
    grid1.setCurrentIndex(grid1.model()->index(1, 1));
    grid2.setCurrentIndex(grid2.model()->index(0, 0));
    QCOMPARE(CurrentCellFrame(grid1), highlight);
    QCOMPARE(CurrentCellFrame(grid2), grey);

    window.driver.PressKeys("Tab");
    QCOMPARE(QApplication::focusWidget(), &grid2);
    QCOMPARE(CurrentCellFrame(grid1), grey);
    QCOMPARE(CurrentCellFrame(grid2), highlight);

    window.driver.PressKeys("Tab");  // on to «Выход»
    // With the focus on a button, the grid just left must turn grey again.
    QCOMPARE(CurrentCellFrame(grid2), grey);
  }

  void f1OpensAHelpThatNamesEveryCommand() {
    MainWindow window;
    Show(window.form);
    QTest::keyClick(&window.form, Qt::Key_F1);
    auto* help = window.form.findChild<QWidget*>("HelpWindow");
    QVERIFY(help && help->isVisible());

    const QString text = help->findChild<QTextBrowser*>("HelpText")->toPlainText();
    // Button texts are taken from the window itself, so a renamed command must be renamed in the
    // help too.
    const QList<QPushButton*> buttons =
        Controls(window).findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    // The six numbered buttons and BitBtn1. With an empty list the loop below would check nothing
    // and pass.
    QCOMPARE(buttons.size(), 7);
    for (const QPushButton* button : buttons)
      QVERIFY2(text.contains(button->text().trimmed()), qPrintable(button->text()));
  }

  // The help once said nothing of the trust line, of «Уточнить» or of the cell a
  // message names.
  void theHelpTellsWhatTheWindowDoes_data() {
    // Phrases are searched word for word, so rewording the help means changing its row here as
    // well.
    QTest::addColumn<QString>("phrase");
    QTest::newRow("the trust line") << "сколько его знаков верны";
    QTest::newRow("refining") << "«Уточнить»";
    QTest::newRow("the cell a message names") << "ячейка выделяется";
    QTest::newRow("fitting the columns") << "«Подогнать ширину столбцов» делает каждый столбец";
    QTest::newRow("the small screen")
        << "окно уменьшается по экрану, а его содержимое прокручивается";
    QTest::newRow("the wait cursor") << "указатель мыши показывает ожидание";
    QTest::newRow("the progress dialog's delay") << "обещают продлиться ещё не меньше 0,5 секунды";
    QTest::newRow("a size field that is no integer") << "текст поля красный";
    QTest::newRow("the folder last used")
        << "открываются в папке файла, выбранного в них последним";
    QTest::newRow("the decimal comma of any cell")
        << "не число, но становится числом, когда его единственная запятая заменена точкой";
    QTest::newRow("a short file empties its rows") << "до которых файл не доходит";
    QTest::newRow("a bad header changes nothing") << "остаются как были";
    QTest::newRow("numbers the digits turn into zero") << "ненулевое число станет нулём";
  }

  void theHelpTellsWhatTheWindowDoes() {
    QFETCH(QString, phrase);
    MainWindow window;
    Show(window.form);
    QVERIFY2(HelpText(window).contains(phrase), qPrintable(phrase));
  }

  // It also said a decimal comma was refused, after the grids had come to keep
  // a typed one as a point.
  void theHelpNoLongerSaysADecimalCommaIsRefused() {
    MainWindow window;
    Show(window.form);
    const QString text = HelpText(window);
    // Shows that the help did open and speaks of decimal commas; the two checks below would also
    // pass on an empty text.
    QVERIFY(text.contains("«1,5»"));
    QVERIFY(!text.contains("не принимается"));
    QVERIFY(!text.contains("запятая вместо точки"));
  }

  void theHelpTellsTheVersion() {
    MainWindow window;
    Show(window.form);
    // The macro must be a string literal, as it is joined to its neighbours. The space after it
    // keeps a version from matching the beginning of a longer one.
    QVERIFY(HelpText(window).contains("О программе slau, версия " SLAU_VERSION " "));
  }

  void theExitButtonClosesTheWindowAndItsHelp() {
    MainWindow window;
    Show(window.form);
    // The help is opened first, since the test is about both windows closing together.
    QTest::keyClick(&window.form, Qt::Key_F1);
    window.driver.Click("BitBtn1");
    QVERIFY(!window.form.isVisible());
    // The closed help is hidden, not deleted, so it can still be found.
    QVERIFY(!window.form.findChild<QWidget*>("HelpWindow")->isVisible());
  }

  void droppingADataFileReadsIt() {
    QTemporaryDir folder;
    QFile file(folder.filePath("dropped.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Order 2 and one right side: of "1 2 3" the first two numbers are coefficients and the 3 is
    // the right side.
    file.write("2  1\r\n 1 2 3\r\n 4 5 6\r\n");
    file.close();
    MainWindow window;
    // The events keep a pointer to this object, so it has to outlive them both.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file.fileName())});
    // Follows the course of a real drag, where the drop comes after an accepted entry.
    QVERIFY(DragIsAccepted(window.form, mime));

    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window.form, &drop);
    QCOMPARE(window.driver.Text("Edit1"), QString("2"));
    QCOMPARE(window.driver.Text("StaticText1"), QString("dropped.txt"));
    QCOMPARE(window.driver.Texts("StringGrid1").cells,
             (QList<QStringList>{{"1", "2"}, {"4", "5"}}));
    QCOMPARE(window.driver.Texts("StringGrid2").cells, (QList<QStringList>{{"3"}, {"6"}}));
  }

  // As a file named on the command line is read at start-up.
  void aFileThatCannotBeOpenedShowsTheErrorBoxAndTheWindowWorksOn() {
    QTemporaryDir folder;
    // The folder is new and empty, so the file is sure to be missing.
    const std::string path = folder.filePath("missing.txt").toStdString();
    MainWindow window;
    Show(window.form);
    window.form.OpenDataFile(path);
    QCOMPARE(window.dialogs.errors.size(), 1u);
    // Fixes the beginning with the path; the reason after it is left open.
    QVERIFY(window.dialogs.errors.front().starts_with("Cannot open file \"" + path + "\". "));
    QCOMPARE(window.driver.Text("StaticText1"), QString("* * * * * * * * * * * * * "));

    // After the error a normal command must still work: autofill at order 2 gives 3.00 on both
    // right sides.
    window.driver.Perform({"Edit1=2", "Button5"});
    QCOMPARE(window.driver.Texts("StringGrid2").cells, (QList<QStringList>{{"3.00"}, {"3.00"}}));
  }

  void dragsOfAnythingButAFileAreRefused() {
    MainWindow window;
    QMimeData text;
    // Reads like the first line of a data file, but dragged text is refused whatever it says.
    text.setText("3  1");
    QVERIFY(!DragIsAccepted(window.form, text));
    QMimeData web;
    // A URL alone is not enough: it must name a local file, even if the address ends in .txt.
    web.setUrls({QUrl("https://example.org/system.txt")});
    QVERIFY(!DragIsAccepted(window.form, web));
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
