/*
 * Serves the grid's cells to Qt's views one at a time, shifting between grid cells counted from 1
 * and model sections counted from 0. The shown counts are what the views have been told: they
 * change only between Qt's begin and end calls, and every change signal is clipped to them. Sizes
 * therefore have to be brought up to date before changed cells are announced.
 */
#include "ui/GridModel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "ui/ModelText.h"

namespace {

int ClampedCount(std::int64_t gridCount, std::int64_t most) {
  // One is taken off for the header cell: a count of 1 or 0 gives 0, 5 gives 4, and 2 000 001 with
  // a limit of 100 000 gives 100 000.
  return static_cast<int>(std::clamp<std::int64_t>(gridCount - 1, 0, most));
}

// The model sections first .. last of grid cells `cells` (from 1) among the
// `shown` ones; none when none of them is shown.
std::optional<std::pair<int, int>> ShownSections(const TextGrid::Span& cells, int shown) {
  if (cells.Empty()) return std::nullopt;
  // With 5 sections shown, cells 3 to 10 give sections 2 to 4, while cells 8 to 10 give first 7
  // and last 4, so nothing.
  const std::int64_t first = std::max<std::int64_t>(cells.first, 1) - 1;
  const std::int64_t last = std::min<std::int64_t>(cells.last, shown) - 1;
  if (first > last) return std::nullopt;
  return std::pair{static_cast<int>(first), static_cast<int>(last)};
}

// Every cell of a line.
const TextGrid::Span kAllCells{1, std::numeric_limits<std::int64_t>::max()};

}  // namespace

int GridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and a table's cells have no children.
  return parent.isValid() ? 0 : shownRows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownColumns_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  // Display and edit share one text, so an editor starts from what the cell shows.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return ModelText([&] { return GridCell(index.column() + 1, index.row() + 1); });
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  const std::int64_t k = section + 1;
  return ModelText([&] { return orientation == Qt::Horizontal ? GridCell(k, 0) : GridCell(0, k); });
}

void GridModel::Refresh() {
  // First, so that the signals below are clipped to the new sizes and cover rows and columns just
  // inserted.
  ShowSizes();
  CellsChanged(kAllCells, kAllCells);
  HeadersChanged(Qt::Horizontal, kAllCells);
  HeadersChanged(Qt::Vertical, kAllCells);
}

void GridModel::ShowSizes() {
  ShowRowCount(ClampedCount(GridRowCount(), kMostRows));
  ShowColumnCount(ClampedCount(GridColCount(), kMostColumns));
}

void GridModel::ShowRowCount(int rows) {
  // Growing from 3 to 5 rows announces rows 3 to 4 as inserted, shrinking back announces the same
  // two as removed, and an equal count announces nothing. The member must change between begin and
  // end, where Qt adjusts the indexes and selections it keeps.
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

void GridModel::CellsChanged(const TextGrid::Span& columns, const TextGrid::Span& rows) {
  const auto shownColumns = ShownSections(columns, shownColumns_);
  const auto shownRows = ShownSections(rows, shownRows_);
  // An empty overlap in either direction means no visible cell changed, and no index could be made
  // for it.
  if (shownColumns && shownRows) {
    emit dataChanged(index(shownRows->first, shownColumns->first),
                     index(shownRows->second, shownColumns->second));
  }
}

void GridModel::HeadersChanged(Qt::Orientation orientation, const TextGrid::Span& cells) {
  const int shown = orientation == Qt::Horizontal ? shownColumns_ : shownRows_;
  if (const auto sections = ShownSections(cells, shown)) {
    emit headerDataChanged(orientation, sections->first, sections->second);
  }
}

std::vector<CellArea> GridModel::SelectedAreas(const QItemSelection& selection) {
  std::vector<CellArea> areas;
  for (const QItemSelectionRange& range : selection) {
    // Both ends of a range are inclusive, so each just shifts by one: model columns 0 to 2 become
    // grid columns 1 to 3.
    areas.push_back({range.left() + 1, range.top() + 1, range.right() + 1, range.bottom() + 1});
  }
  return areas;
}

std::optional<QString> GridModel::CopiedText(const QItemSelection& selection) const {
  // The leading colons pick the free function, which this member's name would otherwise hide.
  // Separate selected areas are joined into one block, so cells between them are copied too.
  const std::optional<std::string> text =
      ::CopiedText(BoundingArea(SelectedAreas(selection)),
                   [this](std::int64_t column, std::int64_t row) { return GridCell(column, row); });
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}
