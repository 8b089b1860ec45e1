#include "TextGrid.h"

#include <algorithm>

#include "Fault.h"
#include "NumberText.h"

namespace {

const std::string kNeverWritten;

void RequireAddress(std::int64_t column, std::int64_t row) {
  if (column < 0 || row < 0) throw Fault(FaultText::kRangeCheck);
}

// Makes `items` hold at least `size` elements. The room grows geometrically
// for cells written one after another, but not past `expected` (the size the
// grid shows), so a grid filled within its size carries no growth slack.
template <typename Item>
void GrowTo(std::vector<Item>& items, std::size_t size, std::int64_t expected) {
  if (size <= items.size()) return;
  if (size > items.capacity()) {
    std::size_t room = 2 * items.capacity();
    const auto shown = static_cast<std::size_t>(std::max<std::int64_t>(expected, 0));
    if (size <= shown) room = std::min(room, shown);
    items.reserve(std::max(room, size));
  }
  items.resize(size);
}

}  // namespace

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

void TextGrid::LabelRowHeaders(std::int64_t count) { Label(rowHeaders_, count); }

void TextGrid::LabelColumnHeaders(std::int64_t count) { Label(columnHeaders_, count); }

void TextGrid::ReserveRow(std::int64_t row, std::int64_t columns) {
  RequireAddress(columns, row);
  if (row == 0 || columns == 0) return;
  GrowTo(dataRows_, static_cast<std::size_t>(row), rows_ - 1);
  dataRows_[static_cast<std::size_t>(row - 1)].reserve(static_cast<std::size_t>(columns));
}

const std::string& TextGrid::HeaderCell(const HeaderLine& line, std::int64_t k) const {
  if (const auto found = line.explicitTexts.find(k); found != line.explicitTexts.end()) {
    return found->second;
  }
  if (k > line.labelledUpTo) return kNeverWritten;
  auto [label, isNew] = labels_.try_emplace(k);
  if (isNew) label->second = HeaderLabel(k);
  return label->second;
}

void TextGrid::SetHeaderCell(HeaderLine& line, std::int64_t k, std::string text) {
  line.explicitTexts.insert_or_assign(k, std::move(text));
}

// Labelling writes the label over every explicit text of cells 1 .. count;
// labels past count stay, as texts written once do.
void TextGrid::Label(HeaderLine& line, std::int64_t count) {
  if (count < 1) return;
  line.explicitTexts.erase(line.explicitTexts.lower_bound(1),
                           line.explicitTexts.upper_bound(count));
  line.labelledUpTo = std::max(line.labelledUpTo, count);
}

const std::string& TextGrid::DataCell(std::int64_t column, std::int64_t row) const {
  const auto r = static_cast<std::size_t>(row - 1);
  const auto c = static_cast<std::size_t>(column - 1);
  if (r >= dataRows_.size() || c >= dataRows_[r].size()) return kNeverWritten;
  return dataRows_[r][c];
}

void TextGrid::SetDataCell(std::int64_t column, std::int64_t row, std::string text) {
  const auto r = static_cast<std::size_t>(row - 1);
  const auto c = static_cast<std::size_t>(column - 1);
  const bool stored = r < dataRows_.size() && c < dataRows_[r].size();
  // An empty text in a cell never written changes nothing: store nothing.
  if (!stored && text.empty()) return;
  GrowTo(dataRows_, r + 1, rows_ - 1);
  GrowTo(dataRows_[r], c + 1, columns_ - 1);
  dataRows_[r][c] = std::move(text);
}
