/*
 * Turns typing, pasting and clearing into lists of cell changes. All three go through Change,
 * which builds the list and writes it to the grid inside one run_ command. ShowChanges is the
 * other half: it takes what the grid recorded as changed and passes it on to the views.
 */
#include "ui/TextGridModel.h"

#include <utility>

#include "ui/commands/DecimalComma.h"
#include "ui/commands/TextForms.h"

TextGridModel::TextGridModel(TextGrid& grid, CommandRunner run, QObject* parent)
    : GridModel(parent), grid_(grid), run_(std::move(run)) {}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
  return GridModel::flags(index) | Qt::ItemIsEditable;
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  const std::int64_t column = index.column() + 1;
  const std::int64_t row = index.row() + 1;
  // Compared inside the command: a copy of a long cell outside it could
  // raise into Qt.
  bool differs = false;
  bool written = false;
  Change(
      [&] {
        std::string typed = WithDecimalPoint(text.toStdString());
        // Must come before the return, which moves typed away. The comparison uses the converted
        // text, since that is what gets written.
        differs = grid_.Cell(column, row) != typed;
        return CellChanges{{column, row, std::move(typed)}};
      },
      &written);
  return written && differs;
}

void TextGridModel::ShowChanges() {
  // Sizes go first, so that the headers and cells announced next lie within the new row and column
  // counts.
  ShowSizes();
  const TextGrid::Changes changes = grid_.TakeChanges();
  HeadersChanged(Qt::Horizontal, changes.columnHeaders);
  HeadersChanged(Qt::Vertical, changes.rowHeaders);
  CellsChanged(changes.columns, changes.rows);
}

void TextGridModel::Paste(const QModelIndex& at, const QString& text) {
  if (!at.isValid()) return;
  Change([&] {
    // Shifts the 0-based index to the grid's count from 1: a paste at index (0, 0) starts in
    // column 1, row 1.
    return PastedCells(ParseCellBlock(text.toStdString()), at.column() + 1, at.row() + 1);
  });
}

bool TextGridModel::Clear(const QItemSelection& selection) {
  return Change([&] { return EmptiedCells(grid_, SelectedAreas(selection)); });
}

bool TextGridModel::Change(const std::function<std::optional<CellChanges>()>& changes,
                           bool* written) {
  bool refused = false;
  run_([&] {
    const std::optional<CellChanges> made = changes();
    // Only an empty result counts as a refusal. If building the changes throws, this line is never
    // reached and Change still returns true; setData tells that case apart through written.
    refused = !made;
    if (!made) return;
    ChangeCells(grid_, *made);
    if (written) *written = true;
  });
  return !refused;
}

std::vector<std::vector<std::string>> TextGridModel::DataTextForms() const {
  return ColumnTextForms(
      columnCount(), rowCount(),
      [this](std::int64_t column, std::int64_t row) { return grid_.Cell(column, row); },
      [this](std::int64_t row) { return grid_.LastStoredColumn(row); });
}

std::int64_t TextGridModel::GridRowCount() const { return grid_.RowCount(); }

std::int64_t TextGridModel::GridColCount() const { return grid_.ColCount(); }

std::string TextGridModel::GridCell(std::int64_t column, std::int64_t row) const {
  return grid_.Cell(column, row);
}
