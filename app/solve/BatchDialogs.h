#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/solve/StandardOutput.h"
#include "core/Unit2.h"
#include "ui/commands/CommandToolkit.h"

// The toolkit of a batch run. The results window prints Shown on `out` (with
// `hex`, values in C's %La form), an empty line before every table after the
// first; message and error boxes go to `err`. A batch run asks no question
// and no file name, so these would be answered No and cancelled.
class BatchDialogs : public CommandToolkit {
 public:
  BatchDialogs(const ProblemState& problem, bool hex, StandardOutput& out, std::FILE* err);

  // Runs `refine` before the solution is first shown, as a user pressing
  // "Уточнить" in the window would before reading it.
  void RefineBeforeShowing(std::function<void()> refine) { refine_ = std::move(refine); }

  // From now on the results window keeps a copy of each table it is shown
  // (Shown, row-major) instead of printing it.
  void KeepResults() { keepResults_ = true; }
  const std::vector<std::vector<Extended>>& KeptResults() const { return kept_; }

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
  bool hex_;
  StandardOutput& out_;
  std::FILE* err_;
  bool showedMessage_ = false;
  bool showedResults_ = false;
  std::function<void()> refine_;
  bool keepResults_ = false;
  std::vector<std::vector<Extended>> kept_;
};
