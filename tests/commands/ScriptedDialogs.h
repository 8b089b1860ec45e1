#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Progress.h"
#include "core/Unit2.h"
#include "ui/commands/CommandToolkit.h"
#include "ui/commands/ResultsTable.h"

// A CommandToolkit double: answers come from queues the test fills, and every box,
// question, file dialog and results window is recorded in order. Showing the
// results window takes a snapshot of its grid, as FormActivate fills it.
class ScriptedDialogs : public CommandToolkit {
 public:
  enum class Kind { Message, Error, Question, SaveDialog, OpenDialog, Results };

  struct Event {
    Kind kind;
    std::string text;  // the message, question or caption; a file dialog's title
    bool operator==(const Event&) const = default;
  };

  // The results grid as shown: cells[row][column].
  using Snapshot = std::vector<std::vector<std::string>>;

  explicit ScriptedDialogs(const ProblemState& problem) : table_(problem) {}

  std::deque<std::optional<std::string>> fileNames;  // for both file dialogs
  std::deque<std::size_t> saveFilters;               // for AskSaveFile; 0 when none is left
  std::deque<bool> answers;                          // for Yes/No questions
  // The long step that the user cancels, by what it tells; others run.
  std::optional<std::string> cancelledStep;
  // The long step that runs to its end and is cancelled then, as the
  // progress dialog still takes a cancel in its last half second.
  std::optional<std::string> cancelledAfterItsEnd;

  // What each long step told, in order.
  const std::vector<std::string>& LongSteps() const { return longSteps_; }

  const std::vector<Event>& Events() const { return events_; }
  const std::vector<Snapshot>& Snapshots() const { return snapshots_; }
  const std::vector<FileDialogOptions>& FileDialogs() const { return fileDialogs_; }

  void ShowMessage(const std::string& text) override { events_.push_back({Kind::Message, text}); }
  void ShowError(const std::string& text) override { events_.push_back({Kind::Error, text}); }

  bool AskYesNo(const std::string& text) override {
    events_.push_back({Kind::Question, text});
    if (answers.empty()) {
      ADD_FAILURE() << "unscripted question: " << text;
      return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) override {
    return AskFileName(Kind::SaveDialog, options);
  }
  std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) override {
    return AskFileName(Kind::OpenDialog, options);
  }
  std::optional<FileChoice> AskSaveFile(const FileDialogOptions& options) override {
    std::optional<std::string> path = AskFileName(Kind::SaveDialog, options);
    std::size_t filter = 0;
    if (!saveFilters.empty()) {
      filter = saveFilters.front();
      saveFilters.pop_front();
    }
    if (!path) return std::nullopt;
    return FileChoice{std::move(*path), filter};
  }

  void ShowResults(const std::string& caption) override {
    events_.push_back({Kind::Results, caption});
    table_.FormActivate();
    Snapshot cells(static_cast<std::size_t>(table_.RowCount()));
    for (std::int64_t row = 0; row < table_.RowCount(); ++row) {
      for (std::int64_t column = 0; column < table_.ColCount(); ++column) {
        cells[static_cast<std::size_t>(row)].push_back(table_.Cell(column, row, "."));
      }
    }
    snapshots_.push_back(std::move(cells));
  }

  void RunLong(const std::string& what, const std::function<void(Progress&)>& work) override {
    longSteps_.push_back(what);
    CancellingProgress progress(cancelledStep == what);
    work(progress);
    if (cancelledAfterItsEnd == what) throw Cancelled();
  }

 private:
  std::optional<std::string> AskFileName(Kind kind, const FileDialogOptions& options) {
    events_.push_back({kind, options.title});
    fileDialogs_.push_back(options);
    if (fileNames.empty()) {
      ADD_FAILURE() << "unscripted file dialog: " << options.title;
      return std::nullopt;
    }
    std::optional<std::string> name = fileNames.front();
    fileNames.pop_front();
    return name;
  }

  // Asks the step it is given to stop at its first look, when told so.
  class CancellingProgress : public Progress {
   public:
    explicit CancellingProgress(bool cancel) : cancel_(cancel) {}
    bool CancelRequested() const override { return cancel_; }

   private:
    bool cancel_;
  };

  ResultsTable table_;
  std::vector<std::string> longSteps_;
  std::vector<Event> events_;
  std::vector<Snapshot> snapshots_;
  std::vector<FileDialogOptions> fileDialogs_;
};

// Lets failing assertions print events readably.
inline std::ostream& operator<<(std::ostream& out, const ScriptedDialogs::Event& event) {
  static const char* const kNames[] = {"Message",    "Error",      "Question",
                                       "SaveDialog", "OpenDialog", "Results"};
  return out << kNames[static_cast<int>(event.kind)] << "(\"" << event.text << "\")";
}
