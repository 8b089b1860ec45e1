#pragma once

#include <QAbstractTableModel>
#include <QItemSelection>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/TextGrid.h"
#include "ui/commands/CellBlock.h"

// A grid of text cells as a Qt table model. The grid's row 0 and column 0 are
// its header cells and reach the view as header data; model row r, column c
// is the grid's data cell (c + 1, r + 1). Cells are read when the view asks,
// so a grid of a million rows costs what the screen shows.
//
// Qt measures a view's extent in int pixels and its headers keep about eight
// bytes for every row and column, so the model offers at most 100 000 of
// each: a typed order of a million then costs a few MB, not tens, and no
// system of more unknowns fits in a machine's memory to be solved anyway.
// Cells beyond stay in the grid, unseen.
class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr std::int64_t kMostRows = 100'000;
  static constexpr std::int64_t kMostColumns = 100'000;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Shows the grid as it is now: its sizes (ShowSizes), and every header
  // label and text as changed.
  void Refresh();

  // The texts of the selection's bounding block, tab-separated, rows on
  // lines; nothing for a block of more than kMostCellsAtOnce cells.
  std::optional<QString> CopiedText(const QItemSelection& selection) const;

  // For each column the view shows, the forms of its data cells' texts
  // (ColumnTextForms), for the view to fit its columns to them.
  virtual std::vector<std::vector<std::string>> DataTextForms() const = 0;

 protected:
  // The grid's sizes, header cells included, and the text of cell (column, row).
  virtual std::int64_t GridRowCount() const = 0;
  virtual std::int64_t GridColCount() const = 0;
  virtual std::string GridCell(std::int64_t column, std::int64_t row) const = 0;

  // Shows the grid's sizes. Rows and columns are inserted or removed rather
  // than the model reset, so the view keeps its scroll position, current
  // cell and selection.
  void ShowSizes();
  // Tells the views in one dataChanged that the data cells of these grid
  // columns and rows may have changed, as far as the model shows them.
  void CellsChanged(const TextGrid::Span& columns, const TextGrid::Span& rows);
  // The same for the header cells of grid columns (Qt::Horizontal) or rows:
  // a view measures its labels again for it.
  void HeadersChanged(Qt::Orientation orientation, const TextGrid::Span& cells);

  // The selected areas of data cells, in the grid's columns and rows.
  static std::vector<CellArea> SelectedAreas(const QItemSelection& selection);

 private:
  void ShowRowCount(int rows);
  void ShowColumnCount(int columns);

  int shownRows_ = 0;
  int shownColumns_ = 0;
};
