#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "tests/commands/ScriptedDialogs.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

struct Ending {
  const char* name;
  std::function<void()> command;
  bool completed;
  std::vector<std::string> errors;
};

class RunCommandTest : public ::testing::TestWithParam<Ending> {};

TEST_P(RunCommandTest, ShowsAFaultWithItsFinalPeriodAndTellsHowTheCommandEnded) {
  ProblemState problem;
  ScriptedDialogs dialogs(problem);
  EXPECT_EQ(RunCommand(dialogs, GetParam().command), GetParam().completed);
  std::vector<std::string> errors;
  for (const ScriptedDialogs::Event& event : dialogs.Events()) {
    EXPECT_EQ(event.kind, ScriptedDialogs::Kind::Error);
    errors.push_back(event.text);
  }
  EXPECT_EQ(errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RunCommandTest,
    ::testing::Values(
        Ending{"Completed", [] {}, true, {}},
        Ending{
            "Fault", [] { RaiseFault(FaultText::kOverflow); }, false, {"Floating point overflow."}},
        Ending{"FaultEndingInAPeriod",
               [] { throw Fault("Cannot open file \"/a.\". Gone."); },
               false,
               {"Cannot open file \"/a.\". Gone."}},
        Ending{"OutOfMemory", [] { throw std::bad_alloc(); }, false, {"Out of memory."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunCommandTest, OtherExceptionsAreNotCaught) {
  ProblemState problem;
  ScriptedDialogs dialogs(problem);
  EXPECT_THROW(RunCommand(dialogs, [] { throw std::logic_error("bug"); }), std::logic_error);
  EXPECT_TRUE(dialogs.Events().empty());
}

}  // namespace
