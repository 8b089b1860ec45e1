#pragma once

#include <QTableView>

class GridModel;
class TextGridModel;

// A text grid as the forms have it: cells of the designed width and height
// in the grid's colour, header cells at the top and left, grid lines, range
// selection, columns the user can widen. Rows are all of one height and
// never measured, so a grid of a million rows scrolls at once.
//
// The grid is editable when its model is a TextGridModel. Keys beyond the
// forms': Ctrl+C copies the selected block as tab-separated text; on an
// editable grid Ctrl+V pastes at the current cell and Delete empties the
// selected cells.
class GridView : public QTableView {
  Q_OBJECT

 public:
  explicit GridView(GridModel* model, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CopySelection() const;
  void PasteAtCurrentCell();
  void EmptySelectedCells();

  GridModel* model_;
  TextGridModel* editable_;  // null for a read-only grid
};
