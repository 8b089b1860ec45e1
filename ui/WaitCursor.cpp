#include "ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <vector>

namespace {

// Whether each living WaitCursor (true) or UsersTurn (false) wants the wait
// cursor, in the order they were made; only the GUI thread makes them.
std::vector<bool> wants;
bool shown = false;

void ShowWhatTheLastWants() {
  const bool wait = !wants.empty() && wants.back();
  if (wait == shown) return;
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  shown = wait;
}

void Push(bool wait) {
  wants.push_back(wait);
  ShowWhatTheLastWants();
}

void Pop() {
  wants.pop_back();
  ShowWhatTheLastWants();
}

}  // namespace

WaitCursor::WaitCursor() { Push(true); }
WaitCursor::~WaitCursor() { Pop(); }

UsersTurn::UsersTurn() { Push(false); }
UsersTurn::~UsersTurn() { Pop(); }
