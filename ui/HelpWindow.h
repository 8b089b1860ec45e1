#pragma once

#include <QDialog>

// The program's help, opened by F1 in the main window: a short guide in
// Russian to the windows, the commands, the data file and the messages,
// built into the program.
class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);
};
