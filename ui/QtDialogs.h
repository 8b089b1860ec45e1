#pragma once

#include "ui/commands/CommandToolkit.h"

class QSettings;
class TForm3;

// The commands' dialogs shown with Qt: message boxes titled with the
// program's name «Решение СЛАУ», Qt's own file dialogs, and the results window.
// Each box is modal and returns when the user has answered; long steps run
// with a progress dialog.
class QtDialogs : public CommandToolkit {
 public:
  explicit QtDialogs(TForm3& results);

  // The file dialogs open in the folder of the file last chosen in one, kept
  // in `settings` (null: in the commands' own folder, and nothing is kept).
  void KeepLastFolderIn(QSettings* settings) { settings_ = settings; }

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskYesNoDefaultNo(const std::string& text) override;
  std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) override;
  std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) override;
  std::optional<FileChoice> AskSaveFile(const FileDialogOptions& options) override;
  void ShowResults(const std::string& caption) override;
  void ShowError(const std::string& text) override;
  void RunLong(const std::string& what, const std::function<void(Progress&)>& work) override;

 private:
  TForm3& results_;
  QSettings* settings_ = nullptr;
};
