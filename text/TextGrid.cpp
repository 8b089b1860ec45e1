/*
 * Keeps the grid's texts sparsely: each data row has a gapless leading run and a map for cells
 * beyond a gap, and header cells are explicit texts laid over a labelled count. Cell and SetCell
 * choose the store by whether the column or row is 0. A data write first notes the old texts, if a
 * record is set, and then changes the storage, since the old text is read from the grid itself.
 * Writes also widen the changed spans, which TakeChanges hands over and resets.
 */
#include "text/TextGrid.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Fault.h"
#include "text/ChangeRecord.h"
#include "text/NumberText.h"

namespace {

// Shared by all reads of cells that are not stored, so they can return a reference without storing
// anything.
const std::string kNeverWritten;

void RequireAddress(std::int64_t column, std::int64_t row) {
  if (column < 0 || row < 0) throw Fault(FaultKind::kRangeCheck);
}

// Makes `items` hold at least `size` elements. The room grows geometrically
// for cells written one after another, but not past `expected` (the size the
// grid shows), so a grid filled within its size carries no growth slack.
template <typename Item>
void GrowTo(std::vector<Item>& items, std::size_t size, std::int64_t expected) {
  if (size <= items.size()) return;
  if (size > items.capacity()) {
    // With 100 expected and a capacity of 64, the 65th element asks for 128 and gets 100. The
    // 101st lies past the expected size, so doubling to 200 applies in full.
    std::size_t room = 2 * items.capacity();
    const auto shown = static_cast<std::size_t>(std::max<std::int64_t>(expected, 0));
    if (size <= shown) room = std::min(room, shown);
    // The larger of the two covers a capacity of 0, where doubling gives nothing, and a jump far
    // past the doubled room.
    items.reserve(std::max(room, size));
  }
  items.resize(size);
}

std::int64_t SizeOf(const std::vector<std::string>& cells) {
  return static_cast<std::int64_t>(cells.size());
}

}  // namespace

void TextGrid::Span::Add(std::int64_t from, std::int64_t to) {
  // An empty span starts with first at the maximum and last at the minimum, so the first Add sets
  // both. Adding 5 .. 5 and then 2 .. 3 gives 2 .. 5, with cell 4 included.
  first = std::min(first, from);
  last = std::max(last, to);
}

TextGrid::TextGrid(std::int64_t columns, std::int64_t rows)
    : columns_(std::max<std::int64_t>(columns, 1)), rows_(std::max<std::int64_t>(rows, 1)) {}

void TextGrid::SetColCount(std::int64_t columns) { columns_ = std::max<std::int64_t>(columns, 1); }

void TextGrid::SetRowCount(std::int64_t rows) { rows_ = std::max<std::int64_t>(rows, 1); }

const std::string& TextGrid::Cell(std::int64_t column, std::int64_t row) const {
  RequireAddress(column, row);
  if (column == 0 && row == 0) return corner_;
  if (column == 0) return HeaderCell(rowHeaders_, row);
  if (row == 0) return HeaderCell(columnHeaders_, column);
  return DataCell(column, row);
}

void TextGrid::SetCell(std::int64_t column, std::int64_t row, std::string text) {
  RequireAddress(column, row);
  if (column == 0 && row == 0) {
    corner_ = std::move(text);
  } else if (column == 0) {
    SetHeaderCell(rowHeaders_, row, std::move(text));
  } else if (row == 0) {
    SetHeaderCell(columnHeaders_, column, std::move(text));
  } else {
    SetDataCell(column, row, std::move(text));
  }
}

void TextGrid::SetRowCells(std::int64_t row, std::vector<std::string> texts) {
  if (row < 1) throw Fault(FaultKind::kRangeCheck);
  if (texts.empty()) return;  // a row never written stays unstored
  // Must run before the row is touched, as it reads the old texts through DataCell.
  if (changes_) NoteRowCells(row, texts);
  Row& stored = RowForWriting(row);
  // Taken before the texts are moved away, because the size is still needed afterwards.
  const std::int64_t count = SizeOf(texts);
  AddChangedCells(1, count, row);
  // Further cells up to count are overwritten by the new texts; leaving them would break the rule
  // that each key of `further` is above leading.size().
  stored.further.erase(stored.further.begin(), stored.further.upper_bound(count));
  // With five leading cells and three texts, only the first three are replaced and cells 4 and 5
  // stay. A run no longer than the texts is replaced by the whole vector.
  if (SizeOf(stored.leading) <= count) {
    stored.leading = std::move(texts);
  } else {
    std::move(texts.begin(), texts.end(), stored.leading.begin());
  }
  // The run may now reach a further cell: two leading cells and one at column 5, given four texts,
  // become a run of five.
  JoinFurtherCells(stored);
}

void TextGrid::EmptyCells(std::int64_t firstColumn, std::int64_t lastColumn, std::int64_t firstRow,
                          std::int64_t lastRow) {
  // Clipping to 1 keeps the header cells out of the block.
  firstColumn = std::max<std::int64_t>(firstColumn, 1);
  firstRow = std::max<std::int64_t>(firstRow, 1);
  if (firstColumn > lastColumn) return;
  const std::int64_t storedRows = static_cast<std::int64_t>(dataRows_.size());
  for (std::int64_t r = firstRow; r <= std::min(lastRow, storedRows); ++r) {
    Row& stored = dataRows_[static_cast<std::size_t>(r - 1)];
    if (changes_) NoteEmptiedCells(stored, r, firstColumn, lastColumn);
    // Read before EmptyRowCells, which may shorten the row. The span then ends at the last stored
    // cell even when the block reaches far beyond it.
    const std::int64_t lastStored = std::min(lastColumn, LastStoredColumn(r));
    if (lastStored >= firstColumn) AddChangedCells(firstColumn, lastStored, r);
    EmptyRowCells(stored, firstColumn, lastColumn);
  }
}

bool TextGrid::RowStoresCells(std::int64_t row, std::int64_t lastColumn) const {
  // An empty range holds for every row, even one that is not stored.
  if (lastColumn < 1) return true;
  const auto r = static_cast<std::size_t>(row - 1);
  if (row < 1 || r >= dataRows_.size()) return false;
  // A cell written just after the leading ones joins them, so the cell after
  // them is never stored: the leading cells must reach lastColumn.
  return SizeOf(dataRows_[r].leading) >= lastColumn;
}

void TextGrid::NoteRowCells(std::int64_t row, const std::vector<std::string>& texts) const {
  for (std::size_t c = 0; c < texts.size(); ++c) {
    const auto column = static_cast<std::int64_t>(c + 1);
    // A cell whose text stays the same is passed on too, with equal old and new texts.
    changes_->Note(column, row, DataCell(column, row), texts[c]);
  }
}

// Only the cells that hold a text, so that emptying a block costs what its
// rows store.
void TextGrid::NoteEmptiedCells(const Row& stored, std::int64_t row, std::int64_t firstColumn,
                                std::int64_t lastColumn) const {
  const std::int64_t leadingEnd = std::min(lastColumn, SizeOf(stored.leading));
  for (std::int64_t c = firstColumn; c <= leadingEnd; ++c) {
    changes_->Note(c, row, stored.leading[static_cast<std::size_t>(c - 1)], "");
  }
  const auto end = stored.further.upper_bound(lastColumn);
  for (auto cell = stored.further.lower_bound(firstColumn); cell != end; ++cell) {
    changes_->Note(cell->first, row, cell->second, "");
  }
}

void TextGrid::LabelRowHeaders(std::int64_t count) { Label(rowHeaders_, count); }

void TextGrid::LabelColumnHeaders(std::int64_t count) { Label(columnHeaders_, count); }

const std::string& TextGrid::HeaderCell(const HeaderLine& line, std::int64_t k) const {
  // An explicit text wins even when it is empty, so a labelled header cell set to "" reads as ""
  // and not as its label.
  if (const auto found = line.explicitTexts.find(k); found != line.explicitTexts.end()) {
    return found->second;
  }
  if (k > line.labelledUpTo) return kNeverWritten;
  // One cache serves both header lines, since a label depends on k alone. It is built at the first
  // read of k, which is why this const method writes.
  auto [label, isNew] = labels_.try_emplace(k);
  if (isNew) label->second = HeaderLabel(k);
  return label->second;
}

void TextGrid::SetHeaderCell(HeaderLine& line, std::int64_t k, std::string text) {
  line.explicitTexts.insert_or_assign(k, std::move(text));
  // Counted without comparing, so a header cell written with the text it already holds is still
  // reported.
  line.changed.Add(k, k);
}

// Labelling writes the label over every explicit text of cells 1 .. count;
// labels past count stay, as texts written once do.
void TextGrid::Label(HeaderLine& line, std::int64_t count) {
  if (count < 1) return;
  const auto first = line.explicitTexts.lower_bound(1);
  const auto end = line.explicitTexts.upper_bound(count);
  // The keys are read before the erase below invalidates them. With 5 cells labelled and an
  // explicit text at 3, labelling 8 adds 3 .. 3 here and 6 .. 8 further down, so the span becomes
  // 3 .. 8.
  if (first != end) line.changed.Add(first->first, std::prev(end)->first);
  line.explicitTexts.erase(first, end);
  if (count > line.labelledUpTo) line.changed.Add(line.labelledUpTo + 1, count);
  line.labelledUpTo = std::max(line.labelledUpTo, count);
}

// Only reads: several threads may run it at once.
std::int64_t TextGrid::LastStoredColumn(std::int64_t row) const {
  const auto r = static_cast<std::size_t>(row - 1);
  if (row < 1 || r >= dataRows_.size()) return 0;
  const Row& stored = dataRows_[r];
  // The last key of the map is its greatest and lies above the leading run, so it alone decides.
  return stored.further.empty() ? SizeOf(stored.leading) : stored.further.rbegin()->first;
}

// Expects column and row from 1, since both are reduced by one to index; the callers keep header
// addresses away.
const std::string& TextGrid::DataCell(std::int64_t column, std::int64_t row) const {
  const auto r = static_cast<std::size_t>(row - 1);
  if (r >= dataRows_.size()) return kNeverWritten;
  const Row& stored = dataRows_[r];
  if (column <= SizeOf(stored.leading)) return stored.leading[static_cast<std::size_t>(column - 1)];
  if (stored.further.empty()) return kNeverWritten;
  const auto found = stored.further.find(column);
  return found == stored.further.end() ? kNeverWritten : found->second;
}

void TextGrid::SetDataCell(std::int64_t column, std::int64_t row, std::string text) {
  // The text a cell holds changes nothing; an empty text in a cell never
  // written then stores nothing.
  if (DataCell(column, row) == text) return;
  // The old text has to be read before the row is changed below.
  if (changes_) changes_->Note(column, row, DataCell(column, row), text);
  AddChangedCells(column, column, row);
  Row& stored = RowForWriting(row);
  const std::int64_t leading = SizeOf(stored.leading);
  if (column <= leading) {
    // An emptied cell within the run stays stored as "", because the cells after it are found by
    // position.
    stored.leading[static_cast<std::size_t>(column - 1)] = std::move(text);
  } else if (column == leading + 1) {
    stored.further.erase(column);
    AppendLeading(stored, std::move(text));
    // With two leading cells and further ones at 4 and 5, writing column 3 closes the gap and
    // makes a run of five.
    JoinFurtherCells(stored);
  } else if (text.empty()) {
    // Erased instead of stored as "", so LastStoredColumn does not count it.
    stored.further.erase(column);
  } else {
    stored.further.insert_or_assign(column, std::move(text));
  }
}

void TextGrid::AddChangedCells(std::int64_t firstColumn, std::int64_t lastColumn,
                               std::int64_t row) {
  // Columns and rows widen separately, so writes to (2, 3) and (7, 9) report the whole block of
  // columns 2 .. 7 and rows 3 .. 9.
  changedColumns_.Add(firstColumn, lastColumn);
  changedRows_.Add(row, row);
}

TextGrid::Changes TextGrid::TakeChanges() {
  return {std::exchange(changedColumns_, {}), std::exchange(changedRows_, {}),
          std::exchange(rowHeaders_.changed, {}), std::exchange(columnHeaders_.changed, {})};
}

TextGrid::Row& TextGrid::RowForWriting(std::int64_t row) {
  // The row count includes the header row, hence one less data row. Growing may move the rows, so
  // the returned reference holds only until the next growth.
  GrowTo(dataRows_, static_cast<std::size_t>(row), rows_ - 1);
  return dataRows_[static_cast<std::size_t>(row - 1)];
}

void TextGrid::AppendLeading(Row& row, std::string text) const {
  GrowTo(row.leading, row.leading.size() + 1, columns_ - 1);
  row.leading.back() = std::move(text);
}

void TextGrid::JoinFurtherCells(Row& row) const {
  // Keys are sorted and above leading.size(), so looking at the first is enough: if it does not
  // follow directly, there is a gap and nothing can join.
  while (!row.further.empty() && row.further.begin()->first == SizeOf(row.leading) + 1) {
    AppendLeading(row, std::move(row.further.begin()->second));
    row.further.erase(row.further.begin());
  }
}

void TextGrid::EmptyRowCells(Row& row, std::int64_t firstColumn, std::int64_t lastColumn) {
  // Needs firstColumn <= lastColumn, which EmptyCells has checked; otherwise the two iterators
  // could form a reversed range.
  row.further.erase(row.further.lower_bound(firstColumn), row.further.upper_bound(lastColumn));
  const std::int64_t leading = SizeOf(row.leading);
  if (firstColumn > leading) return;
  if (lastColumn < leading) {
    for (std::int64_t c = firstColumn; c <= lastColumn; ++c) {
      row.leading[static_cast<std::size_t>(c - 1)] = std::string();
    }
    return;
  }
  // The block reaches the end of the leading cells: they are dropped, with
  // the empty cells left before them, which read the same when not stored.
  row.leading.resize(static_cast<std::size_t>(firstColumn - 1));
  while (!row.leading.empty() && row.leading.back().empty()) row.leading.pop_back();
  // Shrinking a vector keeps its capacity; swapping with a new one releases it for a row with no
  // leading cells left.
  if (row.leading.empty()) std::vector<std::string>().swap(row.leading);
}
