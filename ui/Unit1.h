#pragma once

// The windows of slau and how a command flows through them.
//
//   TForm1 (here)        the main window Form1: the controls of the form, each
//                        bound to its text in MainWindowState.
//   MainWindowCommands   the handlers of Form1 without Qt (FormCreate,
//                        Edit1Change, Button1Click, ...); TForm1 only calls them.
//   TextGridModel        StringGrid1 and StringGrid2 as Qt models over their
//                        TextGrid cell stores; GridView shows them.
//   TForm3 (Unit3.h)     the results window Form3 over ResultsTable.
//   QtDialogs            the CommandToolkit the commands ask through: message boxes,
//                        file dialogs and the modal results window.
//
//   GridUndoStack        the undo history of the grids' cells.
//
// A click, a typed field, a dropped file, and every edit, paste, Delete or
// copy in a grid runs its handler through Run(): RunCommand shows the error
// box for a fault that ends the command, the undo stack keeps what it
// changed in the grids, then Refresh() shows the state's texts and sizes in
// the widgets again, and in the grids only what changed (ShowChanges).
// Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z), also in the grids' menus, step back
// and forth.

#include <QFont>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "core/Unit2.h"
#include "ui/GridUndoStack.h"
#include "ui/TextGridModel.h"
#include "ui/commands/CommandToolkit.h"
#include "ui/commands/MainWindowCommands.h"

class ElidedLabel;
class GridView;
class HelpWindow;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Runs FormCreate.
  TForm1(ProblemState& problem, CommandToolkit& dialogs, QWidget* parent = nullptr);

  // Reads a data file as «Прочесть из файла» does after its dialog: a file
  // dropped on the window or named on the command line.
  void OpenDataFile(const std::string& fileName);
  // "Уточнить" of the results window: the refine command, as a button of
  // this window runs its handler.
  void RefineSolution();
  // "Доказать" of the results window: the proof command, as "Уточнить".
  void ProveSolution();
  // The results window's diagnosis of the X it shows, on its own thread
  // (MainWindowCommands::DiagnoseSolution).
  void DiagnoseSolution(Progress& progress);

  // Takes the window's size and place from `settings`, where a former run
  // kept them, and keeps them there when the window closes.
  void KeepGeometryIn(QSettings* settings);
  // "Сохранить…" of the results window: the save of what it shows.
  void SaveResults();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The captions fit again whenever the surface of the controls is resized.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void PlaceControls();
  void BindControls();
  // The captions were fitted to another font, and the window may be made
  // narrower than its design; see NarrowToFit.
  void FitCaptions();
  void BindField(QLineEdit* widget, TextField MainWindowState::*field);
  void BindButton(QPushButton* button, void (MainWindowCommands::*handler)());
  void AddUndoActions();
  // «Вставить из файла…» in the grid's menu, pasting into `which`.
  void AddPasteFromFile(GridView* grid, GridCellPlace::Grid which);

  // Returns false when the command ended with a fault or was cancelled.
  bool Run(const std::function<void()>& command);
  // Run, for the grids' keys and edits.
  CommandRunner Runner();
  // Undoes or redoes a step of the history under the top-level handler.
  void StepHistory(void (GridUndoStack::*step)());
  void Refresh();
  // Makes the cell's grid current with the cell selected and in view.
  void PointAtCell(const GridCellPlace& cell);
  void ShowHelp();

  CommandToolkit& dialogs_;
  MainWindowCommands commands_;
  TextGridModel grid1Model_;
  TextGridModel grid2Model_;
  GridUndoStack history_;
  HelpWindow* help_ = nullptr;
  // The window was closed during a long step: it closes when the command ends.
  bool quitAfterCommand_ = false;
  std::map<QLabel*, QFont> designFonts_;  // the captions' fonts before fitting
  QWidget* surface_ = nullptr;            // holds the controls, in a scroll area
  QSettings* settings_ = nullptr;

  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  GridView* StringGrid1;
  GridView* StringGrid2;
  ElidedLabel* StaticText1;
  QPushButton* Button3;
  QLabel* Label6;
  QLineEdit* Edit3;
  QPushButton* Button2;
  QPushButton* Button1;
  QPushButton* Button4;
  QPushButton* Button5;
  QPushButton* Button6;
  QPushButton* BitBtn1;
};
