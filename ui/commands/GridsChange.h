#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "text/ChangeRecord.h"

struct MainWindowState;

// What one command changed in the data cells of the main window's two
// grids, kept to undo and redo it (see ChangeRecord). When the command also
// set the size fields, as a read does, their texts come back with the cells,
// so that the grids show them at their sizes; a change of the sizes alone,
// as typing in a field makes, changes no cell and keeps nothing. When it
// named another file in the label (a read, "Новая"), the label comes back
// too, as long as it still shows what the step left: a save is no step, so
// the name a save gave stays through the undo and redo of earlier steps.
class GridsChange {
 public:
  // Each grid's record is kept within `mostBytes`.
  explicit GridsChange(std::size_t mostBytes);

  // Runs `command`, noting what it changes in the window's grids. What it
  // raises passes on, and what it changed until then stays noted.
  void Record(MainWindowState& window, const std::function<void()>& command);

  void Undo(MainWindowState& window) const;
  void Redo(MainWindowState& window) const;

  // No cell changed.
  bool Empty() const { return coefficients_.Empty() && rightSides_.Empty(); }
  // The command changed more than could be kept, so it cannot be undone.
  bool Overflowed() const { return coefficients_.Overflowed() || rightSides_.Overflowed(); }
  std::size_t Bytes() const { return coefficients_.Bytes() + rightSides_.Bytes(); }

 private:
  // The texts of the order and column-count fields.
  struct Sizes {
    std::string order;
    std::string rhsCount;
    bool operator==(const Sizes&) const = default;
  };
  static Sizes SizesOf(const MainWindowState& window);
  void SetSizes(MainWindowState& window, const Sizes& sizes) const;
  // StaticText1's caption and tooltip.
  struct FileLabel {
    std::string caption;
    std::string hint;
    bool operator==(const FileLabel&) const = default;
  };
  static FileLabel FileLabelOf(const MainWindowState& window);
  // The label `to` where the window's label is `from`.
  static void SetFileLabel(MainWindowState& window, const FileLabel& from, const FileLabel& to);
  // The sizes and the label as the command left them.
  void NoteAfter(const MainWindowState& window);

  ChangeRecord coefficients_;  // of StringGrid1
  ChangeRecord rightSides_;    // of StringGrid2
  Sizes sizesBefore_;
  Sizes sizesAfter_;
  FileLabel labelBefore_;
  FileLabel labelAfter_;
};
