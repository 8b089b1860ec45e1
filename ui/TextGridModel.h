#pragma once

#include <functional>
#include <optional>

#include "text/TextGrid.h"
#include "ui/GridModel.h"
#include "ui/commands/CellChanges.h"
#include "ui/commands/TopLevelHandler.h"

// An editable grid of the main window over its cell store. What the user
// types, pastes or deletes becomes CellChanges, written into the store as a
// command run by the window's CommandRunner, so that a fault on the way ends
// in the error box, never in Qt. The views learn what a command changed
// when the window shows its state after it (ShowChanges), whoever wrote
// the store.
class TextGridModel : public GridModel {
  Q_OBJECT

 public:
  TextGridModel(TextGrid& grid, CommandRunner run, QObject* parent = nullptr);

  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // False when the cell's text stays: the text it holds typed again, or a
  // command that ended with a fault before writing it.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Shows what the store's writes since the last call changed: its sizes,
  // the header labels changed, and the changed data cells in one block.
  // Nothing reaches the views where nothing changed.
  void ShowChanges();

  // Pastes clipboard text (see ParseCellBlock) with its first cell at `at`.
  void Paste(const QModelIndex& at, const QString& text);
  // Empties the selected cells; false, and nothing emptied, for more than
  // kMostCellsAtOnce cells.
  bool Clear(const QItemSelection& selection);

  // Reads only the cells a row stores, so an order of 100 000 with few
  // texts costs what they are.
  std::vector<std::vector<std::string>> DataTextForms() const override;

 protected:
  std::int64_t GridRowCount() const override;
  std::int64_t GridColCount() const override;
  std::string GridCell(std::int64_t column, std::int64_t row) const override;

 private:
  // The one way the user's edits reach the store: builds the changes and
  // writes them with ChangeCells, both inside one command. False when the
  // changes were refused (none built); `written`, when given, is set when
  // they were written to the end.
  bool Change(const std::function<std::optional<CellChanges>()>& changes, bool* written = nullptr);

  TextGrid& grid_;
  CommandRunner run_;
};
