#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Progress.h"

// A file dialog's settings: its title, one filter (name and pattern) and the
// folder it opens in.
struct FileDialogOptions {
  std::string title;
  std::string filterName;
  std::string filterPattern;
  std::string initialFolder;
};

// The window toolkit as the main window's commands see it: everything they
// ask of the user or the screen goes through here, so that the commands run
// without a toolkit. The Qt windows, slau-solve and the tests each answer it.
class CommandToolkit {
 public:
  virtual ~CommandToolkit() = default;

  // A message box with one text and an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A Yes/No question (question icon, Yes the default); true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // The path the user picked or typed, or nothing on cancel.
  virtual std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) = 0;
  virtual std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) = 0;
  // Shows the results window modally with this caption; returns when it closes.
  virtual void ShowResults(const std::string& caption) = 0;
  // The top-level handler's error box (stop icon, OK).
  virtual void ShowError(const std::string& text) = 0;

  // Runs one long step of a command, `what` telling the user what it does.
  // Here it simply runs at once. A window toolkit may run it on another
  // thread while it shows how far the step has come and offers to cancel it;
  // the step then raises Cancelled. So `work` must not touch what the user
  // sees; whatever it raises reaches the caller.
  virtual void RunLong(const std::string& what, const std::function<void(Progress&)>& work) {
    static_cast<void>(what);
    work(NoProgress());
  }
};
