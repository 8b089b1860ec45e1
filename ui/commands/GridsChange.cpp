#include "ui/commands/GridsChange.h"

#include "ui/commands/MainWindowCommands.h"

namespace {

// Ends the grids' recording also when the command raises.
class Recording {
 public:
  Recording(MainWindowState& window, CellChanges& coefficients, CellChanges& rightSides)
      : window_(window), coefficients_(coefficients), rightSides_(rightSides) {
    window_.StringGrid1.RecordChangesIn(&coefficients_);
    window_.StringGrid2.RecordChangesIn(&rightSides_);
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  ~Recording() {
    window_.StringGrid1.RecordChangesIn(nullptr);
    window_.StringGrid2.RecordChangesIn(nullptr);
    coefficients_.Close();
    rightSides_.Close();
  }

 private:
  MainWindowState& window_;
  CellChanges& coefficients_;
  CellChanges& rightSides_;
};

}  // namespace

GridsChange::GridsChange(std::size_t mostBytes)
    : coefficients_(mostBytes), rightSides_(mostBytes) {}

void GridsChange::Record(MainWindowState& window, const std::function<void()>& command) {
  const Recording recording(window, coefficients_, rightSides_);
  command();
}

void GridsChange::Undo(MainWindowState& window) const {
  coefficients_.Undo(window.StringGrid1);
  rightSides_.Undo(window.StringGrid2);
}

void GridsChange::Redo(MainWindowState& window) const {
  coefficients_.Redo(window.StringGrid1);
  rightSides_.Redo(window.StringGrid2);
}
