// Runs the built slau-solve on small data files and checks what it prints
// and how it exits; also the command line of the built slau.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Unit2.h"
#include "tests/commands/ScriptedDialogs.h"
#include "tests/support/CaseName.h"
#include "ui/commands/MainWindowCommands.h"
#include "ui/commands/TopLevelHandler.h"

extern char** environ;

namespace {

// Runs a program as another user, for the cases that root would pass.
const std::string kSetpriv = "/usr/bin/setpriv";
// Runs a program under a limit of its address space.
const std::string kPrlimit = "/usr/bin/prlimit";
// AddressSanitizer reserves terabytes of address space at start, so a
// program built with it cannot run under an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
#define SLAU_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#define SLAU_TEST_ADDRESS_SANITIZER __has_feature(address_sanitizer)
#else
#define SLAU_TEST_ADDRESS_SANITIZER 0
#endif
constexpr bool kAddressSanitizer = SLAU_TEST_ADDRESS_SANITIZER;

// slau-solve with a gigabyte of memory: under an address-space limit, or,
// as AddressSanitizer cannot start under one, under its limit on one
// allocation (larger ones fail as they would under the address-space limit).
std::vector<std::string> UnderOneGigabyte() {
  if (!kAddressSanitizer) return {kPrlimit, "--as=1073741824", SLAU_SOLVE_PATH};
  const char* inherited = std::getenv("ASAN_OPTIONS");
  std::string options = inherited ? std::string(inherited) + ":" : std::string();
  options += "max_allocation_size_mb=1024:allocator_may_return_null=1";
  return {"/usr/bin/env", "ASAN_OPTIONS=" + options, SLAU_SOLVE_PATH};
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Numbers of an output's lines: one vector per line, split at single spaces.
std::vector<std::vector<long double>> NumberLines(const std::string& text) {
  std::vector<std::vector<long double>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<long double> numbers;
    std::size_t start = 0;
    while (start < line.size()) {
      const std::size_t space = std::min(line.find(' ', start), line.size());
      numbers.push_back(std::strtold(line.substr(start, space - start).c_str(), nullptr));
      start = space + 1;
    }
    lines.push_back(numbers);
  }
  return lines;
}

class SlauSolveTest : public ::testing::Test {
 protected:
  SlauSolveTest() {
    std::string pattern = ::testing::TempDir() + "slau-solve-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
    folder_ = pattern;
  }
  ~SlauSolveTest() override { std::filesystem::remove_all(folder_); }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    WriteBytes(path, bytes);
    return path.string();
  }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // Where the program's standard streams come from and go to: input from a
  // path, or from the test's own descriptor when there is one; output to
  // the test's file unless `output` names another or a descriptor is given.
  struct Streams {
    std::string input = "/dev/null";
    int inputDescriptor = -1;
    std::string output;
    int outputDescriptor = -1;
  };
  static Streams InputFrom(int descriptor) {
    Streams streams;
    streams.inputDescriptor = descriptor;
    return streams;
  }
  static Streams OutputInto(int descriptor) {
    Streams streams;
    streams.outputDescriptor = descriptor;
    return streams;
  }
  static Streams OutputTo(std::string path) {
    Streams streams;
    streams.output = std::move(path);
    return streams;
  }

  // The program's standard input is `input`.
  Outcome Run(const std::vector<std::string>& arguments, std::string program = SLAU_SOLVE_PATH,
              const std::string& input = "/dev/null") {
    Streams streams;
    streams.input = input;
    return RunWith(arguments, streams, std::move(program));
  }

  Outcome RunWith(const std::vector<std::string>& arguments, const Streams& streams,
                  std::string program = SLAU_SOLVE_PATH) {
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const std::string outPath = PathOf("stdout"), errPath = PathOf("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.inputDescriptor >= 0) {
      posix_spawn_file_actions_adddup2(&actions, streams.inputDescriptor, 0);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, streams.input.c_str(), O_RDONLY, 0);
    }
    const std::string& output = streams.output.empty() ? outPath : streams.output;
    if (streams.outputDescriptor >= 0) {
      posix_spawn_file_actions_adddup2(&actions, streams.outputDescriptor, 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    Outcome outcome;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
      int wait = 0;
      waitpid(child, &wait, 0);
      if (WIFEXITED(wait)) outcome.status = WEXITSTATUS(wait);
    } else {
      ADD_FAILURE() << "cannot run " << program;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (streams.output.empty() && streams.outputDescriptor < 0) outcome.out = ReadBytes(outPath);
    outcome.err = ReadBytes(errPath);
    return outcome;
  }

 private:
  std::filesystem::path folder_;
};

// The autofilled 3 x 2 system as the write command saves it with 8 digits.
const std::string kAutofilled =
    "3  2\r\n"
    " 2.00000000 1.00000000 1.00000000 4.00000000 8.00000000\r\n"
    " 1.00000000 2.00000000 1.00000000 4.00000000 8.00000000\r\n"
    " 1.00000000 1.00000000 2.00000000 4.00000000 8.00000000\r\n";

TEST_F(SlauSolveTest, PrintsTheSolutionOneRowPerLine) {
  const Outcome outcome = Run({File("a.txt", kAutofilled)});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  const auto lines = NumberLines(outcome.out);
  ASSERT_EQ(lines.size(), 3u) << outcome.out;
  for (const auto& line : lines) {
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[0], 1, 1e-17L);
    EXPECT_NEAR(line[1], 2, 1e-17L);
  }
}

TEST_F(SlauSolveTest, CheckPrintsAnEmptyLineThenTinyResiduals) {
  const Outcome outcome = Run({"--check", File("a.txt", "2 1\r\n 1 2 5\r\n 3 4 11\r\n")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const auto lines = NumberLines(outcome.out);
  ASSERT_EQ(lines.size(), 5u) << outcome.out;
  EXPECT_NEAR(lines[0].at(0), 1, 1e-17L);
  EXPECT_NEAR(lines[1].at(0), 2, 1e-17L);
  EXPECT_TRUE(lines[2].empty()) << outcome.out;
  EXPECT_NEAR(lines[3].at(0), 0, 1e-17L);
  EXPECT_NEAR(lines[4].at(0), 0, 1e-17L);
}

TEST_F(SlauSolveTest, HexPrintsTheExactLongDouble) {
  // x = 1 / 3 is not exact in any decimal form of 15 digits, but is in %La.
  const std::string file = File("a.txt", "1 1\r\n 3 1\r\n");
  const Outcome hex = Run({"--hex", file});
  EXPECT_EQ(hex.status, 0) << hex.err;
  ASSERT_TRUE(hex.out.starts_with("0x")) << hex.out;
  EXPECT_EQ(std::strtold(hex.out.c_str(), nullptr), 1.0L / 3.0L);
  const Outcome general = Run({file});
  EXPECT_NE(std::strtold(general.out.c_str(), nullptr), 1.0L / 3.0L);
  EXPECT_NEAR(std::strtold(general.out.c_str(), nullptr), 1.0L / 3.0L, 1e-15L);
}

TEST_F(SlauSolveTest, DataPrintsTheTextTheWriteCommandWouldSave) {
  const Outcome same = Run({"--data", File("a.txt", kAutofilled)});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, kAutofilled) << "a file written with 8 digits prints as it is";

  const Outcome twoDigits =
      Run({"--digits", "2", "--data", File("b.txt", "2 1\n1 2 3\n4.125 5 6")});
  EXPECT_EQ(twoDigits.status, 0) << twoDigits.err;
  EXPECT_EQ(twoDigits.out, "2  1\r\n 1.00 2.00 3.00\r\n 4.13 5.00 6.00\r\n");
}

TEST_F(SlauSolveTest, NoRightSideColumnsPrintsEmptyLines) {
  const Outcome outcome = Run({File("a.txt", "2 0\r\n 1 0\r\n 0 1\r\n")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "\n\n");
}

struct Refusal {
  const char* name;
  std::vector<std::string> options;
  std::string file;
  int status;
  std::string err;  // exactly, with the file's path for "%s"
};

class SlauSolveRefusalTest : public SlauSolveTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SlauSolveRefusalTest, WritesTheMessageOnStandardErrorAndPrintsNothing) {
  const Refusal& c = GetParam();
  std::vector<std::string> arguments = c.options;
  const std::string path = File("case.txt", c.file);
  arguments.push_back(path);
  const Outcome outcome = Run(arguments);
  std::string err = c.err;
  if (const std::size_t at = err.find("%s"); at != std::string::npos) err.replace(at, 2, path);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.err, err);
  EXPECT_EQ(outcome.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlauSolveRefusalTest,
    ::testing::Values(
        Refusal{"BadOrder",
                {},
                "3,1\r\n",
                1,
                "В файле неверно записан порядок системы. Проверьте...\n"},
        Refusal{"BadColumnCount",
                {},
                "3 1 x\r\n",
                1,
                "В файле неверно записано число столбцов  правой части. Проверьте ...\n"},
        Refusal{"OrderZero", {}, "0 1\r\n", 1, " Данные не подготовлены. Не могу работать...\n"},
        Refusal{"BadDigits",
                {"--digits", "x"},
                "1 1\r\n 1 1\r\n",
                1,
                "Число цифр после запятой записано неверно ... \n"},
        Refusal{"BadDigitsWithData",
                {"--data", "--digits", ""},
                "1 1\r\n 1 1\r\n",
                1,
                "Число цифр после запятой записано неверно ... \n"},
        Refusal{"BadCell",
                {},
                "2 1\r\n 1 0 1\r\n 0 1,5 1\r\n",
                1,
                "неверное число: 1,5\nстрока 2, столбец 2 матрицы А\n"},
        Refusal{"ShortRowLeavesAnEmptyCell",
                {},
                "2 1\r\n 1 0 1\r\n 1\r\n",
                1,
                "неверное число: \nстрока 2, столбец 1 матрицы А\n"},
        Refusal{"EscapeSequenceInACellDoesNotReachTheTerminal",
                {},
                "1 1\r\n x\x1b]0;owned\x07 1\r\n",
                1,
                "неверное число: x\\x1B]0;owned\\x07\nстрока 1, столбец 1 матрицы А\n"},
        Refusal{"ZeroMatrix",
                {},
                "2 1\r\n 0 0 1\r\n 0 0 1\r\n",
                1,
                "Кажется, матрица Нулевая. Система не решается.\n"
                " если Вам действительно нужны очень малые числа, свяжитесь с нами \n"
                " или вынесите малый множитель за знак матрицы\n"},
        Refusal{"SingularMatrix",
                {},
                "2 1\r\n 1 2 1\r\n 2 4 2\r\n",
                2,
                "Invalid floating point operation.\nМатрица системы вырождена (или вырождена в "
                "пределах точности вычислений): система не имеет единственного решения.\n"},
        Refusal{"Overflow",
                {},
                "1 1\r\n 1 1e5000\r\n",
                2,
                "Floating point overflow.\nЧисла выходят за пределы диапазона расширенной точности "
                "(по модулю до 1,19E+4932).\nстрока 1, столбец 1 правой части В\n"}),
    CaseName());

struct SmallFileCase {
  const char* name;
  std::vector<std::string> options;
  std::string file;
  std::string err;
};

class SlauSolveUnderAMemoryLimitTest : public SlauSolveTest,
                                       public ::testing::WithParamInterface<SmallFileCase> {};

// A few bytes under a huge header used to allocate 6 GB of arrays before
// the message, and to end in "Out of memory" under a 1 GB address space.
TEST_P(SlauSolveUnderAMemoryLimitTest, ARefusedSmallFileCostsWhatItHoldsNotTheOrderSquared) {
  const SmallFileCase& c = GetParam();
  std::vector<std::string> command = UnderOneGigabyte();
  command.insert(command.end(), c.options.begin(), c.options.end());
  command.push_back(File("case.txt", c.file));
  const std::string program = command.front();
  const Outcome outcome = Run({command.begin() + 1, command.end()}, program);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, c.err);
  EXPECT_EQ(outcome.out, "");
}

const std::string kEmptySecondCell = "неверное число: \nстрока 1, столбец 2 матрицы А\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SlauSolveUnderAMemoryLimitTest,
    ::testing::Values(
        SmallFileCase{"OrderOfTwentyThousand", {}, "20000 1\r\n 1 2\r\n", kEmptySecondCell},
        SmallFileCase{
            "OrderOfTwentyThousandWritten", {"--data"}, "20000 1\r\n 1 2\r\n", kEmptySecondCell},
        SmallFileCase{"AWordBeforeTheEmptyCells",
                      {},
                      "20000 1\r\n 1 x 2\r\n",
                      "неверное число: x\nстрока 1, столбец 2 матрицы А\n"},
        // The lengths come out positive, 6 GB in all, but no element is read.
        SmallFileCase{"NegativeOrderAndColumnCount",
                      {},
                      "-10000 -10000\r\n 1\r\n",
                      "Кажется, матрица Нулевая. Система не решается.\n"
                      " если Вам действительно нужны очень малые числа, свяжитесь с нами \n"
                      " или вынесите малый множитель за знак матрицы\n"}),
    CaseName());

// It said the machine could give its free memory, gigabytes more than the
// address-space limit let the process take.
// AddressSanitizer cannot start under an address-space limit: that build
// leaves this test out.
#if !SLAU_TEST_ADDRESS_SANITIZER
TEST_F(SlauSolveTest, TheOutOfMemoryMessageCountsTheAddressSpaceLimit) {
  const std::string path = File("sparse.txt", "");
  std::filesystem::resize_file(path, std::uintmax_t{2} << 30);  // holes: no disk
  const Outcome outcome = Run({"--as=300000000", SLAU_SOLVE_PATH, path}, kPrlimit);
  EXPECT_EQ(outcome.status, 2);
  const std::string need = "Out of memory.\nДля этого нужно 6,0 ГБ памяти, а машина может дать ";
  ASSERT_TRUE(outcome.err.starts_with(need)) << outcome.err;
  const std::string given = outcome.err.substr(need.size());
  ASSERT_TRUE(given.ends_with(" МБ.\n")) << given;
  EXPECT_LT(std::stod(given), 300000000.0 / (1 << 20)) << given;
}
#endif

// A pipe, as in `make-system | slau-solve -`, is a FIFO to the program.
TEST_F(SlauSolveTest, DashReadsTheStandardInputFromAFileOrAPipe) {
  const std::string system = "2 1\r\n 1 2 5\r\n 3 4 11\r\n";
  EXPECT_EQ(Run({"-"}, SLAU_SOLVE_PATH, File("a.txt", system)).out, "1\n2\n");

  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);  // waits for the program to open it
    out << system.substr(0, 7) << std::flush;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // longer than a wait for data
    out << system.substr(7);
  });
  const Outcome outcome = Run({"-"}, SLAU_SOLVE_PATH, fifo);
  writer.join();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "1\n2\n");
}

// Before, the shell's `read` had taken the first line, and reopening
// /dev/stdin started the file again at its first byte.
TEST_F(SlauSolveTest, DashReadsAFileFromWhereTheStandardInputStands) {
  const std::string path = File("a.txt", "not a header\n2 1\r\n 1 2 5\r\n 3 4 11\r\n");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 13, SEEK_SET), 13);
  const Outcome outcome = RunWith({"-"}, InputFrom(fd));
  ::close(fd);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "1\n2\n");
}

// Before, opening /dev/stdin anew failed for a socket ("No such device or
// address").
TEST_F(SlauSolveTest, DashReadsASocketAsTheStandardInput) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  std::thread writer([&] {
    const std::string system = "2 1\r\n 1 2 5\r\n 3 4 11\r\n";
    EXPECT_EQ(::write(ends[0], system.data(), 7), 7);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // longer than a wait for data
    EXPECT_EQ(::write(ends[0], system.data() + 7, system.size() - 7),
              static_cast<ssize_t>(system.size() - 7));
    ::close(ends[0]);
  });
  const Outcome outcome = RunWith({"-"}, InputFrom(ends[1]));
  writer.join();
  ::close(ends[1]);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "1\n2\n");
}

// A system of order n with A = I whose solution prints as long numbers:
// m columns of 1/3.
std::string IdentityWithThirds(int n, int m) {
  std::string text = std::to_string(n) + " " + std::to_string(m) + "\r\n";
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) text += i == j ? " 1" : " 0";
    for (int j = 0; j < m; ++j) text += " 0.333333333333333333";
    text += "\r\n";
  }
  return text;
}

struct FullOutputCase {
  const char* name;
  std::vector<std::string> options;
  int n, m;  // of IdentityWithThirds
};

class FullOutputTest : public SlauSolveTest,
                       public ::testing::WithParamInterface<FullOutputCase> {};

// Before, a write that failed inside the 1 MB buffer's own flush left only
// the stream's error flag: the run ended with 0 and said nothing.
TEST_P(FullOutputTest, WriteErrorIsToldOnceAndEndsAsAFault) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  const FullOutputCase& c = GetParam();
  std::vector<std::string> arguments = c.options;
  arguments.push_back(File("a.txt", IdentityWithThirds(c.n, c.m)));
  const Outcome outcome = RunWith(arguments, OutputTo("/dev/full"));
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "Cannot write the standard output. No space left on device.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullOutputTest,
    ::testing::Values(
        // Everything waits in the buffer until the final flush.
        FullOutputCase{"SolutionAtTheFinalFlush", {"--check", "--info"}, 2, 1},
        // The data text (1.8 MB) overflows the buffer while it is written and
        // leaves it empty at the end: before, the run ended with 0.
        FullOutputCase{"DataTextBeyondTheBuffer", {"--data"}, 400, 1},
        // The solution (about 1.3 MB) fails while it is shown; the residual and
        // the diagnostics after it are not written, nor told again.
        FullOutputCase{"SolutionBeyondTheBufferThenInfo", {"--check", "--info"}, 60, 1000},
        FullOutputCase{"Help", {"--help"}, 1, 1}),
    CaseName());

TEST_F(SlauSolveTest, FileThatCannotBeOpenedIsAFaultNamingItsPath) {
  const std::string path = PathOf("missing.txt");
  const Outcome outcome = Run({path});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_TRUE(outcome.err.starts_with("Cannot open file \"" + path + "\". ")) << outcome.err;
  EXPECT_TRUE(outcome.err.ends_with(".\n")) << outcome.err;
  EXPECT_EQ(outcome.out, "");
}

TEST_F(SlauSolveTest, APathInAFaultReachesStandardErrorWithItsControlsEscaped) {
  const Outcome outcome = Run({PathOf("\x1b]0;owned\x07\u2067.txt")});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_TRUE(outcome.err.starts_with("Cannot open file \"" +
                                      PathOf("\\x1B]0;owned\\x07\\u2067.txt") +
                                      "\". No such file or directory.\n"))
      << outcome.err;
}

TEST_F(SlauSolveTest, WrongUsageShowsTheUsageLine) {
  const std::string file = File("a.txt", kAutofilled);
  const std::vector<std::vector<std::string>> wrong = {{},
                                                       {file, file},
                                                       {"--digits"},
                                                       {file, "--digits"},
                                                       {"--verbose", file},
                                                       {"--check"},
                                                       {"--data", file, "--output"}};
  for (const auto& arguments : wrong) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 64) << ::testing::PrintToString(arguments);
    EXPECT_TRUE(outcome.err.starts_with("usage: slau-solve ")) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
}

// A system whose solution needs every digit: x(i, 1) = 1/3, 1/7, 1/9.
const std::string kThirds = "3  1\r\n 3 0 0 1\r\n 0 7 0 1\r\n 0 0 9 1\r\n";

struct SolutionOutputCase {
  const char* name;
  std::vector<std::string> options;
  std::string file;
  std::string bytes;
};

class SolutionOutputTest : public SlauSolveTest,
                           public ::testing::WithParamInterface<SolutionOutputCase> {};

INSTANTIATE_TEST_SUITE_P(
    Formats, SolutionOutputTest,
    ::testing::Values(SolutionOutputCase{"CsvByItsExtension",
                                         {},
                                         "x.csv",
                                         "0.33333333333333333334\r\n0.14285714285714285714\r\n"
                                         "0.11111111111111111111\r\n"},
                      SolutionOutputCase{"TextMatrixForOtherNames",
                                         {},
                                         "x.dat",
                                         "0.33333333333333333334\n0.14285714285714285714\n"
                                         "0.11111111111111111111\n"},
                      SolutionOutputCase{"MatrixMarketThenTheResidualAfterAnEmptyLine",
                                         {"--check"},
                                         "x.MTX",
                                         "%%MatrixMarket matrix array real general\n3 1\n"
                                         "0.33333333333333333334\n0.14285714285714285714\n"
                                         "0.11111111111111111111\n"
                                         "\n"
                                         "%%MatrixMarket matrix array real general\n3 1\n"
                                         "0\n0\n0\n"}),
    CaseName());

TEST_P(SolutionOutputTest, OutputWithoutDataSavesTheSolutionInTheFormatOfItsName) {
  const SolutionOutputCase& c = GetParam();
  std::vector<std::string> arguments = c.options;
  const std::string saved = PathOf(c.file);
  arguments.insert(arguments.end(), {"--output", saved, File("a.txt", kThirds)});
  const Outcome outcome = Run(arguments);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(ReadBytes(saved), c.bytes);
}

// A file by name and its bytes: one written, or one read.
struct FileCase {
  const char* name;
  std::string file;
  std::string bytes;
};

class DataOutputTest : public SlauSolveTest, public ::testing::WithParamInterface<FileCase> {};

INSTANTIATE_TEST_SUITE_P(
    Formats, DataOutputTest,
    ::testing::Values(FileCase{"CsvWithTheDigitsField", "sys.csv",
                               "2.00;1.00;1.00;4.00;8.00\r\n1.00;2.00;1.00;4.00;8.00\r\n"
                               "1.00;1.00;2.00;4.00;8.00\r\n"},
                      FileCase{
                          "MatrixMarketWithEveryDigit", "sys.mtx",
                          "%%MatrixMarket matrix array real general\n3 5\n2\n1\n1\n1\n2\n1\n1\n"
                          "1\n2\n4\n4\n4\n8\n8\n8\n"}),
    CaseName());

TEST_P(DataOutputTest, DataOutputWritesTheTableItsExtensionNames) {
  const std::string saved = PathOf(GetParam().file);
  const Outcome outcome =
      Run({"--data", "--digits", "2", "--output", saved, File("a.txt", kAutofilled)});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(ReadBytes(saved), GetParam().bytes);
}

class SystemInputTest : public SlauSolveTest, public ::testing::WithParamInterface<FileCase> {};

INSTANTIATE_TEST_SUITE_P(
    Formats, SystemInputTest,
    ::testing::Values(FileCase{"SpreadsheetCsv", "a.csv",
                               "a1;a2;a3;b1;b2\r\n2;1;1;4;8\r\n1;2;1;4;8\r\n1;1;2;4;8\r\n"},
                      FileCase{"NumpyText", "a.txt",
                               "# A | B\n2.0e+00 1.0e+00 1.0e+00 4.0e+00 8.0e+00\n"
                               "1.0e+00 2.0e+00 1.0e+00 4.0e+00 8.0e+00\n"
                               "1.0e+00 1.0e+00 2.0e+00 4.0e+00 8.0e+00\n"},
                      FileCase{"MatrixMarketCoordinate", "a.mtx",
                               "%%MatrixMarket matrix coordinate integer general\n3 5 15\n"
                               "1 1 2\n2 2 2\n3 3 2\n1 2 1\n1 3 1\n2 1 1\n2 3 1\n3 1 1\n3 2 1\n"
                               "1 4 4\n2 4 4\n3 4 4\n1 5 8\n2 5 8\n3 5 8\n"}),
    CaseName());

TEST_P(SystemInputTest, ReadsEveryFormatByContentAndSolvesAsFromOurFile) {
  const Outcome ours = Run({File("ours.txt", kAutofilled)});
  const Outcome outcome = Run({File(GetParam().file, GetParam().bytes)});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, ours.out);
  EXPECT_EQ(outcome.out, "1 2\n1 2\n1 2\n");
}

// What the window's write command does after reading `file` with `digits` in
// the digits field and being given `path` in its save dialog: the error box's
// text as slau-solve prints it, "" when none was shown.
std::string SaveAsTheWindowDoes(const std::string& file, const std::string& digits,
                                const std::string& path) {
  ProblemState problem;
  ScriptedDialogs dialogs(problem);
  MainWindowCommands commands(problem, dialogs);
  commands.FormCreate();
  commands.Window().Edit3.SetText(digits);
  commands.ReadDataFile(file);
  dialogs.fileNames = {path};
  RunCommand(dialogs, [&] { commands.Button2Click(); });
  std::string errors;
  for (const ScriptedDialogs::Event& event : dialogs.Events()) {
    if (event.kind == ScriptedDialogs::Kind::Error) errors += event.text + "\n";
  }
  return errors;
}

TEST_F(SlauSolveTest, OutputSavesTheBytesThatDataPrintsAndTheWindowSaves) {
  const std::string file = File("a.txt", "2 1\n1 2 3\n4.125 5 6");
  const Outcome printed = Run({"--digits", "2", "--data", file});
  ASSERT_EQ(printed.status, 0) << printed.err;

  // An existing file is replaced whole, keeping its mode, and nothing else
  // is left in the folder.
  const std::string saved = File("saved.txt", std::string(5000, 'z'));
  std::filesystem::permissions(saved, std::filesystem::perms(0640));
  const Outcome outcome = Run({"--digits", "2", "--data", "--output", saved, file});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(ReadBytes(saved), printed.out);
  EXPECT_EQ(std::filesystem::status(saved).permissions(), std::filesystem::perms(0640));

  const std::string byWindow = PathOf("window.txt");
  EXPECT_EQ(SaveAsTheWindowDoes(file, "2", byWindow), "");
  EXPECT_EQ(ReadBytes(byWindow), ReadBytes(saved));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PathOf("")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"a.txt", "saved.txt", "stderr", "stdout", "window.txt"}));
}

TEST_F(SlauSolveTest, OutputIntoAMissingFolderGivesTheWindowsSaveMessage) {
  const std::string file = File("a.txt", kAutofilled);
  const std::string saved = PathOf("no-such-folder/out.txt");
  const Outcome outcome = Run({"--data", "--output", saved, file});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Cannot create file \"" + saved + "\". No such file or directory.\n");
  EXPECT_EQ(outcome.err, SaveAsTheWindowDoes(file, "8", saved));
}

// The link stays a link and the file it leads to gets the text; a file with
// a second name is written in place, so that both names show it.
TEST_F(SlauSolveTest, OutputThroughALinkOrOntoAFileWithTwoNamesReachesTheFileItself) {
  const std::string file = File("a.txt", kAutofilled);
  const Outcome printed = Run({"--data", file});
  const std::string real = File("real.txt", "old");
  std::filesystem::create_symlink("real.txt", PathOf("link.txt"));
  const Outcome linked = Run({"--data", "--output", PathOf("link.txt"), file});
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_EQ(ReadBytes(real), printed.out);
  EXPECT_EQ(std::filesystem::read_symlink(PathOf("link.txt")), "real.txt");

  const std::string named = File("named.txt", "old");
  std::filesystem::create_hard_link(named, PathOf("second-name.txt"));
  const Outcome inPlace = Run({"--data", "--output", named, file});
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
  EXPECT_EQ(ReadBytes(PathOf("second-name.txt")), printed.out);
}

// What is left to read at `fd` once every writer has closed it.
std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  return bytes;
}

struct ChannelCase {
  const char* name;
  int (*open)(int ends[2]);  // ends[0] is read, ends[1] written
  bool asStandardOutput;     // else named by its link in the test's /proc folder
};

class ChannelOutputTest : public SlauSolveTest,
                          public ::testing::WithParamInterface<ChannelCase> {};

// Before, /dev/stdout on a pipe led to /proc/self/fd/1, whose link reads
// "pipe:[…]", no path: the save refused it as a dangling link.
TEST_P(ChannelOutputTest, OutputOntoAPipeOrASocketWritesIntoIt) {
  const ChannelCase& c = GetParam();
  const std::string file = File("a.txt", kAutofilled);
  const Outcome printed = Run({"--data", file});
  int ends[2];
  ASSERT_EQ(c.open(ends), 0);
  const Outcome outcome =
      c.asStandardOutput
          ? RunWith({"--data", "--output", "/dev/stdout", file}, OutputInto(ends[1]))
          : Run({"--data", "--output",
                 "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(ends[1]), file});
  ::close(ends[1]);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(ReadToEnd(ends[0]), printed.out);
  ::close(ends[0]);
}

int OpenPipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC); }
int OpenSocket(int ends[2]) { return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends); }

INSTANTIATE_TEST_SUITE_P(Channels, ChannelOutputTest,
                         ::testing::Values(ChannelCase{"APipe", OpenPipe, true},
                                           ChannelCase{"ASocket", OpenSocket, true},
                                           ChannelCase{"AnotherProgramsPipe", OpenPipe, false}),
                         CaseName());

struct RedirectionCase {
  const char* name;
  std::string output;
  int mode;  // O_APPEND for `>> file`, O_TRUNC for `> file`
};

class RedirectedOutputTest : public SlauSolveTest,
                             public ::testing::WithParamInterface<RedirectionCase> {};

// The file the shell opened for the standard output is written through that
// descriptor, where it stands: before, it was replaced, so that `>> file`
// lost what the file held and the shell's descriptor was left on the old
// file, which took what was written after.
TEST_P(RedirectedOutputTest, OutputOntoTheStandardOutputWritesTheFileTheShellOpened) {
  const RedirectionCase& c = GetParam();
  const std::string file = File("a.txt", kAutofilled);
  const Outcome printed = Run({"--data", file});
  const std::string redirected = File("out.txt", "header\n");
  const int fd = ::open(redirected.c_str(), O_WRONLY | O_CLOEXEC | c.mode);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ASSERT_EQ(::fstat(fd, &before), 0);
  const Outcome outcome = RunWith({"--data", "--output", c.output, file}, OutputInto(fd));
  ASSERT_EQ(::write(fd, "after\n", 6), 6);
  ::close(fd);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(ReadBytes(redirected),
            (c.mode == O_APPEND ? "header\n" : "") + printed.out + "after\n");
  struct stat after {};
  ASSERT_EQ(::stat(redirected.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, RedirectedOutputTest,
    ::testing::Values(RedirectionCase{"DevStdoutAppended", "/dev/stdout", O_APPEND},
                      RedirectionCase{"DevStdoutTruncated", "/dev/stdout", O_TRUNC},
                      RedirectionCase{"DevFdAppended", "/dev/fd/1", O_APPEND},
                      RedirectionCase{"ProcSelfFdAppended", "/proc/self/fd/1", O_APPEND}),
    CaseName());

// Root may write any folder: the program then runs as nobody, when that user
// can run it from where it was built.
TEST_F(SlauSolveTest, OutputIntoAFolderThatCannotBeWrittenGivesTheSavesMessage) {
  const std::string file = File("a.txt", kAutofilled);
  const std::string locked = PathOf("locked");
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms(0555));
  std::filesystem::permissions(PathOf(""), std::filesystem::perms(0755));
  std::filesystem::permissions(file, std::filesystem::perms(0644));
  const std::string saved = locked + "/out.txt";
  std::vector<std::string> arguments = {"--data", "--output", saved, file};
  std::string program = SLAU_SOLVE_PATH;
  if (::geteuid() == 0) {
    const std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                               SLAU_SOLVE_PATH};
    std::vector<std::string> probe = asNobody;
    probe.push_back("--version");
    if (!std::filesystem::exists(kSetpriv) || Run(probe, kSetpriv).status != 0)
      GTEST_SKIP() << "running as root, and nobody cannot run " << SLAU_SOLVE_PATH << " through "
                   << kSetpriv;
    arguments.insert(arguments.begin(), asNobody.begin(), asNobody.end());
    program = kSetpriv;
  }
  const Outcome outcome = Run(arguments, program);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Cannot create file \"" + saved + "\". Permission denied.\n");
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

struct InfoCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  std::string outStart;
};

class InfoOptionTest : public SlauSolveTest, public ::testing::WithParamInterface<InfoCase> {};

// Either program answers --help and --version at once, whatever else the
// line holds, and slau needs no display for them.
TEST_P(InfoOptionTest, PrintsTheTextAndExitsWithZero) {
  const InfoCase& info = GetParam();
  std::vector<std::string> arguments;
  for (const std::string& argument : info.arguments)
    arguments.push_back(argument == "FILE" ? File("a.txt", kAutofilled) : argument);
  ASSERT_EQ(unsetenv("DISPLAY"), 0);
  const Outcome outcome = Run(arguments, info.program);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with(info.outStart)) << outcome.out;
  EXPECT_EQ(outcome.err, "");
}

const std::string kVersionLine = "slau " SLAU_VERSION "\n";

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, InfoOptionTest,
    ::testing::Values(
        InfoCase{"SolveHelp", SLAU_SOLVE_PATH, {"--help"}, "Использование: slau-solve [--digits"},
        InfoCase{"SolveHelpWithAWrongLine",
                 SLAU_SOLVE_PATH,
                 {"--bogus", "--help"},
                 "Использование: slau-solve "},
        InfoCase{"SolveVersion", SLAU_SOLVE_PATH, {"FILE", "--version"}, kVersionLine},
        InfoCase{"SlauHelp", SLAU_PATH, {"--help"}, "Использование: slau [ФАЙЛ]\n"},
        InfoCase{"SlauVersion", SLAU_PATH, {"--version", "--help"}, kVersionLine}),
    CaseName());

// Before, a wrong line was judged only once the application had connected
// to a display, so that without one slau aborted instead of answering it.
TEST_F(SlauSolveTest, SlauRefusesAnOptionOrASecondFileWithTheUsageLineWithoutADisplay) {
  const std::string file = File("a.txt", kAutofilled);
  // The X11 platform, which aborts the program when it finds no display.
  ASSERT_EQ(setenv("QT_QPA_PLATFORM", "xcb", 1), 0);
  ASSERT_EQ(unsetenv("DISPLAY"), 0);
  const std::vector<std::vector<std::string>> wrong = {
      {"--bogus"}, {file, file}, {file, "--"}, {"-platform", "offscreen", file, "--bogus"}};
  for (const auto& arguments : wrong) {
    const Outcome outcome = Run(arguments, SLAU_PATH);
    EXPECT_EQ(outcome.status, 64) << ::testing::PrintToString(arguments);
    EXPECT_TRUE(outcome.err.ends_with("Использование: slau [ФАЙЛ]\nПодробнее: slau --help\n"))
        << outcome.err;
  }
}

TEST_F(SlauSolveTest, OptionsMayFollowTheFile) {
  const Outcome outcome = Run({File("a.txt", "1 1\r\n 4 2\r\n"), "--hex"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(std::strtold(outcome.out.c_str(), nullptr), 0.5L);
}

}  // namespace

namespace {

// Hilbert's matrix of order n scaled to integers, with right sides that make
// x(i, j) = j.
std::string HilbertFile(std::int64_t n, std::int64_t m) {
  std::int64_t scale = 1;
  for (std::int64_t d = 2; d < 2 * n; ++d) scale = std::lcm(scale, d);
  std::ostringstream text;
  text << n << ' ' << m << "\r\n";
  for (std::int64_t i = 0; i < n; ++i) {
    std::int64_t sum = 0;
    for (std::int64_t j = 0; j < n; ++j) {
      text << ' ' << scale / (i + j + 1);
      sum += scale / (i + j + 1);
    }
    for (std::int64_t j = 1; j <= m; ++j) text << ' ' << sum * j;
    text << "\r\n";
  }
  return text.str();
}

// The lines of the output after the last empty line before `start`, by the
// key before their ": ".
std::map<std::string, std::string> KeyedLinesFrom(const std::string& out, const char* start) {
  std::map<std::string, std::string> lines;
  std::istringstream in(out.substr(out.rfind(std::string("\n\n") + start) + 2));
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(": ");
    lines[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return lines;
}

// The lines --info appends, by key, after the empty line that starts them.
std::map<std::string, std::string> InfoLines(const std::string& out) {
  return KeyedLinesFrom(out, "condition: ");
}

TEST_F(SlauSolveTest, InfoAppendsTheDiagnosticsAfterEverythingElse) {
  const std::string file = File("a.txt", "2 1\r\n 1 2 5\r\n 3 4 11\r\n");
  const Outcome plain = Run({"--check", file});
  const Outcome info = Run({"--check", "--info", file});
  EXPECT_EQ(info.status, 0) << info.err;
  ASSERT_TRUE(info.out.starts_with(plain.out + "\ncondition: ")) << info.out;
  const auto lines = InfoLines(info.out);
  EXPECT_EQ(lines.size(), 10u) << info.out;
  // Equilibrated, A is [[1, 1], [1.5, 1]]: ||R A C|| = 2.5, ||(R A C)^-1|| = 5.
  EXPECT_EQ(lines.at("condition"), "1.25e+01");
  // |A^-1| |A| |x| = (21, 13) for x = (1, 2).
  EXPECT_EQ(lines.at("componentwise condition"), "2.1e+01");
  EXPECT_EQ(lines.at("determinant"), "-2.00000000000000000e+00");
  EXPECT_EQ(lines.at("backward error"), "0.0e+00");
  EXPECT_EQ(lines.at("componentwise backward error"), "0.0e+00");
  EXPECT_LE(std::strtold(lines.at("error bound").c_str(), nullptr), 1e-19L);
  EXPECT_LE(std::strtold(lines.at("componentwise error bound").c_str(), nullptr), 1e-19L);
  EXPECT_EQ(lines.at("correct digits"), "19");
  EXPECT_EQ(lines.at("componentwise correct digits"), "19");
  EXPECT_EQ(lines.at("refinement"), "not run");
}

// Each componentwise line right after its normwise twin, nothing else
// between or after.
TEST_F(SlauSolveTest, InfoGivesEachComponentwiseLineAfterItsNormwiseTwin) {
  const Outcome info = Run({"--info", File("a.txt", HilbertFile(6, 2))});
  EXPECT_EQ(info.status, 0) << info.err;
  std::vector<std::string> keys;
  std::istringstream in(info.out.substr(info.out.rfind("\n\ncondition: ") + 2));
  for (std::string line; std::getline(in, line);) keys.push_back(line.substr(0, line.find(": ")));
  const std::vector<std::string> expected{"condition",
                                          "componentwise condition",
                                          "determinant",
                                          "backward error",
                                          "componentwise backward error",
                                          "error bound",
                                          "componentwise error bound",
                                          "correct digits",
                                          "componentwise correct digits",
                                          "refinement"};
  EXPECT_EQ(keys, expected);
  const auto lines = InfoLines(info.out);
  for (const char* key : {"componentwise condition", "componentwise backward error",
                          "componentwise error bound", "componentwise correct digits"})
    EXPECT_EQ(NumberLines(lines.at(key)).at(0).size(), 2u) << key;
}

TEST_F(SlauSolveTest, InfoGivesOneValuePerColumnAndInfinityWhenSingular) {
  const Outcome twoColumns = Run({"--info", File("a.txt", HilbertFile(10, 2))});
  EXPECT_EQ(twoColumns.status, 0) << twoColumns.err;
  const auto lines = InfoLines(twoColumns.out);
  EXPECT_EQ(NumberLines(lines.at("backward error")).at(0).size(), 2u);
  EXPECT_EQ(NumberLines(lines.at("correct digits")).at(0).size(), 2u);
  EXPECT_EQ(lines.at("condition").substr(4), "e+13") << "kappa(H10) = 3.5e13";

  const auto singular = InfoLines(Run({"--info", File("b.txt", HilbertFile(16, 1))}).out);
  EXPECT_EQ(singular.at("condition"), "inf");
  EXPECT_EQ(singular.at("error bound"), "inf");
  EXPECT_EQ(singular.at("correct digits"), "0");
}

TEST_F(SlauSolveTest, RefinePrintsTheRefinedSolution) {
  const std::string file = File("a.txt", HilbertFile(12, 2));
  const Outcome unrefined = Run({file});
  std::string exact;
  for (int i = 0; i < 12; ++i) exact += "1 2\n";
  EXPECT_NE(unrefined.out, exact);
  const Outcome refined = Run({"--refine", "--info", file});
  EXPECT_EQ(refined.status, 0) << refined.err;
  EXPECT_TRUE(refined.out.starts_with(exact + "\ncondition: ")) << refined.out;
  const std::string outcome = InfoLines(refined.out).at("refinement");
  ASSERT_TRUE(outcome.starts_with("converged ")) << outcome;
  const int steps = std::stoi(outcome.substr(10));
  EXPECT_GE(steps, 1);
  EXPECT_LE(steps, 20);
}

// The lines --verify appends, by key, after the empty line that starts them.
std::map<std::string, std::string> VerifiedLines(const std::string& out) {
  return KeyedLinesFrom(out, "verified");
}

// After everything else, --info's lines included; an X that is exact is
// proven so.
TEST_F(SlauSolveTest, VerifyAppendsTheProofAfterEverythingElse) {
  const std::string file = File("a.txt", "2 1\r\n 1 2 5\r\n 3 4 11\r\n");
  const Outcome info = Run({"--check", "--info", file});
  const Outcome verified = Run({"--verify", "--check", "--info", file});
  EXPECT_EQ(verified.status, 0) << verified.err;
  EXPECT_EQ(verified.out,
            info.out + "\nverified error bound: 0.0e+00\nverified correct digits: 19\n");
}

// One bound per column, above zero for an inexact X and within what kappa
// allows; the refined X proven to the last digit; inf for a zero component
// whose radius is not zero; failed where no proof can hold.
TEST_F(SlauSolveTest, VerifyProvesWhatItCanAndSaysFailedWhereItCannot) {
  const auto hilbert10 = VerifiedLines(Run({"--verify", File("a.txt", HilbertFile(10, 2))}).out);
  const std::vector<std::vector<Extended>> bounds =
      NumberLines(hilbert10.at("verified error bound"));
  ASSERT_EQ(bounds.at(0).size(), 2u);
  for (const Extended bound : bounds.at(0)) {
    EXPECT_GT(bound, 0);
    EXPECT_LT(bound, 1e-4L) << "kappa(H10) = 3.5e13";
  }
  EXPECT_EQ(hilbert10.at("verified correct digits"), "6 6");

  const Outcome refined = Run({"--refine", "--verify", File("b.txt", HilbertFile(12, 2))});
  EXPECT_EQ(refined.status, 0) << refined.err;
  const auto refinedLines = VerifiedLines(refined.out);
  EXPECT_EQ(refinedLines.at("verified correct digits"), "19 19") << refined.out;

  // x = 1/3, y = 0: y comes out as 0 while its radius is not.
  const auto zero =
      VerifiedLines(Run({"--hex", "--verify", File("c.txt", "2 1\r\n 3 1 1\r\n 6 5 2\r\n")}).out);
  EXPECT_EQ(zero.at("verified error bound"), "inf");
  EXPECT_EQ(zero.at("verified correct digits"), "0");

  const Outcome singular = Run({"--verify", File("d.txt", HilbertFile(16, 1))});
  EXPECT_EQ(singular.status, 0) << singular.err;
  EXPECT_TRUE(singular.out.ends_with("\n\nverified: failed\n")) << singular.out;
}

}  // namespace
