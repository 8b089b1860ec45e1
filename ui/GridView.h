#pragma once

#include <QTableView>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/commands/TopLevelHandler.h"

class GridCellDelegate;
class GridModel;
class QAction;
class TextGridModel;

// A text grid as the forms have it: cells of the designed width and height
// in the grid's colour, header cells at the top and left, grid lines, range
// selection, columns the user can widen. The header column, and the columns,
// widen beyond the design where the largest labels need it. Rows are all of
// one height and never measured, so a grid of a million rows scrolls at once.
//
// It moves and edits as a spreadsheet does (see GridCellDelegate for the
// edits): Enter and Shift+Enter move down and up. Tab and Shift+Tab that end
// an edit move right and left, on to the next or previous row at a row's
// end, and leave the grid from its last or first cell; outside an edit Tab
// follows the form's focus order. The arrows, Page Up/Down and Ctrl+Home/End
// move as Qt's table does, also with Ctrl; a move selects just the new
// current cell, with Shift it extends the selection.
//
// The current cell always counts as selected. Keys, also in the right-click
// menu: Ctrl+C «Копировать» copies the selected block as tab-separated text,
// Ctrl+A «Выделить всё»; on an editable grid, whose model is a
// TextGridModel, also Ctrl+V «Вставить» at the current cell (and, where the
// window adds it, «Вставить из файла…»), Delete «Очистить» of the selected
// cells and «Подогнать ширину столбцов». A double click on a column header's
// border fits that one column, as Qt's tables do. Each key's and each edit's
// work runs as a command of `run`, so that a fault on the way ends in the
// error box, never in Qt.
class GridView : public QTableView {
  Q_OBJECT

 public:
  GridView(GridModel* model, CommandRunner run, QWidget* parent = nullptr);

  // Puts the undo and redo actions at the top of the right-click menu.
  void AddUndoActions(QAction* undo, QAction* redo);
  // Adds «Вставить из файла…» after «Вставить» in the right-click menu of an
  // editable grid: it calls `paste` with the current cell's column and row
  // (data cells from 1), when there is a current cell.
  void AddPasteFromFile(std::function<void(std::int64_t column, std::int64_t row)> paste);

  // Makes every column as wide as its widest text, never narrower than the
  // columns' default: what the editable grids' «Подогнать ширину столбцов»
  // does. The texts are the model's DataTextForms, measured on several
  // threads for a large grid.
  void FitColumnsToTexts();
  // The same with the forms given: the results window works them out in its
  // showing's own work, so that a fault there ends the showing.
  void FitColumnsTo(const std::vector<std::vector<std::string>>& forms);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;

 private slots:
  void MoveAfterEdit(QKeyEvent* key);
  // Widens the header column and the columns, never below the design's
  // width, to show the largest row and column labels whole.
  void FitHeaders();

 private:
  template <typename Slot>
  void AddMenuAction(const QString& text, const QKeySequence& keys, Slot slot);
  QAction* NewSeparator();
  // The selection with the current cell.
  QItemSelection SelectedCells() const;
  // Makes `next` the current cell; false where there is no such cell.
  bool MoveTo(const QModelIndex& next);
  // Moves the current cell `rows` down, where there is such a row.
  void MoveDown(int rows);
  // Moves the current cell one right, or left, along the rows; false at the
  // last, or first, cell.
  bool MoveAlongRows(bool forward);

  void CopySelection() const;
  void PasteAtCurrentCell();
  void EmptySelectedCells();

  GridModel* model_;
  CommandRunner run_;
  TextGridModel* editable_;  // null for a read-only grid
  GridCellDelegate* delegate_;
  int designColumnWidth_;
};
