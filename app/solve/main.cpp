// slau-solve: solves a saved data file without a screen, through the main
// window's own commands (read, then solve and check, or prepare the data
// text the write command saves).

#include <cstdio>
#include <functional>
#include <optional>
#include <span>

#include "app/InfoOption.h"
#include "app/solve/BatchDialogs.h"
#include "app/solve/BatchHelp.h"
#include "app/solve/BatchOptions.h"
#include "app/solve/BatchOutput.h"
#include "app/solve/SolveInfo.h"
#include "app/solve/StandardOutput.h"
#include "app/solve/VerifiedInfo.h"
#include "ui/commands/MainWindowCommands.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitMessage = 1;  // a message box ended the command
constexpr int kExitFault = 2;    // the top-level handler showed a fault
constexpr int kExitUsage = 64;   // sysexits' EX_USAGE

// Runs one command as the window's top-level handler would and tells how it ended.
int Run(BatchDialogs& dialogs, const std::function<void()>& command) {
  if (!RunCommand(dialogs, command)) return kExitFault;
  return dialogs.ShowedMessage() ? kExitMessage : kExitSuccess;
}

// Everything runs under the top-level handler, as in the window: start-up,
// the digits field, the read, then the solve (refined, and checked) or the
// data text, printed or saved as the write command saves it; what --info
// and then --verify append comes after all of it.
int RunBatch(const BatchOptions& options, StandardOutput& out) {
  ProblemState problem;
  BatchDialogs dialogs(problem, options.hex, out, stderr);
  MainWindowCommands commands(problem, dialogs);
  const int status = Run(dialogs, [&] {
    commands.FormCreate();
    if (options.digitsText) commands.Window().Edit3.SetText(*options.digitsText);
    commands.ReadDataFile(options.file);
  });
  if (status != kExitSuccess) return status;
  if (options.data) {
    return Run(dialogs, [&] {
      if (!commands.PrepareDataText()) return;
      if (options.output) {
        commands.SaveDataAs(*options.output);
      } else {
        WriteDataText(out, commands.Window().Memo1);
      }
    });
  }
  // Nobody asked how far X can be trusted: nothing is copied or estimated.
  commands.SetDiagnosis(options.info || options.refine || options.verify ? Diagnosis::kNow
                                                                         : Diagnosis::kNone);
  if (options.refine) dialogs.RefineBeforeShowing([&] { commands.RefineSolution(); });
  if (options.output) dialogs.KeepResults();
  const int solved = Run(dialogs, [&] {
    if (commands.Solve() && options.check) commands.CheckSolution();
    if (options.output && !dialogs.KeptResults().empty()) {
      SaveResultTables(*options.output, dialogs.KeptResults(), problem.Order, problem.RhsCount);
    }
  });
  if (!problem.Solved.Diagnostics()) return solved;
  if (options.info) {
    const int told = Run(dialogs, [&] { WriteSolveInfo(out, *problem.Solved.Diagnostics()); });
    if (told != kExitSuccess) return told;
  }
  if (options.verify) {
    const int told = Run(dialogs, [&] { WriteVerifiedInfo(out, problem); });
    if (told != kExitSuccess) return told;
  }
  return solved;
}

// The end of every run: what the buffer still holds goes out and the
// standard output is closed, under the top-level handler as well. A run
// whose output did not all go out is a fault, whatever it was before.
int CloseOutput(StandardOutput& out, int status) {
  const ProblemState none;
  BatchDialogs dialogs(none, false, out, stderr);
  if (!RunCommand(dialogs, [&] { out.Close(); }) || out.Failed()) return kExitFault;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  // Large results go out in big blocks, not a write per line.
  static char outputBuffer[1 << 20];
  std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  StandardOutput out(stdout);

  if (AnswerInfoOption(arguments, kBatchHelp)) return CloseOutput(out, kExitSuccess);
  const std::optional<BatchOptions> options = ParseBatchOptions(arguments);
  if (!options) {
    std::fputs(kBatchUsage, stderr);
    return kExitUsage;
  }
  return CloseOutput(out, RunBatch(*options, out));
}
