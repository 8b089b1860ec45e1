#pragma once

// The wait cursor while a command works and the user can only wait, and the
// user's own cursor again whenever a window asks something of the user (a
// box, a file dialog, the results window) or a progress dialog shows how far
// the work has come. Each lives as long as the object that asks for it;
// the one made last decides, so a command run from a dialog shows the wait
// cursor again until it ends.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

class UsersTurn {
 public:
  UsersTurn();
  ~UsersTurn();
  UsersTurn(const UsersTurn&) = delete;
  UsersTurn& operator=(const UsersTurn&) = delete;
};
