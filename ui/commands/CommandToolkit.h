#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Progress.h"

// A file filter of a dialog: its name and its patterns ("*.dat *.txt").
struct FileFilter {
  std::string name;
  std::string pattern;
};

// A file dialog's settings: its title, its first filter (name and pattern),
// the folder it opens in and the filters offered after the first.
struct FileDialogOptions {
  std::string title;
  std::string filterName;
  std::string filterPattern;
  std::string initialFolder;
  std::vector<FileFilter> moreFilters;
};

// A file the user picked or typed in a save dialog, and the filter chosen
// with it: 0 for the first, k for moreFilters[k - 1].
struct FileChoice {
  std::string path;
  std::size_t filter = 0;
};

// Where a box's text breaks its line, as a Windows box did.
inline constexpr const char* kBoxLineBreak = "\r\n";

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
  // The same with No the default, for a step that loses something the user
  // may not have meant to lose. Here: AskYesNo.
  virtual bool AskYesNoDefaultNo(const std::string& text) { return AskYesNo(text); }
  // The path the user picked or typed, or nothing on cancel.
  virtual std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) = 0;
  virtual std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) = 0;
  // A save dialog whose filters choose what is written. Here: the path of
  // AskSaveFileName with the first filter.
  virtual std::optional<FileChoice> AskSaveFile(const FileDialogOptions& options) {
    std::optional<std::string> path = AskSaveFileName(options);
    if (!path) return std::nullopt;
    return FileChoice{std::move(*path), 0};
  }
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
