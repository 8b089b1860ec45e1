#include "ui/GridUndoStack.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/MachineMemory.h"
#include "ui/commands/GridsChange.h"

namespace {

constexpr std::uint64_t kMostBudget = std::uint64_t{512} << 20;

}  // namespace

// One change of the grids. It is pushed when its command has already made
// it, so the stack's first redo() does nothing.
class GridUndoStack::Step : public QUndoCommand {
 public:
  Step(GridUndoStack& stack, std::shared_ptr<GridsChange> change)
      : stack_(stack), change_(std::move(change)) {}

  void undo() override {
    Guarded([this] { change_->Undo(stack_.window_); });
  }
  void redo() override {
    if (std::exchange(justPushed_, false)) return;
    Guarded([this] { change_->Redo(stack_.window_); });
  }

  const std::shared_ptr<GridsChange>& Change() const { return change_; }

 private:
  // Nothing may leave undo() or redo() through Qt's code.
  template <typename Work>
  void Guarded(Work work) {
    try {
      work();
    } catch (...) {
      stack_.raised_ = std::current_exception();
    }
  }

  GridUndoStack& stack_;
  std::shared_ptr<GridsChange> change_;
  bool justPushed_ = true;
};

std::size_t GridUndoStack::DefaultBudget() {
  return static_cast<std::size_t>(std::min(AvailableMemoryBytes() / 4, kMostBudget));
}

GridUndoStack::GridUndoStack(MainWindowState& window, std::size_t mostBytes, QObject* parent)
    : QUndoStack(parent), window_(window), mostBytes_(mostBytes) {}

void GridUndoStack::Record(const std::function<void()>& command) {
  auto change = std::make_shared<GridsChange>(mostBytes_);
  std::exception_ptr raised;
  try {
    change->Record(window_, command);
  } catch (...) {
    raised = std::current_exception();
  }
  Keep(std::move(change));
  if (raised) std::rethrow_exception(raised);
}

void GridUndoStack::UndoStep() {
  undo();
  PassOnRaised();
}

void GridUndoStack::RedoStep() {
  redo();
  PassOnRaised();
}

void GridUndoStack::PassOnRaised() {
  if (raised_) std::rethrow_exception(std::exchange(raised_, nullptr));
}

std::size_t GridUndoStack::Bytes() const {
  std::size_t bytes = 0;
  for (int i = 0; i < count(); ++i) bytes += StepAt(i).Change()->Bytes();
  return bytes;
}

const GridUndoStack::Step& GridUndoStack::StepAt(int index) const {
  return static_cast<const Step&>(*command(index));
}

void GridUndoStack::Keep(std::shared_ptr<GridsChange> change) {
  if (change->Overflowed()) {
    clear();
  } else if (!change->Empty()) {
    push(new Step(*this, std::move(change)));
    KeepWithinBudget();
  }
}

// Qt's stack drops its oldest steps only by a count, set while it is empty;
// so the steps that fit the budget, newest first, are pushed again onto the
// emptied stack. Just after a push every step is done, and the new one is
// kept whatever its size.
void GridUndoStack::KeepWithinBudget() {
  std::size_t total = 0;
  int first = count();
  while (first > 0) {
    const std::size_t bytes = StepAt(first - 1).Change()->Bytes();
    if (first < count() && total + bytes > mostBytes_) break;
    total += bytes;
    --first;
  }
  if (first == 0) return;
  std::vector<std::shared_ptr<GridsChange>> kept;
  for (int i = first; i < count(); ++i) kept.push_back(StepAt(i).Change());
  clear();
  for (auto& change : kept) push(new Step(*this, std::move(change)));
}
