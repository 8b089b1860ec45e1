/*
 * Runs commands that end in different ways through RunCommand and checks the value it returns
 * against the boxes it showed. The scripted dialogs record each box as an event, so a test runs
 * one command first and reads the recorded list afterwards. The table-driven test compares only
 * first lines; exhausted memory has a test of its own that looks further.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/Fault.h"
#include "core/Progress.h"
#include "tests/commands/ScriptedDialogs.h"
#include "tests/support/CaseName.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

// `completed` is what RunCommand must return and `errors` the first lines of the boxes in order.
// An empty list with `completed` false is a command that stops without a box, as Cancelled does.
struct Ending {
  const char* name;
  std::function<void()> command;
  bool completed;
  std::vector<std::string> errors;
};

class RunCommandTest : public ::testing::TestWithParam<Ending> {};

// The first line of each box: FaultExplanationTest covers what follows.
TEST_P(RunCommandTest, ShowsAFaultWithItsFinalPeriodAndTellsHowTheCommandEnded) {
  ProblemState problem;
  ScriptedDialogs dialogs(problem);
  EXPECT_EQ(RunCommand(dialogs, GetParam().command), GetParam().completed);
  std::vector<std::string> errors;
  for (const ScriptedDialogs::Event& event : dialogs.Events()) {
    EXPECT_EQ(event.kind, ScriptedDialogs::Kind::Error);
    // Without a line break find gives npos, and substr then keeps the whole text.
    errors.push_back(event.text.substr(0, event.text.find("\r\n")));
  }
  EXPECT_EQ(errors, GetParam().errors);
}

// Each expected line ends in one period: the system error's message gains one, while the text that
// already ends in "Gone." must not get a second.
INSTANTIATE_TEST_SUITE_P(
    Endings, RunCommandTest,
    ::testing::Values(
        Ending{"Completed", [] {}, true, {}},
        Ending{
            "Fault", [] { RaiseFault(FaultKind::kOverflow); }, false, {"Floating point overflow."}},
        Ending{"FaultEndingInAPeriod",
               [] { throw Fault(FaultKind::kFile, "Cannot open file \"/a.\". Gone."); },
               false,
               {"Cannot open file \"/a.\". Gone."}},
        Ending{"OutOfMemory", [] { throw std::bad_alloc(); }, false, {"Out of memory."}},
        Ending{"ContainerTooLong",
               [] { throw std::length_error("vector::reserve"); },
               false,
               {"Out of memory."}},
        Ending{"IndexOutOfRange",
               [] { throw std::out_of_range("vector::_M_range_check"); },
               false,
               {"Range check error."}},
        Ending{
            "OtherException",
            [] { throw std::system_error(std::make_error_code(std::errc::too_many_files_open)); },
            false,
            {"Too many open files."}},
        Ending{"Cancelled", [] { throw Cancelled(); }, false, {}}),
    CaseName());

// What a fault means follows its text; how much memory the machine has
// left differs from run to run.
TEST(RunCommandTest, ExhaustedMemoryIsOutOfMemoryWithWhatTheMachineCanGive) {
  ProblemState problem;
  ScriptedDialogs dialogs(problem);
  EXPECT_FALSE(RunCommand(dialogs, [] { throw std::bad_alloc(); }));
  // Must stop the test on failure, because front() on an empty list is undefined.
  ASSERT_EQ(dialogs.Events().size(), 1u);
  EXPECT_TRUE(dialogs.Events().front().text.starts_with("Out of memory.\r\nМашина может дать ещё "))
      << dialogs.Events().front().text;
}

}  // namespace
