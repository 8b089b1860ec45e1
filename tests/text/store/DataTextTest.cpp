#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Fault.h"
#include "core/WorkerThreads.h"
#include "tests/support/CancellingProgress.h"
#include "tests/support/TestFolder.h"
#include "tests/text/store/FileCallJournal.h"
#include "text/DataText.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> LinesOf(const DataText& text) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < text.LineCount(); ++i) lines.push_back(text.Line(i));
  return lines;
}

DataText TextOfLines(const std::vector<std::string>& lines) {
  DataText text;
  for (const std::string& line : lines) text.Append(line);
  return text;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What the text's writer hands over, joined.
std::string Written(const DataText& text) {
  std::string bytes;
  text.WriteLines([&](std::string_view block) { bytes += block; });
  return bytes;
}

// Each line followed by CR LF: the data file's form.
std::string CrLfJoined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string ExpectedFault(const char* what, const fs::path& path, int errorNumber) {
  return std::string("Cannot ") + what + " file \"" +
         fs::absolute(path).lexically_normal().string() + "\". " + std::strerror(errorNumber);
}

// The message of the Fault that `action` raises, "" when it raises none.
template <typename Action>
std::string FaultOf(Action action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "";
}

// A fresh folder for each test, removed afterwards.
class DataTextFiles : public ::testing::Test {
 protected:
  // The names in the folder, to see that no temporary file stays behind.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  void ExpectAFailingWriteLeavesTheOldFileWhole();

  const TestFolder testFolder_{"slau-datatext-"};
  const fs::path& folder_ = testFolder_.Path();
};

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

const SplitCase kSplitCases[] = {
    {"Empty", "", {}},
    {"NoFinalBreak", "a", {"a"}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"CrOnly", "a\rb\r", {"a", "b"}},
    {"LfOnly", "a\nb\n", {"a", "b"}},
    {"Mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"LfThenCrAreTwoBreaks", "a\n\rb", {"a", "", "b"}},
    {"FinalEmptyLineCounts", "a\r\n\r\n", {"a", ""}},
    {"BreakAlone", "\r\n", {""}},
    {"EmptyLinesBetween", "a\n\n\r\rb", {"a", "", "", "", "b"}},
    {"NulBytesStay", "a\0b\r\n\0\r\n"s, {"a\0b"s, "\0"s}},
    {"EightBitBytesStay", "\xcf\xf0\xe8\r\n\xff", {"\xcf\xf0\xe8", "\xff"}},
    {"BlanksStay", " 1 \t\r\n  ", {" 1 \t", "  "}},
};

TEST(DataText, SetTextEndsALineAtCrLfALoneCrOrALoneLf) {
  for (const SplitCase& c : kSplitCases) {
    DataText text;
    text.Append("old");
    text.SetText(c.bytes);
    EXPECT_EQ(LinesOf(text), c.lines) << c.name;
  }
}

TEST(DataText, WrittenLinesReadBackToTheSameLines) {
  for (const SplitCase& c : kSplitCases) {
    DataText text = TextOfLines(c.lines);
    EXPECT_EQ(Written(text), CrLfJoined(c.lines)) << c.name;
    DataText again;
    again.SetText(Written(text));
    EXPECT_EQ(LinesOf(again), c.lines) << c.name;
  }
}

// A big text goes out in blocks of whole lines of at most a megabyte, a
// longer line alone, and the blocks join to every line with its CR LF.
TEST(DataText, WritesABigTextInBoundedBlocks) {
  constexpr std::size_t kBlock = 1 << 20;
  std::vector<std::string> lines(200000, " 1.12345678");
  lines[1000] = std::string(kBlock + 7, 'x');
  const DataText text = TextOfLines(lines);
  std::string bytes;
  std::size_t blocks = 0;
  text.WriteLines([&](std::string_view block) {
    ++blocks;
    EXPECT_TRUE(block.size() <= kBlock || block == lines[1000]) << block.size();
    bytes += block;
  });
  EXPECT_GT(blocks, 3u);
  EXPECT_TRUE(bytes == CrLfJoined(lines));
}

TEST(DataText, AppendedLinesCountEvenWhenEmptyAndClearRemovesThem) {
  DataText text;
  text.Append("");
  text.Append("x");
  text.Append("");
  EXPECT_EQ(LinesOf(text), (std::vector<std::string>{"", "x", ""}));
  text.Clear();
  EXPECT_EQ(text.LineCount(), 0u);
  EXPECT_EQ(Written(text), "");
}

TEST_F(DataTextFiles, LoadingAFileSplitsItsLinesAsSetTextDoes) {
  for (const SplitCase& c : kSplitCases) {
    const fs::path path = folder_ / "in.txt";
    WriteBytes(path, c.bytes);
    DataText text;
    text.LoadFromFile(path.string());
    EXPECT_EQ(LinesOf(text), c.lines) << c.name;
  }
}

TEST_F(DataTextFiles, SavingWritesEveryLineWithCrLfByteForByte) {
  // Lines longer than the writer's blocks and many short ones around them.
  std::vector<std::string> lines = {"3  1", "", "a\0b"s, "\x80\xfe\xff", std::string(3 << 20, '7')};
  for (int i = 0; i < 50000; ++i) lines.push_back(std::to_string(i).append(".00000000"));
  lines.push_back(std::string(1 << 20, 'x'));
  const fs::path path = folder_ / "out.txt";
  TextOfLines(lines).SaveToFile(path.string());
  EXPECT_EQ(ReadBytes(path), CrLfJoined(lines));

  DataText loaded;
  loaded.LoadFromFile(path.string());
  EXPECT_EQ(LinesOf(loaded), lines);
}

TEST_F(DataTextFiles, SavingOverALongerFileLeavesNothingOfIt) {
  const fs::path path = folder_ / "out.txt";
  WriteBytes(path, std::string(10000, 'z'));
  TextOfLines({"2  1", " 1.00 2.00 3.00"}).SaveToFile(path.string());
  EXPECT_EQ(ReadBytes(path), "2  1\r\n 1.00 2.00 3.00\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"out.txt"});
}

TEST_F(DataTextFiles, SavingKeepsThePermissionsOfTheReplacedFile) {
  for (const fs::perms perms : {fs::perms(0640), fs::perms(0604), fs::perms(0755)}) {
    const fs::path path = folder_ / "kept.txt";
    WriteBytes(path, "old");
    fs::permissions(path, perms);
    TextOfLines({"new"}).SaveToFile(path.string());
    EXPECT_EQ(fs::status(path).permissions(), perms);
    EXPECT_EQ(ReadBytes(path), "new\r\n");
  }
}

TEST_F(DataTextFiles, ANewFileGetsTheUsualPermissions) {
  const mode_t oldMask = ::umask(027);
  const fs::path path = folder_ / "new.txt";
  TextOfLines({"1"}).SaveToFile(path.string());
  ::umask(oldMask);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

TEST_F(DataTextFiles, SavingIntoAMissingFolderNamesTheFullPathAndTheSystemError) {
  const fs::path path = folder_ / "missing" / ".." / "missing" / "out.txt";
  EXPECT_EQ(FaultOf([&] { TextOfLines({"1"}).SaveToFile(path.string()); }),
            ExpectedFault("create", path, ENOENT));
  EXPECT_TRUE(FolderNames().empty());
}

TEST_F(DataTextFiles, SavingOverAFolderFailsAndLeavesItAndNoTemporaryFile) {
  const fs::path path = folder_ / "target";
  fs::create_directory(path);
  WriteBytes(path / "inside.txt", "kept");
  EXPECT_EQ(FaultOf([&] { TextOfLines({"1"}).SaveToFile(path.string()); }),
            ExpectedFault("create", path, EISDIR));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"target"});
  EXPECT_EQ(ReadBytes(path / "inside.txt"), "kept");
}

TEST_F(DataTextFiles, ARelativePathIsNamedInFullInTheFault) {
  const fs::path relative = fs::relative(folder_ / "no-such-folder" / "out.txt");
  EXPECT_EQ(FaultOf([&] { TextOfLines({"1"}).SaveToFile(relative.string()); }),
            ExpectedFault("create", folder_ / "no-such-folder" / "out.txt", ENOENT));
}

// A write cut off by the file size limit: the old file must stay whole.
TEST_F(DataTextFiles, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  for (const bool unnamedFiles : {true, false}) {
    const FileCallJournal journal(!unnamedFiles);
    ExpectAFailingWriteLeavesTheOldFileWhole();
  }
}

void DataTextFiles::ExpectAFailingWriteLeavesTheOldFileWhole() {
  const fs::path path = folder_ / "data.txt";
  const std::string old = "3  1\r\n 1 2 3 4\r\n";
  WriteBytes(path, old);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string fault =
      FaultOf([&] { TextOfLines({std::string(100000, '1')}).SaveToFile(path.string()); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(fault, ExpectedFault("create", path, EFBIG));
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"data.txt"});
}

TEST_F(DataTextFiles, LoadingFailuresNameTheFullPathAndKeepTheBuffer) {
  const struct {
    const char* name;
    fs::path path;
    int errorNumber;
  } cases[] = {
      {"MissingFile", folder_ / "sub" / ".." / "missing.txt", ENOENT},
      {"Folder", folder_, EISDIR},
      {"MissingFolder", folder_ / "none" / "a.txt", ENOENT},
  };
  for (const auto& c : cases) {
    DataText text = TextOfLines({"kept"});
    EXPECT_EQ(FaultOf([&] { text.LoadFromFile(c.path.string()); }),
              ExpectedFault("open", c.path, c.errorNumber))
        << c.name;
    EXPECT_EQ(LinesOf(text), std::vector<std::string>{"kept"}) << c.name;
  }
}

TEST_F(DataTextFiles, LoadingAnEmptyFileGivesNoLines) {
  const fs::path path = folder_ / "empty.txt";
  WriteBytes(path, "");
  DataText text = TextOfLines({"old"});
  text.LoadFromFile(path.string());
  EXPECT_EQ(text.LineCount(), 0u);
}

// Texts above this size are split in pieces on several threads.
constexpr std::size_t kPiece = 1 << 20;

// The lines of `bytes` by the rule, read byte by byte: CR LF, a lone CR and a
// lone LF each end a line; no line after a final break.
std::vector<std::string> SerialLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool lineOpen = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      lineOpen = true;
      continue;
    }
    lines.push_back(std::move(line));
    line.clear();
    lineOpen = false;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (lineOpen) lines.push_back(std::move(line));
  return lines;
}

// Where two line lists first differ, "" when they are equal: the lists are
// too long to print whole.
std::string FirstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& expected) {
  const std::size_t common = std::min(got.size(), expected.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (got[i] != expected[i]) return "line " + std::to_string(i) + " differs";
  }
  if (got.size() != expected.size()) {
    return std::to_string(got.size()) + " lines instead of " + std::to_string(expected.size());
  }
  return "";
}

std::string Repeated(std::string_view part, std::size_t times) {
  std::string bytes;
  bytes.reserve(part.size() * times);
  for (std::size_t k = 0; k < times; ++k) bytes += part;
  return bytes;
}

// A text of short lines a little over two pieces long with `breaks` written
// at `offset` from each piece boundary, so the breaks straddle it.
std::string BreaksAtPieceBoundaries(std::string_view breaks, std::ptrdiff_t offset) {
  std::string bytes(2 * kPiece + 4096, 'x');
  for (std::size_t i = 999; i < bytes.size(); i += 1000) bytes[i] = '\n';
  for (const std::size_t boundary : {kPiece, 2 * kPiece}) {
    bytes.replace(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(boundary) + offset),
                  breaks.size(), breaks);
  }
  return bytes;
}

// A text of random short runs of letters and breaks of every kind.
std::string RandomLines(std::size_t size) {
  const std::string_view tokens[] = {"x", "12", " 3.5", "\r", "\n", "\r\n", "\n\r"};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
  std::string bytes;
  while (bytes.size() < size) bytes += tokens[pick(random)];
  return bytes;
}

TEST(DataText, BigTextsSplitAsOneSerialPassWhereverBreaksMeetPieceBoundaries) {
  const ScopedWorkerThreads threads(4);
  std::vector<std::pair<std::string, std::string>> cases = {
      {"NoBreakAtAll", std::string(3 * kPiece, 'x')},
      {"CrLfStraddlingEveryBoundary", "x" + Repeated("\r\n", kPiece)},
      {"CrLfAfterAFullPiece", std::string(kPiece - 1, 'x') + "\r\n"},
      {"LoneCrAfterAFullPiece", std::string(kPiece, 'x') + "\r"},
      {"LoneCrsOnly", std::string(2 * kPiece + 1, '\r')},
      {"RandomBreaksAndTexts", RandomLines(3 * kPiece)},
  };
  for (const std::string_view breaks : {"\r\n", "\r", "\n", "\n\r", "\r\r", "\n\n", "\r\n\r\n"}) {
    for (std::ptrdiff_t offset = -3; offset <= 2; ++offset) {
      std::string name = "Breaks";
      for (const char c : breaks) name += c == '\r' ? "Cr" : "Lf";
      cases.emplace_back(name + "At" + std::to_string(offset),
                         BreaksAtPieceBoundaries(breaks, offset));
    }
  }
  for (const auto& [name, bytes] : cases) {
    DataText text;
    CancellingProgress progress(0);
    text.SetText(bytes, progress);
    EXPECT_EQ(FirstDifference(LinesOf(text), SerialLines(bytes)), "") << name;
    EXPECT_FALSE(progress.CalledFromAnotherThread()) << name;
  }
}

TEST(DataText, ACancelledSplitKeepsTheOldLines) {
  const ScopedWorkerThreads threads(1);
  DataText text = TextOfLines({"old"});
  CancellingProgress cancelAtOnce(1);
  EXPECT_THROW(text.SetText(RandomLines(3 * kPiece), cancelAtOnce), Cancelled);
  EXPECT_EQ(LinesOf(text), std::vector<std::string>{"old"});
}

// One thread, so that the file's text is split on the caller, which looks
// for the cancel after each piece as well as after reading.
TEST_F(DataTextFiles, ACancelledLoadKeepsTheBufferAsItWas) {
  const ScopedWorkerThreads threads(1);
  const fs::path path = folder_ / "big.txt";
  const std::string bytes = RandomLines(3 * kPiece);
  WriteBytes(path, bytes);
  for (const std::int64_t look : {1, 2, 4}) {
    DataText text = TextOfLines({"old", "lines"});
    CancellingProgress progress(look);
    EXPECT_THROW(text.LoadFromFile(path.string(), progress), Cancelled) << look;
    EXPECT_EQ(LinesOf(text), (std::vector<std::string>{"old", "lines"})) << look;
  }
  DataText text;
  CancellingProgress never(0);
  text.LoadFromFile(path.string(), never);
  EXPECT_EQ(FirstDifference(LinesOf(text), SerialLines(bytes)), "");
}

// About 8 MB of numbers: a save of it looks for a cancel several times.
DataText ManyNumberLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 500000; ++i) {
    // Appended, not joined with +, where GCC 12 warns of a false overlap.
    std::string line(" ");
    line += std::to_string(i);
    line += ".12345678";
    lines.push_back(std::move(line));
  }
  return TextOfLines(lines);
}

TEST_F(DataTextFiles, ACancelledSaveLeavesTheOldFileAndNoTemporaryFile) {
  const DataText text = ManyNumberLines();
  const fs::path path = folder_ / "data.txt";
  for (const bool unnamedFiles : {true, false}) {
    const FileCallJournal journal(!unnamedFiles);
    for (const bool oldFileThere : {true, false}) {
      for (const std::int64_t look : {1, 2, 3}) {
        fs::remove(path);
        if (oldFileThere) WriteBytes(path, "2  1\r\n 1 2 3\r\n 4 5 6\r\n");
        CancellingProgress progress(look);
        EXPECT_THROW(text.SaveToFile(path.string(), progress), Cancelled) << look;
        if (oldFileThere) {
          EXPECT_EQ(ReadBytes(path), "2  1\r\n 1 2 3\r\n 4 5 6\r\n") << look;
          EXPECT_EQ(FolderNames(), std::vector<std::string>{"data.txt"}) << look;
        } else {
          EXPECT_TRUE(FolderNames().empty()) << look;
        }
      }
    }
  }
}

// Kills its process at the first look for a cancel, as kill -9 or a power
// cut would in the middle of the write.
class KillingProgress : public Progress {
 public:
  bool CancelRequested() const override {
    ::raise(SIGKILL);
    return false;
  }
};

// Before, the temporary file of a killed save stayed in the folder.
TEST_F(DataTextFiles, AKillDuringTheSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  const DataText text = ManyNumberLines();
  const fs::path path = folder_ / "data.txt";
  for (const bool oldFileThere : {true, false}) {
    fs::remove(path);
    if (oldFileThere) WriteBytes(path, "1  1\r\n 1 2\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KillingProgress killing;
      text.SaveToFile(path.string(), killing);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    if (oldFileThere) {
      EXPECT_EQ(ReadBytes(path), "1  1\r\n 1 2\r\n");
      EXPECT_EQ(FolderNames(), std::vector<std::string>{"data.txt"});
    } else {
      EXPECT_TRUE(FolderNames().empty());
    }
  }
}

// Before, the temporary name added 7 bytes, beyond the 255 a name may have.
TEST_F(DataTextFiles, NamesOfUpTo255BytesSaveInBothForms) {
  for (const bool unnamedFiles : {true, false}) {
    const FileCallJournal journal(!unnamedFiles);
    for (const std::size_t length : {248, 249, 255}) {
      const fs::path path = folder_ / std::string(length, 'n');
      TextOfLines({"1  1", " 2 3"}).SaveToFile(path.string());
      EXPECT_EQ(ReadBytes(path), "1  1\r\n 2 3\r\n") << length;
      EXPECT_EQ(FolderNames(), std::vector<std::string>{path.filename().string()}) << length;
      fs::remove(path);
    }
  }
}

// Before, a save set the umask to 0 and back to learn it, so files another
// thread created meanwhile got mode 0666.
TEST_F(DataTextFiles, SavingANewFileNeverChangesTheUmaskYetGivesItsMode) {
  const mode_t oldMask = ::umask(027);
  for (const bool unnamedFiles : {true, false}) {
    const fs::path path = folder_ / "new.txt";
    fs::remove(path);
    std::vector<std::string> calls;
    {
      const FileCallJournal journal(!unnamedFiles);
      TextOfLines({"1"}).SaveToFile(path.string());
      calls = journal.Calls();
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "umask"), 0) << unnamedFiles;
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640)) << unnamedFiles;
  }
  ::umask(oldMask);
}

// Before, the folder was never synced, so after a power cut the new file
// could lose its name, and with it the old one.
TEST_F(DataTextFiles, TheDataReachesTheDiskBeforeTheRenameAndTheFolderAfterIt) {
  const fs::path path = folder_ / "data.txt";
  WriteBytes(path, "old");
  for (const bool unnamedFiles : {true, false}) {
    const FileCallJournal journal(!unnamedFiles);
    TextOfLines({"1  1", " 2 3"}).SaveToFile(path.string());
    EXPECT_EQ(journal.Calls(), (std::vector<std::string>{"fsync file", "rename", "fsync folder"}))
        << unnamedFiles;
    EXPECT_EQ(ReadBytes(path), "1  1\r\n 2 3\r\n");
  }
}

TEST_F(DataTextFiles, RootReplacingAnotherUsersFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const fs::path path = folder_ / "theirs.txt";
  for (const bool unnamedFiles : {true, false}) {
    const FileCallJournal journal(!unnamedFiles);
    WriteBytes(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
    TextOfLines({"new"}).SaveToFile(path.string());
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 12345u) << unnamedFiles;
    EXPECT_EQ(status.st_gid, 23456u) << unnamedFiles;
    EXPECT_EQ(status.st_mode & 07777, 02640u) << unnamedFiles;
    EXPECT_EQ(ReadBytes(path), "new\r\n");
  }
}

}  // namespace
