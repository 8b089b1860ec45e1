#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "app/solve/BatchOptions.h"
#include "core/Unit2.h"
#include "ui/commands/CommandToolkit.h"

// The dialogs of a batch run, answered from the command line: the open
// dialog picks the file, the save dialog is cancelled (the caller prints the
// data text), the check question answers --check. The results window prints
// Shown on `out`, an empty line before every table after the first; message
// and error boxes go to `err`.
class BatchDialogs : public CommandToolkit {
 public:
  BatchDialogs(const ProblemState& problem, const BatchOptions& options, std::FILE* out,
               std::FILE* err);

  // True once a message box was shown: the command it came from has ended.
  bool ShowedMessage() const { return showedMessage_; }

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) override;
  std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) override;
  void ShowResults(const std::string& caption) override;
  void ShowError(const std::string& text) override;

 private:
  const ProblemState& problem_;
  const BatchOptions& options_;
  std::FILE* out_;
  std::FILE* err_;
  bool showedMessage_ = false;
  bool showedResults_ = false;
};
