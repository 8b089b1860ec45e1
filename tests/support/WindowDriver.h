#pragma once

#include <QString>
#include <QStringList>

#include "tests/support/ScriptedDialogs.h"

class QTableView;
class QWidget;

// Works a window's controls, found by their names, as a user does: typing
// into fields and cells, clicking buttons.
class WindowDriver {
 public:
  explicit WindowDriver(QWidget& window) : window_(window) {}

  // Replaces the field's text key by key, each key running its handler.
  void Type(const char* field, const QString& text) const;
  void Click(const char* button) const;
  // Opens the cell's editor, types the text and presses Enter.
  void TypeIntoCell(const char* grid, int row, int column, const QString& text) const;

  // Steps as a table row writes them: "Edit1=12" types, "Button5" clicks,
  // "StringGrid1(0,2)=1,5" types into model row 0, column 2.
  void Perform(const QStringList& steps) const;

  // Shows the window and waits until it is active, so that keys reach the
  // widget with the focus and the window's shortcuts work.
  void Show() const;
  // Presses keys on whatever has the focus, from a script of words split at
  // spaces: a key's name ("Enter", "Tab", "Esc", "F2", "Del", "Left",
  // "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn") or a letter, with
  // "S-" for Shift and "C-" for Ctrl before it ("S-Tab", "C-End", "C-z");
  // any other word is typed one key at a time. Edits ended by a key are
  // committed and their editors gone when it returns.
  void PressKeys(const QString& script) const;

  QTableView& Grid(const char* name) const;
  GridTexts Texts(const char* grid) const;
  QString Text(const char* control) const;

 private:
  template <typename Widget>
  Widget& Child(const char* name) const;

  QWidget& window_;
};
