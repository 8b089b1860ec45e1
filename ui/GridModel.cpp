#include "ui/GridModel.h"

#include <algorithm>

namespace {

int ClampedCount(std::int64_t gridCount, std::int64_t most) {
  return static_cast<int>(std::clamp<std::int64_t>(gridCount - 1, 0, most));
}

}  // namespace

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownColumns_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return QString::fromStdString(GridCell(index.column() + 1, index.row() + 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  const std::int64_t k = section + 1;
  return QString::fromStdString(orientation == Qt::Horizontal ? GridCell(k, 0) : GridCell(0, k));
}

void GridModel::Refresh() {
  ShowRowCount(ClampedCount(GridRowCount(), kMostRows));
  ShowColumnCount(ClampedCount(GridColCount(), kMostColumns));
  AllCellsChanged();
}

void GridModel::ShowRowCount(int rows) {
  if (rows > shownRows_) {
    beginInsertRows({}, shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  } else if (rows < shownRows_) {
    beginRemoveRows({}, rows, shownRows_ - 1);
    shownRows_ = rows;
    endRemoveRows();
  }
}

void GridModel::ShowColumnCount(int columns) {
  if (columns > shownColumns_) {
    beginInsertColumns({}, shownColumns_, columns - 1);
    shownColumns_ = columns;
    endInsertColumns();
  } else if (columns < shownColumns_) {
    beginRemoveColumns({}, columns, shownColumns_ - 1);
    shownColumns_ = columns;
    endRemoveColumns();
  }
}

void GridModel::AllCellsChanged() {
  DataCellsChanged();
  if (shownColumns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, shownColumns_ - 1);
  if (shownRows_ > 0) emit headerDataChanged(Qt::Vertical, 0, shownRows_ - 1);
}

void GridModel::DataCellsChanged() {
  if (shownRows_ > 0 && shownColumns_ > 0) {
    emit dataChanged(index(0, 0), index(shownRows_ - 1, shownColumns_ - 1));
  }
}

std::vector<CellArea> GridModel::SelectedAreas(const QItemSelection& selection) {
  std::vector<CellArea> areas;
  for (const QItemSelectionRange& range : selection) {
    areas.push_back({range.left() + 1, range.top() + 1, range.right() + 1, range.bottom() + 1});
  }
  return areas;
}

std::optional<QString> GridModel::CopiedText(const QItemSelection& selection) const {
  const std::optional<std::string> text =
      ::CopiedText(BoundingArea(SelectedAreas(selection)),
                   [this](std::int64_t column, std::int64_t row) { return GridCell(column, row); });
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}
