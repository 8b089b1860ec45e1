#pragma once

#include <QList>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "core/Unit2.h"
#include "ui/Unit3.h"
#include "ui/commands/CommandToolkit.h"

// The texts a grid shows: its header labels and its cells, row by row.
struct GridTexts {
  QStringList columnLabels;
  QStringList rowLabels;
  QList<QStringList> cells;
};

class QAbstractItemModel;
GridTexts ReadGrid(const QAbstractItemModel& model);

// Answers the commands' dialogs from a script and keeps what they showed.
// The results window is a real TForm3, shown without a modal loop so that
// the test can read its grid each time a command shows it.
class ScriptedDialogs : public CommandToolkit {
 public:
  struct Results {
    std::string caption;
    GridTexts grid;
  };

  explicit ScriptedDialogs(const ProblemState& problem);

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) override;
  std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) override;
  void ShowResults(const std::string& caption) override;
  void ShowError(const std::string& text) override;

  // The script.
  bool answerYes = false;
  std::optional<std::string> saveFileName;
  std::optional<std::string> openFileName;

  // What was shown, in order.
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> errors;
  std::vector<FileDialogOptions> fileDialogs;
  std::vector<Results> results;

 private:
  TForm3 form3_;
};
