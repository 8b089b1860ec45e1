#include "ui/TextGridModel.h"

#include "ui/commands/CellBlock.h"
#include "ui/commands/DecimalComma.h"

TextGridModel::TextGridModel(TextGrid& grid, QObject* parent) : GridModel(parent), grid_(grid) {}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
  return GridModel::flags(index) | Qt::ItemIsEditable;
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  grid_.SetCell(index.column() + 1, index.row() + 1,
                WithDecimalPoint(value.toString().toStdString()));
  emit dataChanged(index, index);
  return true;
}

void TextGridModel::Paste(const QModelIndex& at, const QString& text) {
  if (!at.isValid()) return;
  PasteCellBlock(ParseCellBlock(text.toStdString()), grid_, at.column() + 1, at.row() + 1);
  AllCellsChanged();
}

bool TextGridModel::Clear(const QItemSelection& selection) {
  const QRect block = BoundingBlock(selection);
  if (std::int64_t{block.width()} * block.height() > kMostCellsAtOnce) return false;
  // Only the selected cells of the block, and only those holding a text: an
  // empty cell needs no storage.
  for (const QItemSelectionRange& range : selection) {
    for (int row = range.top(); row <= range.bottom(); ++row) {
      for (int column = range.left(); column <= range.right(); ++column) {
        if (!grid_.Cell(column + 1, row + 1).empty()) grid_.SetCell(column + 1, row + 1, "");
      }
    }
  }
  AllCellsChanged();
  return true;
}

std::int64_t TextGridModel::GridRowCount() const { return grid_.RowCount(); }

std::int64_t TextGridModel::GridColCount() const { return grid_.ColCount(); }

std::string TextGridModel::GridCell(std::int64_t column, std::int64_t row) const {
  return grid_.Cell(column, row);
}
