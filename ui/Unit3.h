#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

#include "core/Progress.h"
#include "core/Unit2.h"
#include "ui/QtDialogs.h"
#include "ui/ResultsModel.h"
#include "ui/commands/ResultsTable.h"

class GridView;
class ResultsChart;
class QLabel;
class QPushButton;

// The results window Form3: a read-only grid of the matrix Shown and an OK
// button. Each time it is shown, FormActivate takes the sizes from the
// problem state and the grid shows the numbers in FormatGeneral with the
// user's decimal separator. Every column is then as wide as its widest text,
// never narrower than the design's 40 pixels, so a number always shows
// whole with its exponent; the window widens to show the columns and its
// caption and grows in height to show the rows, each up to what the screen
// holds, and the grid scrolls beyond.
//
// Under the grid the status line Label1 tells how far the solution can be
// trusted (in red when it may be inaccurate), or the residual's largest
// magnitudes after a check; "Уточнить" (Button1) refines the solution in
// place while the window shows it; "Доказать" (Button4) proves how close it
// is, the status line then giving the proven digits and each cell its
// interval; "Сохранить…" (Button2) saves what the
// window shows to a file; "График" (Button3) shows it as a chart in the
// grid's place (ResultsChart) and "Таблица" the grid again.
//
// OK has the focus and is the default button, so that Enter closes the
// window; Ctrl+C and Ctrl+A still go to the grid, whose current cell is the
// first one at each showing.
//
// The window's own work runs under the top-level handler, as the main
// window's commands do: a showing's (FormActivate) before the window opens,
// so that its error box comes over the window that asked for it and a
// showing that failed leaves the window closed; a button's, and that of the
// figures the diagnosis brings, while it is open, a fault then closing it,
// since its grid, status line and buttons are shown together and a part
// shown without the rest would put numbers beside figures not theirs. A
// fault in the grid's copy leaves the window open and the clipboard as it was.
class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(const ProblemState& problem,
                  const QString& decimalSeparator = QLocale::system().decimalPoint(),
                  QWidget* parent = nullptr);

  // Shows the window modally with this caption; returns when it closes, or
  // at once when its showing failed.
  void ShowModal(const QString& caption);

  // Showing the window first does its showing's work; after a fault there
  // it stays hidden.
  void setVisible(bool visible) override;
  // As QDialog's, but returns Rejected at once when the showing failed: a
  // window that never opened would never close.
  int exec() override;

  // What "Уточнить" runs: the refine command under the top-level handler.
  void SetRefineCommand(std::function<void()> refine) { refine_ = std::move(refine); }
  // What "Доказать" runs: the proof command under the top-level handler.
  void SetProveCommand(std::function<void()> prove) { prove_ = std::move(prove); }
  // What "Сохранить…" runs: the save of what the window shows, under the
  // top-level handler.
  void SetSaveCommand(std::function<void()> save) { save_ = std::move(save); }
  // What works out how far the solution shown can be trusted when its solve
  // left that for later (SolvedSystem::DiagnosisPending): it runs on a
  // thread of its own once the window shows X, the status line reading
  // "оценка точности…" until it is done; closing the window stops it.
  // "Уточнить" and "Доказать" wait for it, through the progress dialog
  // "Оценка точности...": its cancel leaves the window as it was, the
  // button's work not done, and the figures still come when they are ready.
  void SetDiagnoseCommand(std::function<void(Progress&)> diagnose) {
    diagnose_ = std::move(diagnose);
  }

  ~TForm3() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  // The stop a closing window asks of the diagnosis.
  class StopRequest : public Progress {
   public:
    bool CancelRequested() const override { return stop_.load(std::memory_order_relaxed); }
    void Set(bool stop) { stop_.store(stop, std::memory_order_relaxed); }

   private:
    std::atomic<bool> stop_{false};
  };

  // Runs the window's own work while it is open under the top-level
  // handler, and closes the window when the work ended with a fault.
  bool RunOrClose(const std::function<void()>& work);
  void StartDiagnosis();
  // Waits for the diagnosis, with a stop first when asked; then shows it.
  void EndDiagnosis(bool stop);
  // Waits for a running diagnosis as a long step and shows it; false when
  // the user cancelled the wait or the window closed meanwhile.
  bool AwaitDiagnosis();
  // The work of a showing: FormActivate, from the first cell.
  void FormShow();
  void FormActivate();
  void StartAtFirstCell();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  // The chart in the grid's place, or the grid.
  void ShowChart(bool chart);
  void ShowStatus();
  // As wide as the columns, the caption and the status line, as high as the
  // rows, each up to what the screen holds.
  void FitToScreen();

  const ProblemState& problem_;
  std::string separator_;
  std::function<void()> refine_;
  std::function<void()> prove_;
  std::function<void()> save_;
  std::function<void(Progress&)> diagnose_;
  std::thread diagnosis_;
  StopRequest stopDiagnosis_;
  // Set by the diagnosis' thread as it ends, for a wait on another thread.
  std::atomic<bool> diagnosisEnded_{false};
  ResultsTable results_;
  ResultsModel model_;
  // The error box of a fault in the grid's copy, as the main window shows it.
  QtDialogs boxes_{*this};
  GridView* StringGrid1;
  QPushButton* BitBtn1;
  QLabel* Label1;
  QPushButton* Button1;
  QPushButton* Button2;
  ResultsChart* Chart1;
  QPushButton* Button3;
  QPushButton* Button4;
};
