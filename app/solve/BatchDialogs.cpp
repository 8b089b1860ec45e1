/*
 * Answers a command's dialog calls at once, without waiting for a user, and remembers what the
 * caller asks about afterwards.
 */
#include "app/solve/BatchDialogs.h"

#include <utility>

#include "app/solve/BatchOutput.h"

BatchDialogs::BatchDialogs(const ProblemState& problem, bool hex, StandardOutput& out,
                           std::FILE* err)
    : problem_(problem), hex_(hex), out_(out), err_(err) {}

void BatchDialogs::ShowMessage(const std::string& text) {
  WriteMessage(err_, text);
  showedMessage_ = true;
}

bool BatchDialogs::AskYesNo(const std::string&) { return false; }

std::optional<std::string> BatchDialogs::AskSaveFileName(const FileDialogOptions&) {
  return std::nullopt;
}

std::optional<std::string> BatchDialogs::AskOpenFileName(const FileDialogOptions&) {
  return std::nullopt;
}

void BatchDialogs::ShowResults(const std::string&) {
  // refine_ is emptied before the call, so a ShowResults made from inside it does not start the
  // refinement again.
  if (refine_ && !problem_.ShownResidual) std::exchange(refine_, nullptr)();
  if (keepResults_) {
    const Extended* shown = problem_.Shown.Data();
    // The product is taken in 64 bits: 50000 rows of 50000 values are 2500000000 elements.
    kept_.emplace_back(shown, shown + std::int64_t{problem_.Order} * problem_.RhsCount);
    return;
  }
  if (showedResults_) out_.Write("\n");
  WriteMatrix(out_, problem_.Shown, problem_.Order, problem_.RhsCount, hex_);
  showedResults_ = true;
}

// Leaves showedMessage_ as it is, so ShowedMessage() does not report an error box.
void BatchDialogs::ShowError(const std::string& text) { WriteMessage(err_, text); }
