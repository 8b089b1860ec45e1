/*
 * Checks the explanation added below a fault's own text in an error box. Each parameterized case
 * raises one fault, catches it as the base Fault and compares the whole explanation, so the extra
 * data of cell and file faults must be found through a base reference. Running out of memory has a
 * test of its own, since part of its text depends on the machine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Fault.h"
#include "text/GridCellPlace.h"
#include "text/PosixFile.h"
#include "ui/commands/FaultExplanation.h"

namespace {

// The fault is raised by a callable, so each case can throw its own type. An explanation starts
// with a line break because it is appended to the fault's text; it is empty when there is nothing
// to add.
struct Explained {
  const char* name;
  std::function<void()> raise;
  std::string explanation;
};

class FaultExplanationTest : public ::testing::TestWithParam<Explained> {};

TEST_P(FaultExplanationTest, FollowsTheFaultsTextOnLinesOfItsOwn) {
  try {
    GetParam().raise();
    // Reached when the callable returns normally, which would otherwise let the case pass without
    // a check.
    FAIL() << "nothing raised";
  } catch (const Fault& fault) {
    EXPECT_EQ(FaultExplanation(fault), GetParam().explanation);
  }
}

// Shared by division by zero and invalid operation: both are explained to the user as a singular
// matrix.
const std::string kSingular =
    "\r\nМатрица системы вырождена (или вырождена в пределах точности вычислений): "
    "система не имеет единственного решения.";
// Has no leading line break, unlike its neighbours, so the cases add it where the sentence follows
// the fault's text or a note about a link.
const std::string kInPlace = "Файл записывался поверх прежнего и теперь может быть неполным.";
const char* const kNoSpace = "Cannot write file \"/a\". No space left on device";
const std::string kBeyondRange =
    "\r\nЧисла выходят за пределы диапазона расширенной точности (по модулю до 1,19E+4932).";

// The explanation is built in a fixed order: the reason for the kind first, then the cell; or the
// link first, then the warning about writing in place. The plain file faults expect an empty
// string, as their own text already gives the reason.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultExplanationTest,
    ::testing::Values(
        Explained{"DivisionByZero", [] { RaiseFault(FaultKind::kDivisionByZero); }, kSingular},
        Explained{"InvalidOperation", [] { RaiseFault(FaultKind::kInvalidOperation); }, kSingular},
        Explained{"Overflow", [] { RaiseFault(FaultKind::kOverflow); }, kBeyondRange},
        Explained{"RangeCheck", [] { RaiseFault(FaultKind::kRangeCheck); },
                  "\r\nПорядок системы или число столбцов правой части не годятся для "
                  "вычислений."},
        Explained{"OverflowInACoefficient",
                  [] {
                    // The place is given column first, so {2, 1000} reads as row 1000, column 2.
                    // The column of a right side is counted within its own grid.
                    throw CellFault(Fault(FaultKind::kOverflow),
                                    {GridCellPlace::Grid::kCoefficients, 2, 1000});
                  },
                  kBeyondRange + "\r\nстрока 1000, столбец 2 матрицы А"},
        Explained{"OverflowInARightSide",
                  [] {
                    throw CellFault(Fault(FaultKind::kOverflow),
                                    {GridCellPlace::Grid::kRightSides, 3, 1});
                  },
                  kBeyondRange + "\r\nстрока 1, столбец 3 правой части В"},
        Explained{"FileWrittenInPlace",
                  [] {
                    throw FileFault(kNoSpace, {FileNote::Link::kNone, "", true});
                  },
                  "\r\n" + kInPlace},
        Explained{"FileFaultWithoutANote", [] { throw FileFault(kNoSpace, {}); }, ""},
        Explained{"LinkToAFile",
                  [] {
                    // The target has quotation marks of its own, which are expected unchanged
                    // inside the outer pair.
                    throw FileFault(kNoSpace, {FileNote::Link::kTo, "/b/«c»", false});
                  },
                  "\r\nЭто символическая ссылка на «/b/«c»»."},
        Explained{"LinkToAMissingFileWrittenInPlace",
                  [] {
                    throw FileFault(kNoSpace, {FileNote::Link::kToMissing, "/b", true});
                  },
                  "\r\nЭто символическая ссылка на «/b», а такого файла нет.\r\n" + kInPlace},
        Explained{"LoopOfLinks",
                  [] {
                    throw FileFault(kNoSpace, {FileNote::Link::kLoop, "", false});
                  },
                  "\r\nЭто символическая ссылка, но цепочка ссылок замкнута в кольцо или "
                  "длиннее 40 ссылок."},
        // The kind decides, not the text.
        Explained{"OverflowUnderAnotherText",
                  [] { throw Fault(FaultKind::kOverflow, "Floating point division by zero"); },
                  kBeyondRange},
        Explained{"FileFaultWhoseTextNamesAnOverflow",
                  [] { throw Fault(FaultKind::kFile, "Floating point overflow"); }, ""},
        Explained{"FileErrorSpeaksForItself",
                  [] {
                    throw Fault(FaultKind::kFile,
                                "Cannot open file \"/a\". No such file or directory");
                  },
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the machine can give differs from run to run; the need does not.
TEST(FaultExplanationTest, OutOfMemoryTellsWhatWasNeededAndWhatTheMachineCanGive) {
  // The 64-bit type is needed, as 16 shifted by 30 does not fit a 32-bit int. The result is 16
  // times 2 to the 30th bytes, shown as 16,0 ГБ with a decimal comma.
  const std::string needed = FaultExplanation(OutOfMemory(std::uint64_t{16} << 30));
  EXPECT_TRUE(needed.starts_with("\r\nДля этого нужно 16,0 ГБ памяти, а машина может дать "))
      << needed;
  // Only the unit's last letter is checked, because the amount the machine can give is not known
  // beforehand.
  EXPECT_TRUE(needed.ends_with("Б.")) << needed;
  // A need of zero counts as unknown, so the sentence about the need is dropped.
  EXPECT_TRUE(FaultExplanation(OutOfMemory(0)).starts_with("\r\nМашина может дать ещё "));
  // A fault of the kind that is no OutOfMemory knows no need.
  EXPECT_TRUE(
      FaultExplanation(Fault(FaultKind::kOutOfMemory)).starts_with("\r\nМашина может дать ещё "));
  try {
    // Takes a count and an element size: 3,000,000 times 16 is 48,000,000 bytes, and divided by
    // 1,048,576 that is 45.78, shown as 45,8 МБ.
    RaiseOutOfMemory(3'000'000, 16);
  } catch (const OutOfMemory& fault) {
    EXPECT_EQ(fault.NeededBytes(), 48'000'000u);
    EXPECT_TRUE(FaultExplanation(fault).starts_with("\r\nДля этого нужно 45,8 МБ памяти"));
  }
}

}  // namespace
