// Takes the README's pictures of slau's windows: builds the program's windows
// as app/main.cpp does, autofills the system, solves it, and saves the main
// window and the results window, with the solution and with the residuals,
// then an ill-conditioned system's results before and after "Уточнить", as PNG files. With
// --every-window it also saves the check, the boxes, the file dialogs, the progress of a long solve
// and the help, to look at each of them. It needs a display; scripts/screenshots.sh runs it under
// Xvfb.
//
//   slau-screenshots <folder> [--every-window]

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>

#include "core/Unit2.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/WindowDriver.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslation.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

namespace {

class Pictures {
 public:
  Pictures(const QDir& folder, TForm1& form) : folder_(folder), form_(form), driver_(form) {}

  // The results of a system whose solution has long numbers, and their
  // residuals with exponents.
  void TakeMain() {
    driver_.Click("Button5");
    Save(form_, "main-window.png");
    driver_.Perform({"Edit1=6", "Edit2=2", "Button5", "StringGrid2(0,1)=1"});
    answers_.Expect(SaveThen("results-window.png", Accept));
    answers_.Expect(Press(QMessageBox::Yes));
    answers_.Expect(SaveThen("residual-window.png", Accept));
    driver_.Click("Button1");
    TakeIllConditioned();
    TakeChart();
  }

  // A tridiagonal system of order 80 with two wavy solutions, read as a
  // spreadsheet's CSV (small enough to show no progress dialog); «График»
  // with the pointer over row 40.
  void TakeChart() {
    const QString path = QDir(QDir::tempPath()).filePath("slau-waves.csv");
    WriteWavySystem(path, 80);
    form_.OpenDataFile(QFile::encodeName(path).toStdString());
    answers_.Expect([this](QWidget& modal) {
      modal.findChild<QAbstractButton*>("Button3")->click();
      auto& chart = *modal.findChild<QChartView*>("Chart1");
      const QPointF row40 = chart.mapFromScene(
          chart.chart()->mapToPosition({40, 0.5}, chart.chart()->series().at(0)));
      QTest::mouseMove(chart.viewport(), row40.toPoint());
      Save(modal, "results-chart.png");
      Accept(modal);
    });
    answers_.Expect(Press(QMessageBox::No));
    driver_.Click("Button1");
    QFile::remove(path);
  }

  static void WriteWavySystem(const QString& path, int n) {
    const auto x = [](int j, int column) {
      return column == 0 ? std::sin(j / 5.0) + j / 40.0 : std::cos(j / 12.0);
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QTextStream out(&file);
    out.setRealNumberPrecision(17);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) out << (i == j ? 4 : std::abs(i - j) == 1 ? 1 : 0) << ';';
      for (int column = 0; column < 2; ++column) {
        const double b =
            4 * x(i, column) + (i > 0 ? x(i - 1, column) : 0) + (i + 1 < n ? x(i + 1, column) : 0);
        out << b << (column == 0 ? ";" : "\r\n");
      }
    }
  }

  // Hilbert's matrix of order 12 scaled to integers, x = 1: the status line
  // warns, "Доказать" proves 4 digits and shows x(1)'s interval, and
  // "Уточнить" makes every digit right.
  void TakeIllConditioned() {
    const QString path = QDir(QDir::tempPath()).filePath("slau-hilbert-12.txt");
    WriteHilbertSystem(path, 12);
    form_.OpenDataFile(QFile::encodeName(path).toStdString());
    answers_.Expect([this](QWidget& modal) {
      Save(modal, "results-ill-conditioned.png");
      modal.findChild<QAbstractButton*>("Button4")->click();
      SaveWithFirstToolTip(modal, "results-proven.png");
      modal.findChild<QAbstractButton*>("Button1")->click();
      Save(modal, "results-refined.png");
      Accept(modal);
    });
    answers_.Expect(Press(QMessageBox::No));
    driver_.Click("Button1");
    QFile::remove(path);
  }

  static void WriteHilbertSystem(const QString& path, int n) {
    // lcm(1 .. 2n - 1) makes every entry an integer.
    std::int64_t scale = 1;
    for (std::int64_t d = 2; d < 2 * n; ++d) scale = std::lcm(scale, d);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QTextStream out(&file);
    out << n << " 1\r\n";
    for (int i = 0; i < n; ++i) {
      std::int64_t sum = 0;
      for (int j = 0; j < n; ++j) {
        out << ' ' << scale / (i + j + 1);
        sum += scale / (i + j + 1);
      }
      out << ' ' << sum << "\r\n";
    }
  }

  void TakeEveryOther() {
    answers_.Expect(Accept);
    answers_.Expect(SaveThen("question-box.png", Press(QMessageBox::Yes)));
    answers_.Expect(SaveThen("check-window.png", Accept));
    driver_.Click("Button1");
    answers_.Expect(SaveThen("save-dialog.png", Reject));
    driver_.Click("Button2");
    answers_.Expect(SaveThen("open-dialog.png", Reject));
    driver_.Click("Button3");
    answers_.Expect(TypeFileName("no-such-file.txt"));
    answers_.Expect(SaveThen("error-box.png", Press(QMessageBox::Ok)));
    driver_.Click("Button3");
    driver_.Click("Button4");
    answers_.Expect(SaveThen("message-box.png", Press(QMessageBox::Ok)));
    driver_.Click("Button1");
    Save(form_, "main-window-new.png");
    driver_.Perform({"Edit1=2500", "Button5"});
    answers_.Expect(SaveThen("progress-dialog.png", Cancel));
    driver_.Click("Button1");
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&form_, &f1);
    QTimer::singleShot(
        300, [this] { Save(*form_.findChild<QWidget*>("HelpWindow"), "help-window.png"); });
  }

  bool AllTaken() const { return answers_.Unanswered() == 0 && answers_.Unexpected() == 0; }
  int Unanswered() const { return answers_.Unanswered(); }
  int Unexpected() const { return answers_.Unexpected(); }

 private:
  void Save(QWidget& window, const QString& name) const {
    // The results window works its status line out after it shows.
    if (auto* status = window.findChild<QLabel*>("Label1"); status && window.inherits("TForm3")) {
      if (!QTest::qWaitFor(
              [status] { return !status->text().startsWith(QStringLiteral("оценка")); }, 10000)) {
        std::fprintf(stderr, "the status line of %s never came\n", qPrintable(name));
      }
    }
    const QString path = folder_.filePath(name);
    if (!window.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  }

  // The window with the tooltip of its grid's first cell, as the pointer
  // over it shows it: the screen around both, since the tooltip is a window
  // of its own.
  void SaveWithFirstToolTip(QWidget& window, const QString& name) const {
    auto& grid = *window.findChild<QTableView*>("StringGrid1");
    const QModelIndex first = grid.model()->index(0, 0);
    const QPoint at = grid.viewport()->mapToGlobal(grid.visualRect(first).center());
    QToolTip::showText(at, first.data(Qt::ToolTipRole).toString(), grid.viewport());
    QTest::qWait(500);
    QRect area = window.frameGeometry();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->inherits("QTipLabel") && top->isVisible()) area = area.united(top->geometry());
    }
    const QString path = folder_.filePath(name);
    const QPixmap picture =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!picture.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    QToolTip::hideText();
  }

  ModalAnswers::Answer SaveThen(const QString& name, ModalAnswers::Answer close) const {
    return [this, name, close](QWidget& modal) {
      Save(modal, name);
      close(modal);
    };
  }

  static ModalAnswers::Answer TypeFileName(const QString& name) {
    return [name](QWidget& modal) {
      QTest::keyClicks(modal.findChild<QLineEdit*>("fileNameEdit"), name);
      Accept(modal);
    };
  }

  static void Accept(QWidget& modal) { static_cast<QDialog&>(modal).accept(); }
  static void Reject(QWidget& modal) { static_cast<QDialog&>(modal).reject(); }
  static void Cancel(QWidget& modal) { static_cast<QProgressDialog&>(modal).cancel(); }
  static ModalAnswers::Answer Press(QMessageBox::StandardButton which) {
    return [which](QWidget& modal) { static_cast<QMessageBox&>(modal).button(which)->click(); };
  }

  QDir folder_;
  TForm1& form_;
  WindowDriver driver_;
  ModalAnswers answers_{150};
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("slau"));
  InstallQtRussianTranslation(application);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: slau-screenshots <folder> [--every-window]\n");
    return 2;
  }
  const bool everyWindow = arguments.contains(QStringLiteral("--every-window"));

  ProblemState problem;
  TForm3 form3(problem);
  QtDialogs dialogs(form3);
  TForm1 form1(problem, dialogs);
  form3.SetRefineCommand([&form1] { form1.RefineSolution(); });
  form3.SetProveCommand([&form1] { form1.ProveSolution(); });
  form3.SetDiagnoseCommand([&form1](Progress& progress) { form1.DiagnoseSolution(progress); });
  form3.SetSaveCommand([&form1] { form1.SaveResults(); });
  form1.show();

  Pictures pictures(QDir(arguments.at(1)), form1);
  int status = 0;
  QTimer::singleShot(500, [&] {
    pictures.TakeMain();
    if (everyWindow) pictures.TakeEveryOther();
    QTimer::singleShot(1000, [&] {
      if (!pictures.AllTaken()) {
        std::fprintf(stderr, "a window did not open as expected (%d unanswered, %d unexpected)\n",
                     pictures.Unanswered(), pictures.Unexpected());
        status = 1;
      }
      QApplication::quit();
    });
  });
  QApplication::exec();
  FreeArrays(problem);
  return status;
}
