#pragma once

#include <QUndoStack>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

class GridsChange;
struct MainWindowState;

// The undo history of the main window's grids on Qt's undo stack. Every
// command run through Record that changes data cells becomes one step,
// which keeps only those cells (GridsChange). The steps together stay within
// a budget of memory, the oldest dropped first; a change too large for the
// budget empties the history, since the steps before it no longer fit the
// cells it wrote.
class GridUndoStack : public QUndoStack {
  Q_OBJECT

 public:
  // A quarter of the memory the machine has free now, at most 512 MiB.
  static std::size_t DefaultBudget();

  GridUndoStack(MainWindowState& window, std::size_t mostBytes, QObject* parent = nullptr);

  // Runs `command` and keeps what it changed in the grids as a step, also
  // what it changed before it raised; what it raises passes on.
  void Record(const std::function<void()>& command);
  // undo() and redo(), passing on to the caller what the writes of the step
  // raise rather than through Qt's stack.
  void UndoStep();
  void RedoStep();
  // The memory the steps hold.
  std::size_t Bytes() const;

 private:
  class Step;
  const Step& StepAt(int index) const;
  void Keep(std::shared_ptr<GridsChange> change);
  void KeepWithinBudget();
  void PassOnRaised();

  MainWindowState& window_;
  std::size_t mostBytes_;
  std::exception_ptr raised_;  // by the last undo or redo of a step
};
