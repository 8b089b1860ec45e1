#pragma once

#include <QString>
#include <QStringList>

#include "tests/ui/ScriptedDialogs.h"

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

  QTableView& Grid(const char* name) const;
  GridTexts Texts(const char* grid) const;
  QString Text(const char* control) const;

 private:
  template <typename Widget>
  Widget& Child(const char* name) const;

  QWidget& window_;
};
