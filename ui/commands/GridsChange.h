#pragma once

#include <cstddef>
#include <functional>

#include "text/CellChanges.h"

struct MainWindowState;

// What one command changed in the data cells of the main window's two
// grids, kept to undo and redo it (see CellChanges). The sizes, the fields
// and the header labels are not part of it.
class GridsChange {
 public:
  // Each grid's record is kept within `mostBytes`.
  explicit GridsChange(std::size_t mostBytes);

  // Runs `command`, noting what it changes in the window's grids. What it
  // raises passes on, and what it changed until then stays noted.
  void Record(MainWindowState& window, const std::function<void()>& command);

  void Undo(MainWindowState& window) const;
  void Redo(MainWindowState& window) const;

  bool Empty() const { return coefficients_.Empty() && rightSides_.Empty(); }
  // The command changed more than could be kept, so it cannot be undone.
  bool Overflowed() const { return coefficients_.Overflowed() || rightSides_.Overflowed(); }
  std::size_t Bytes() const { return coefficients_.Bytes() + rightSides_.Bytes(); }

 private:
  CellChanges coefficients_;  // of StringGrid1
  CellChanges rightSides_;    // of StringGrid2
};
