/*
 * Runs the program's real windows and dialogs together and checks what its message boxes and file
 * dialogs show and what the answers to them lead to. A test first queues its answers in
 * ModalAnswers, in the order in which the modal windows will open, and then plays steps through
 * WindowDriver. This order matters because a step that opens a modal window comes back only after
 * that window is closed. The answers run while the window is open and note what they see in the
 * test's local variables, which are compared afterwards. Tests that save or open files work in a
 * temporary folder that InFolder makes the current one.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/Fault.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/WindowDriver.h"
#include "ui/FormGeometry.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslation.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

namespace {

// The program's windows as app/main.cpp builds them, with the real dialogs.
struct Program {
  // The order of the members matters: each of form3, dialogs, form and driver is built from
  // members above it, and destruction runs the other way, so the state outlives the windows that
  // use it.
  ProblemState problem;
  // The explicit point makes the numbers in the results independent of the system's locale.
  TForm3 form3{problem, "."};
  QtDialogs dialogs{form3};
  TForm1 form{problem, dialogs};
  WindowDriver driver{form};
  ModalAnswers answers;
};

// A copy of what a message box showed, taken while it is open, so that a test can compare it after
// the box has gone.
struct SeenBox {
  QString title;
  QString text;
  // This is also the icon expected of a plain message, so the title and the text are what prove
  // that a box was seen.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // without their '&' marks
  QString defaultButton;
};

// Takes out each '&', so that "&Да" compares equal to "Да".
QString WithoutMnemonic(QString text) { return text.remove('&'); }

SeenBox Look(QMessageBox& box) {
  SeenBox seen{box.windowTitle(), box.text(), box.icon(), {}, {}};
  // The buttons stand in the order buttons() gives them. The tests ask whether a text is among
  // them and do not rely on its place.
  for (QAbstractButton* button : box.buttons()) seen.buttons << WithoutMnemonic(button->text());
  // A box without a default button gives null here, and the text then stays empty.
  if (box.defaultButton()) seen.defaultButton = WithoutMnemonic(box.defaultButton()->text());
  return seen;
}

// Looks at the message box, then closes it with `close`.
ModalAnswers::Answer LookAtBox(SeenBox& seen, std::function<void(QMessageBox&)> close) {
  // The answer runs long after this function has returned: `close` is therefore copied, while
  // `seen` is held by reference and must live until the modal window has been answered.
  return [&seen, close](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    // A modal window of another kind is turned away instead of being left open, which would keep
    // the running step from returning. `seen` stays empty then, and the test's comparisons fail.
    if (!box) return static_cast<QDialog&>(modal).reject();
    seen = Look(*box);
    close(*box);
  };
}

// Finds the button by its role and not by its translated text. The box must have that button,
// since button() gives null for one it lacks.
std::function<void(QMessageBox&)> Press(QMessageBox::StandardButton which) {
  return [which](QMessageBox& box) { box.button(which)->click(); };
}

// Presses the button with this text, or Enter for an empty one.
std::function<void(QMessageBox&)> Answer(const QString& answer) {
  return [answer](QMessageBox& box) {
    if (answer.isEmpty()) {
      // The key goes to the box and not to a button, so it is the box's own default that answers.
      QTest::keyClick(&box, Qt::Key_Return);
      return;
    }
    // The text has to match one of the buttons without its '&'. With no match nothing is clicked
    // and the box stays open.
    for (QAbstractButton* button : box.buttons()) {
      if (WithoutMnemonic(button->text()) == answer) button->click();
    }
  };
}

// Types the name into the file dialog and accepts it.
ModalAnswers::Answer SaveAs(const QString& name) {
  return [name](QWidget& modal) {
    // "fileNameEdit" is the object name of the name field in Qt's own file dialog, so this answer
    // needs that dialog and not the platform's native one.
    QTest::keyClicks(modal.findChild<QLineEdit*>("fileNameEdit"), name);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own accept still runs.
    static_cast<QDialog&>(modal).accept();
  };
}

// Closes a results window and notes what it showed. The captions add up from window to window,
// while `cells` keeps those of the last one, so the same two variables can serve the solution and
// the check after it.
ModalAnswers::Answer CloseResults(QStringList& captions, QList<QStringList>& cells) {
  return [&captions, &cells](QWidget& modal) {
    captions << modal.windowTitle();
    cells = WindowDriver(modal).Texts("StringGrid1").cells;
    static_cast<QDialog&>(modal).accept();
  };
}

// Runs in the temporary folder, since the file dialogs open in ".".
class InFolder {
 public:
  explicit InFolder(const QString& folder) : previous_(QDir::currentPath()) {
    QDir::setCurrent(folder);
  }
  // Runs also when a failed comparison leaves the test early. An InFolder is declared after its
  // QTemporaryDir, so the process has left the folder before it is removed; some systems refuse to
  // remove the current folder.
  ~InFolder() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

// The spaces belong to the captions, which are compared whole.
const QString kSolutionCaption = QStringLiteral("   Результат решения ");
const QString kCheckCaption = QStringLiteral(" Числа должны быть очень малы. ");

}  // namespace

// Qt Test runs the private slots one after another. A slot whose name ends in _data fills a table,
// and the slot of the same name without that ending runs once for each row of it. Tests that need
// the windows build their own Program, so no window or input passes from one run to the next.
class QtDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Must come before the tests, as Qt Test sees to: the words "Да", "Нет", "уже существует" and
  // "Папка" expected below are Qt's own texts in Russian. If it fails, the tests are not run.
  void initTestCase() { QVERIFY(InstallQtRussianTranslation(*QCoreApplication::instance())); }

  void theSolutionShowsModallyAndTheQuestionOffersTheCheck_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("yes") << "Да" << QStringList{kSolutionCaption, kCheckCaption};
    QTest::newRow("no") << "Нет" << QStringList{kSolutionCaption};
    // The empty answer makes Answer() press Enter. The captions equal those of "yes" because "Да"
    // is the default.
    QTest::newRow("enter takes the default") << "" << QStringList{kSolutionCaption, kCheckCaption};
  }

  void theSolutionShowsModallyAndTheQuestionOffersTheCheck() {
    QFETCH(QString, answer);
    QFETCH(QStringList, captions);
    Program program;
    QStringList seenCaptions;
    QList<QStringList> cells;
    SeenBox question;
    // The answers are queued in the order of the windows: the solution, the question and, after a
    // yes, the check.
    program.answers.Expect(CloseResults(seenCaptions, cells));
    program.answers.Expect(LookAtBox(question, Answer(answer)));
    // The check's window opens only after a yes. Queued for a no, this answer would be left over
    // and Unanswered() would not be 0.
    if (captions.size() > 1) program.answers.Expect(CloseResults(seenCaptions, cells));
    program.driver.Perform({"Button5", "Button1"});

    // The two counts come first, so that a window that is missing or too many is reported as such
    // and not as a wrong text further down.
    QCOMPARE(program.answers.Unanswered(), 0);
    QCOMPARE(program.answers.Unexpected(), 0);
    QCOMPARE(seenCaptions, captions);
    QCOMPARE(question.title, QString("Решение СЛАУ"));
    QCOMPARE(question.text, QString("Проверить решение ? "));
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.buttons.size(), 2);
    QVERIFY(question.buttons.contains("Да") && question.buttons.contains("Нет"));
    QCOMPARE(question.defaultButton, QString("Да"));
  }

  // At a scale of 2 on a screen of 1024 x 600 (ui_windows_on_a_small_screen_test)
  // the main window once opened at x = -225 with every button off the
  // screen, and on a large screen the results window was a strip of 12 rows.
  void everyWindowOpensWhollyOnItsScreen() {
    Program program;
    // The window must be on the screen before its frame and its screen can be asked for.
    program.driver.Show();
    const QRect screen = program.form.screen()->availableGeometry();
    // frameGeometry() counts the title bar and borders too, and contains() is true only if the
    // whole rectangle lies inside.
    QVERIFY2(screen.contains(program.form.frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(program.form.x())
                            .arg(program.form.y())
                            .arg(program.form.width())
                            .arg(program.form.height())));
    // The buttons beyond a small screen's edge scroll into view.
    auto* scroll = program.form.findChild<QScrollArea*>("Form1Scroll");
    QWidget& exit = *program.form.findChild<QWidget*>("BitBtn1");
    scroll->ensureWidgetVisible(&exit);
    // The viewport's rectangle starts at (0, 0), so the button's corner is first mapped into the
    // viewport's coordinates. With the contents scrolled down by 100, a button at y = 560 of the
    // contents maps to y = 460.
    QVERIFY(scroll->viewport()->rect().contains(
        QRect(exit.mapTo(scroll->viewport(), QPoint(0, 0)), exit.size())));

    QRect results;
    int height = 0;
    QSize room;
    // The results window has to be measured from inside its answer, since it is closed again by
    // the time Perform returns.
    program.answers.Expect([&](QWidget& modal) {
      results = modal.frameGeometry();
      height = modal.height();
      room = ScreenRoom(modal);
      static_cast<QDialog&>(modal).accept();
    });
    SeenBox question;
    // A no ends the command here, so no window of the check follows.
    program.answers.Expect(LookAtBox(question, Press(QMessageBox::No)));
    program.driver.Perform({"Edit1=60", "Button5", "Button1"});
    QCOMPARE(program.answers.Unanswered(), 0);
    QVERIFY(screen.contains(results));
    // 60 rows take more than these screens' height: the window takes all of it.
    QCOMPARE(height, room.height());
  }

  // A window that asks something shows the user's own cursor, though the
  // command that opened it still runs.
  void theWindowsThatAskShowNoWaitCursor() {
    // overrideCursor() gives null when no override cursor is set, so this is true just while the
    // program shows one in place of the user's.
    const auto waiting = [] { return QApplication::overrideCursor() != nullptr; };
    Program program;
    QList<bool> seen;
    // The three answers meet the results window, the question and then the file dialog of Button3,
    // in this order.
    program.answers.Expect([&](QWidget& modal) {
      seen << waiting();
      static_cast<QDialog&>(modal).accept();
    });
    program.answers.Expect([&](QWidget& modal) {
      seen << waiting();
      // With a yes the check's results window would come next and take the answer meant for the
      // file dialog.
      static_cast<QMessageBox&>(modal).button(QMessageBox::No)->click();
    });
    program.answers.Expect([&](QWidget& modal) {
      seen << waiting();
      static_cast<QDialog&>(modal).reject();
    });
    program.driver.Perform({"Button5", "Button1", "Button3"});
    QCOMPARE(program.answers.Unanswered(), 0);
    // Comparing the whole list also proves that all three answers ran.
    QCOMPARE(seen, (QList<bool>{false, false, false}));
    // Once the commands are over, no override cursor may be left behind either.
    QVERIFY(!waiting());
  }

  void aMessageShowsInABoxTitledWithTheProgramsName() {
    Program program;
    SeenBox message;
    program.answers.Expect(LookAtBox(message, Press(QMessageBox::Ok)));
    // With an order of 0 there is nothing to solve, so Button1 answers with a message instead of a
    // solution.
    program.driver.Perform({"Edit1=0", "Button1"});
    QCOMPARE(program.answers.Unanswered(), 0);
    QCOMPARE(message.title, QString("Решение СЛАУ"));
    QCOMPARE(message.text, QString(" Данные не подготовлены. Не могу работать..."));
    QCOMPARE(message.icon, QMessageBox::NoIcon);
  }

  void aSingularMatrixShowsTheStopBox() {
    Program program;
    SeenBox error;
    program.answers.Expect(LookAtBox(error, Press(QMessageBox::Ok)));
    // The second row (2, 4) is twice the first (1, 2), so the determinant is 1 * 4 - 2 * 2 = 0.
    // The right sides 1 and 1 do not keep that ratio, so the system has no solution at all.
    program.driver.Perform({"Edit1=2", "StringGrid1(0,0)=1", "StringGrid1(0,1)=2",
                            "StringGrid1(1,0)=2", "StringGrid1(1,1)=4", "StringGrid2(0,0)=1",
                            "StringGrid2(1,0)=1", "Button1"});
    QCOMPARE(program.answers.Unanswered(), 0);
    QCOMPARE(program.answers.Unexpected(), 0);
    QCOMPARE(error.title, QString("Решение СЛАУ"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    // Dividing by a zero pivot gives an invalid operation for 0 / 0 and a division by zero for
    // other numerators, so either text is accepted as the first line.
    const QStringList singular = {WithFinalPeriod(FaultText(FaultKind::kInvalidOperation)).c_str(),
                                  WithFinalPeriod(FaultText(FaultKind::kDivisionByZero)).c_str()};
    // The runtime's text first, then what it means for the system.
    QVERIFY2(singular.contains(error.text.section("\r\n", 0, 0)), qPrintable(error.text));
    // section() without an end takes everything from the second line on, so the explanation must
    // start right after the first line break.
    QVERIFY2(error.text.section("\r\n", 1).startsWith("Матрица системы вырождена"),
             qPrintable(error.text));
  }

  void theFileDialogsOpenWithTheirTitleFilterAndFolder_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("filters");
    // Tells whether the dialog must be one for saving or one for opening.
    QTest::addColumn<bool>("save");
    QTest::newRow("write") << "Button2"
                           << "Укажи имя файла для записи."
                           << QStringList{"Исходные данные (*.txt)", "CSV, разделитель ; (*.csv)",
                                          "CSV, разделитель , (*.csv)", "Matrix Market (*.mtx)"}
                           << true;
    // The reading filter's name ends in a space, but Qt shows every filter
    // with its spaces simplified.
    QTest::newRow("read") << "Button3"
                          << "Укажи имя файла, который нужно открыть."
                          << QStringList{"Исходные данные (*.txt)", "Таблица CSV (*.csv)",
                                         "Matrix Market (*.mtx)", "Текстовая матрица (*.dat *.txt)",
                                         "Все файлы (*)"}
                          << false;
  }

  void theFileDialogsOpenWithTheirTitleFilterAndFolder() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QStringList, filters);
    QFETCH(bool, save);
    QTemporaryDir folder;
    // The folder is made current before the program is built and its commands run, since it is the
    // one the dialog is expected to open in.
    const InFolder inFolder(folder.path());
    Program program;
    QString seenTitle;
    QStringList seenFilters;
    QString directory;
    bool saving = false;
    program.answers.Expect([&](QWidget& modal) {
      auto* fileDialog = qobject_cast<QFileDialog*>(&modal);
      if (!fileDialog) return static_cast<QDialog&>(modal).reject();
      QFileDialog& dialog = *fileDialog;
      seenTitle = dialog.windowTitle();
      seenFilters = dialog.nameFilters();
      directory = dialog.directory().absolutePath();
      saving = dialog.acceptMode() == QFileDialog::AcceptSave;
      // Rejecting it ends the command without a file name, and the last check below relies on
      // that.
      dialog.reject();
    });
    program.driver.Perform({"Button5", button});

    QCOMPARE(program.answers.Unanswered(), 0);
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenFilters, filters);
    QCOMPARE(directory, QDir(folder.path()).absolutePath());
    QCOMPARE(saving, save);
    // A cancelled dialog must leave no file behind, not even an empty one.
    QVERIFY(QDir(folder.path()).isEmpty());
  }

  void savingANameWithoutExtensionAddsTxt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "sys3b"
                                  << "sys3b.txt";
    // A name that already has an extension keeps it, although it is not that of the filter in use.
    QTest::newRow("an extension of its own") << "sys3b.dat"
                                             << "sys3b.dat";
  }

  void savingANameWithoutExtensionAddsTxt() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir folder;
    const InFolder inFolder(folder.path());
    Program program;
    program.answers.Expect([typed](QWidget& modal) {
      QTest::keyClicks(modal.findChild<QLineEdit*>("fileNameEdit"), typed);
      static_cast<QDialog&>(modal).accept();
    });
    program.driver.Perform({"Button5", "Button2"});
    // The whole listing is compared, so a second file such as "sys3b" beside "sys3b.txt" would
    // fail the test too.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
  }

  void savingWithATableFilterWritesThatTableAndItsExtension() {
    QTemporaryDir folder;
    const InFolder inFolder(folder.path());
    Program program;
    program.answers.Expect([](QWidget& modal) {
      auto& dialog = static_cast<QFileDialog&>(modal);
      dialog.selectNameFilter("CSV, разделитель , (*.csv)");
      // selectNameFilter() changes the filter without emitting filterSelected, which Qt sends when
      // a user picks one. The test emits it, so that whatever listens to the signal learns of the
      // choice.
      emit dialog.filterSelected("CSV, разделитель , (*.csv)");
      QTest::keyClicks(modal.findChild<QLineEdit*>("fileNameEdit"), "sys");
      static_cast<QDialog&>(modal).accept();
    });
    program.driver.Perform({"Button5", "Button2"});
    QFile written(folder.filePath("sys.csv"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file is opened without the Text flag, so the bytes come as written and the "\r\n" is
    // compared as well. The separator is the comma of the chosen filter, not the semicolon of the
    // other CSV filter.
    QCOMPARE(written.readLine(), QByteArray("2.00000000,1.00000000,1.00000000,4.00000000\r\n"));
  }

  // With the default 8 decimals 4e-10 was saved as 0.00000000 without a word.
  void savingValuesTheDigitsTurnIntoZeroAsksFirstWithNoTheDefault_data() {
    QTest::addColumn<QString>("answer");  // empty: Enter
    QTest::addColumn<bool>("written");
    // Here Enter must mean no, unlike in the question about the check, because a yes loses values.
    QTest::newRow("enter takes the default no") << "" << false;
    QTest::newRow("no") << "Нет" << false;
    QTest::newRow("yes") << "Да" << true;
  }

  void savingValuesTheDigitsTurnIntoZeroAsksFirstWithNoTheDefault() {
    QFETCH(QString, answer);
    QFETCH(bool, written);
    QTemporaryDir folder;
    const InFolder inFolder(folder.path());
    Program program;
    SeenBox question;
    // The name is given first; the question about the lost values comes after the file dialog has
    // been accepted.
    program.answers.Expect(SaveAs("sys"));
    program.answers.Expect(LookAtBox(question, Answer(answer)));
    // With 8 decimals a magnitude below 5e-9 rounds to zero, so both 4e-10 and -3e-9 are lost and
    // the question counts 2. The grid's indices start at 0 and the text's at 1: cell (1,2) is
    // named as row 2, column 3.
    program.driver.Perform(
        {"Button5", "StringGrid1(1,2)=4e-10", "StringGrid2(2,0)=-3e-9", "Button2"});

    QCOMPARE(program.answers.Unanswered(), 0);
    QCOMPARE(program.answers.Unexpected(), 0);
    QCOMPARE(question.text, QString("При записи с 8 знаками после запятой 2 ненулевых чисел "
                                    "станут нулями (первое: строка 2, столбец 3 матрицы А). "
                                    "Записать?"));
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.defaultButton, QString("Нет"));
    QFile file(folder.filePath("sys.txt"));
    // A no must not even create the file.
    QCOMPARE(file.exists(), written);
    if (!written) return;
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Two lines are skipped to reach the matrix's second row. Its third value was entered as 4e-10
    // and stands in the file as zero.
    file.readLine();
    file.readLine();
    QVERIFY(file.readLine().startsWith(" 1.00000000 2.00000000 0.00000000 "));
  }

  void aRightSideTheDigitsTurnIntoZeroIsNamedAsTheWindowNamesIt() {
    QTemporaryDir folder;
    const InFolder inFolder(folder.path());
    Program program;
    SeenBox question;
    program.answers.Expect(SaveAs("sys"));
    program.answers.Expect(LookAtBox(question, Press(QMessageBox::No)));
    // Edit3 sets 2 decimals, and 0.004 is below half of the last one, 0.005, so it would be
    // written as 0.00. It sits in cell (1,0) of the right sides, named as row 2, column 1.
    program.driver.Perform({"Button5", "Edit3=2", "StringGrid2(1,0)=0.004", "Button2"});
    QCOMPARE(program.answers.Unanswered(), 0);
    QCOMPARE(question.text, QString("При записи с 2 знаками после запятой 1 ненулевых чисел "
                                    "станут нулями (первое: строка 2, столбец 1 правой части В). "
                                    "Записать?"));
  }

  void savingOverAFileAsksInRussianFirst_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("yes replaces it") << true;
    QTest::newRow("no keeps it") << false;
  }

  void savingOverAFileAsksInRussianFirst() {
    QFETCH(bool, replace);
    QTemporaryDir folder;
    const InFolder inFolder(folder.path());
    QFile old(folder.filePath("sys.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closed before the program runs, so that the text is on the disk and the same object can be
    // opened again for reading below.
    old.close();
    Program program;
    QString question;
    program.answers.Expect([&](QWidget& modal) {
      QTest::keyClicks(modal.findChild<QLineEdit*>("fileNameEdit"), "sys");
      // The question comes inside the dialog's accept: it is answered from a
      // timer of its own.
      QTimer::singleShot(50, [&] {
        // By now the question lies over the file dialog and is the active modal window. The
        // references captured here are still valid, because the timer fires while accept() below
        // is waiting for the answer.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without a question the text stays empty, and the check for its words fails.
        if (!box) return;
        question = box->text();
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
      });
      static_cast<QDialog&>(modal).accept();
    });
    // A No leaves the file dialog open for another name.
    if (!replace)
      program.answers.Expect([](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
    program.driver.Perform({"Button5", "Button2"});

    QCOMPARE(program.answers.Unanswered(), 0);
    // The typed name was "sys": finding "sys.txt" in the question shows that the extension is
    // added before the dialog looks for an existing file.
    QVERIFY2(question.contains("sys.txt") && question.contains("уже существует"),
             qPrintable(question));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // One comparison serves both rows: after a yes the content must differ from "old", after a no
    // it must still be "old".
    QCOMPARE(old.readAll() == "old", !replace);
  }

  void aNameTypedIntoTheFileDialogsIsWrittenAndReadBack() {
    QTemporaryDir folder;
    const InFolder inFolder(folder.path());
    Program program;
    // The same answer serves the saving and the opening dialog, as both have the name field.
    const auto typeName = [](QWidget& modal) {
      if (auto* name = modal.findChild<QLineEdit*>("fileNameEdit")) {
        // The field may already hold a name, and typed keys would be added to it.
        name->clear();
        QTest::keyClicks(name, "typed.txt");
      }
      static_cast<QDialog&>(modal).accept();  // QFileDialog hides its accept
    };
    program.answers.Expect(typeName);
    program.driver.Perform({"Edit1=2", "Button5", "Button2"});
    QVERIFY(QFile::exists(QDir(folder.path()).filePath("typed.txt")));

    program.answers.Expect(typeName);
    // The order is changed to 4 before reading, so the "2" found in Edit1 afterwards can only have
    // come from the file.
    program.driver.Perform({"Edit1=4", "Button3"});
    QCOMPARE(program.answers.Unanswered(), 0);
    QCOMPARE(program.driver.Text("Edit1"), QString("2"));
    // The window names the file without its folder.
    QCOMPARE(program.driver.Text("StaticText1"), QString("typed.txt"));
  }

  // The dialogs opened in the working folder every time, also after a file
  // had been saved elsewhere, and again after a restart.
  void theFileDialogsStartInTheFolderLastUsedAlsoAfterARestart() {
    QTemporaryDir folder;
    const InFolder inFolder(folder.path());
    // The settings live in an ini file of the temporary folder, so the test neither reads nor
    // changes the user's own.
    QSettings settings(QDir(folder.path()).filePath("slau.ini"), QSettings::IniFormat);
    const QString elsewhere = QDir(folder.path()).filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QStringList opened;
    // Looks where the dialog opened, then goes to `folder` and saves `name` there.
    const auto lookThenType = [&opened](const QString& folder, const QString& name) {
      // `folder` and `name` are copied, as they end with the outer call. `opened` is shared by all
      // these answers and collects the folders in the order of the dialogs.
      return [&opened, folder, name](QWidget& modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(&modal);
        if (!fileDialog) return static_cast<QDialog&>(modal).reject();
        QFileDialog& dialog = *fileDialog;
        opened << dialog.directory().absolutePath();
        // An empty name means to look only: the dialog is cancelled and chooses no folder.
        if (name.isEmpty()) return dialog.reject();
        dialog.setDirectory(folder);
        auto* edit = modal.findChild<QLineEdit*>("fileNameEdit");
        edit->clear();
        QTest::keyClicks(edit, name);
        static_cast<QDialog&>(dialog).accept();  // QFileDialog hides its accept
      };
    };
    {
      // The inner block ends this Program before the next one is built. The settings object lives
      // on, so it is what carries the folder over the restart.
      Program program;
      program.dialogs.KeepLastFolderIn(&settings);
      program.answers.Expect(lookThenType(elsewhere, "saved.txt"));
      program.answers.Expect(lookThenType({}, {}));
      program.driver.Perform({"Edit1=2", "Button5", "Button2", "Button3"});
      QCOMPARE(program.answers.Unanswered(), 0);
    }
    Program restarted;
    restarted.dialogs.KeepLastFolderIn(&settings);
    restarted.answers.Expect(lookThenType({}, {}));
    restarted.driver.Click("Button3");
    // One entry for each dialog so far: saving starts in the working folder, opening starts where
    // the file was just saved, and the restarted program starts there as well.
    QCOMPARE(opened, (QStringList{QDir(folder.path()).absolutePath(), elsewhere, elsewhere}));

    // A folder since removed gives way to the commands' own.
    QVERIFY(QDir(elsewhere).removeRecursively());
    // The program is not restarted here, so the folder must be checked each time a dialog opens
    // and not just at the start.
    restarted.answers.Expect(lookThenType({}, {}));
    restarted.driver.Click("Button3");
    QCOMPARE(opened.constLast(), QDir(folder.path()).absolutePath());
  }

  void theMainWindowOpensWithTheSizeAndPlaceItClosedWith() {
    QTemporaryDir folder;
    QSettings settings(QDir(folder.path()).filePath("slau.ini"), QSettings::IniFormat);
    const QRect kept(QPoint(60, 50), QSize(720, 300));
    {
      Program program;
      // Set before the window is shown, so that a kept size and place can take effect at the first
      // showing.
      program.form.KeepGeometryIn(&settings);
      program.driver.Show();
      program.form.setGeometry(kept);
      // Closing is what the restarted window's geometry depends on; nothing else in this block
      // asks for it to be kept.
      program.form.close();
    }
    Program restarted;
    restarted.form.KeepGeometryIn(&settings);
    restarted.driver.Show();
    QCOMPARE(restarted.form.geometry(), kept);
    const QRect screen = restarted.form.screen()->availableGeometry();
    // The top left corner goes 100 pixels left of and above the screen's bottom right one. Of the
    // 720 x 300 window about 620 pixels then lie beyond the right edge and 200 below the bottom.
    restarted.form.setGeometry(QRect(screen.bottomRight() - QPoint(100, 100), kept.size()));
    restarted.form.close();

    // Closed half off the screen, as on a larger one: it opens wholly on this one.
    Program again;
    again.form.KeepGeometryIn(&settings);
    again.driver.Show();
    // The size must survive unchanged: the window is moved back onto the screen, not shrunk.
    QCOMPARE(again.form.size(), kept.size());
    QVERIFY(screen.contains(again.form.frameGeometry()));
  }

  // Qt 6 asks for "Folder" where its Russian translation does not have it.
  void theFileDialogsNameAFolderInRussian() {
    // The temporary path is used because it is surely a folder, and type() gives the word that
    // file dialogs show for one.
    QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QString("Папка"));
  }
};

// Makes the QApplication that widgets need and runs the slots. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
