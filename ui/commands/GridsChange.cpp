#include "ui/commands/GridsChange.h"

#include "ui/commands/MainWindowCommands.h"

namespace {

// Ends the grids' recording also when the command raises.
class Recording {
 public:
  Recording(MainWindowState& window, ChangeRecord& coefficients, ChangeRecord& rightSides)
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
  ChangeRecord& coefficients_;
  ChangeRecord& rightSides_;
};

}  // namespace

GridsChange::GridsChange(std::size_t mostBytes)
    : coefficients_(mostBytes), rightSides_(mostBytes) {}

void GridsChange::Record(MainWindowState& window, const std::function<void()>& command) {
  sizesBefore_ = SizesOf(window);
  labelBefore_ = FileLabelOf(window);
  const Recording recording(window, coefficients_, rightSides_);
  try {
    command();
  } catch (...) {
    // What the command changed until it raised stays noted, so its redo
    // must give back the sizes and the label it had set by then.
    NoteAfter(window);
    throw;
  }
  NoteAfter(window);
}

void GridsChange::NoteAfter(const MainWindowState& window) {
  sizesAfter_ = SizesOf(window);
  labelAfter_ = FileLabelOf(window);
}

GridsChange::Sizes GridsChange::SizesOf(const MainWindowState& window) {
  return {window.Edit1.Text(), window.Edit2.Text()};
}

// As typing does, through the fields' change handlers; only when the
// command set them, so that sizes typed since stay.
void GridsChange::SetSizes(MainWindowState& window, const Sizes& sizes) const {
  if (sizesBefore_ == sizesAfter_) return;
  window.Edit1.SetText(sizes.order);
  window.Edit2.SetText(sizes.rhsCount);
}

GridsChange::FileLabel GridsChange::FileLabelOf(const MainWindowState& window) {
  return {window.StaticText1Caption, window.StaticText1Hint};
}

void GridsChange::SetFileLabel(MainWindowState& window, const FileLabel& from,
                               const FileLabel& to) {
  if (FileLabelOf(window) != from) return;  // a save named its file since
  window.StaticText1Caption = to.caption;
  window.StaticText1Hint = to.hint;
}

void GridsChange::Undo(MainWindowState& window) const {
  SetSizes(window, sizesBefore_);
  SetFileLabel(window, labelAfter_, labelBefore_);
  coefficients_.Undo(window.StringGrid1);
  rightSides_.Undo(window.StringGrid2);
}

void GridsChange::Redo(MainWindowState& window) const {
  SetSizes(window, sizesAfter_);
  SetFileLabel(window, labelBefore_, labelAfter_);
  coefficients_.Redo(window.StringGrid1);
  rightSides_.Redo(window.StringGrid2);
}
