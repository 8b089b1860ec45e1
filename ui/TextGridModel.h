#pragma once

#include "text/TextGrid.h"
#include "ui/GridModel.h"

// An editable grid of the main window over its cell store: what the user
// types, pastes or deletes goes straight into the store.
class TextGridModel : public GridModel {
  Q_OBJECT

 public:
  TextGridModel(TextGrid& grid, QObject* parent = nullptr);

  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Pastes clipboard text (see ParseCellBlock) with its first cell at `at`.
  void Paste(const QModelIndex& at, const QString& text);
  // Empties the selected cells; false, and nothing emptied, for more than
  // kMostCellsAtOnce cells.
  bool Clear(const QItemSelection& selection);

 protected:
  std::int64_t GridRowCount() const override;
  std::int64_t GridColCount() const override;
  std::string GridCell(std::int64_t column, std::int64_t row) const override;

 private:
  TextGrid& grid_;
};
