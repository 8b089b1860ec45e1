#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/Fault.h"
#include "core/WorkSizes.h"
#include "core/WorkerThreads.h"
#include "tests/support/CancellingProgress.h"
#include "tests/support/TestFolder.h"
#include "tests/text/store/FileCallJournal.h"
#include "text/DataText.h"
#include "text/FileBytes.h"
#include "text/PosixFile.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Texts above this size are split in pieces on several threads, and written
// in blocks of at most this size.
const std::size_t kPiece = WorkSizes{}.bytePiece;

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

// The text and the note of the FileFault that `action` raises, both "" when
// it raises none.
struct Raised {
  std::string text;
  FileNote note;
  bool operator==(const Raised&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Raised& r) {
    return os << '"' << r.text << "\" note: link " << static_cast<int>(r.note.link) << " to \""
              << r.note.target << "\", written in place " << r.note.writtenInPlace;
  }
};

template <typename Action>
Raised RaisedBy(Action action) {
  try {
    action();
  } catch (const FileFault& fault) {
    return {fault.what(), fault.Note()};
  }
  return {};
}

// Saves a line of 100000 bytes with files limited to 4096 bytes, so that the
// write fails half-way with EFBIG.
Raised SavedPastAFileSizeLimit(const fs::path& path) {
  rlimit saved{};
  EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Raised raised =
      RaisedBy([&] { TextOfLines({std::string(100000, '1')}).SaveToFile(path.string()); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  return raised;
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
  std::vector<std::string> lines(200000, " 1.12345678");
  lines[1000] = std::string(kPiece + 7, 'x');
  const DataText text = TextOfLines(lines);
  std::string bytes;
  std::size_t blocks = 0;
  text.WriteLines([&](std::string_view block) {
    ++blocks;
    EXPECT_TRUE(block.size() <= kPiece || block == lines[1000]) << block.size();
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
  std::vector<std::string> lines = {"3  1", "", "a\0b"s, "\x80\xfe\xff",
                                    std::string(3 * kPiece, '7')};
  for (int i = 0; i < 50000; ++i) lines.push_back(std::to_string(i).append(".00000000"));
  lines.push_back(std::string(kPiece, 'x'));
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

// Before, the save put a regular file in the place of a FIFO or a device (as
// root, `--output /dev/null` replaced the device node).
TEST_F(DataTextFiles, SavingOntoAFifoWritesIntoItAndLeavesItAFifo) {
  const fs::path path = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(FaultOf([&] { TextOfLines({"1"}).SaveToFile(path.string()); }),
            ExpectedFault("create", path, ENXIO));

  std::string received;
  std::thread reader([&] { received = ReadBytes(path); });
  // The reader may not have opened its end yet: the save is refused until it has.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (FaultOf([&] { TextOfLines({"2  1", " 1 2 3"}).SaveToFile(path.string()); }).empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  reader.join();
  EXPECT_EQ(received, "2  1\r\n 1 2 3\r\n");
  EXPECT_TRUE(fs::is_fifo(path));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"fifo"});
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
  EXPECT_EQ(SavedPastAFileSizeLimit(path).text, ExpectedFault("create", path, EFBIG));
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

const FileNote kInPlaceNote{FileNote::Link::kNone, "", true};

FileNote LinkNote(const fs::path& target, FileNote::Link link = FileNote::Link::kTo) {
  return {link, fs::absolute(target).lexically_normal().string(), false};
}

ino_t InodeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_ino;
}

// Before, a save replaced the link itself by a regular file, and the file it
// pointed to kept its old bytes.
TEST_F(DataTextFiles, SavingThroughAChainOfLinksReplacesTheFileAtItsEndAndKeepsTheLinks) {
  fs::create_directories(folder_ / "links");
  fs::create_directories(folder_ / "real");
  const fs::path real = folder_ / "real" / "data.txt";
  WriteBytes(real, std::string(5000, 'z'));
  fs::permissions(real, fs::perms(0640));
  // A relative target counts from its link's folder, not from the current one.
  fs::create_symlink("links/second", folder_ / "first");
  fs::create_symlink("../real/data.txt", folder_ / "links" / "second");
  fs::create_symlink(real, folder_ / "absolute");
  for (const bool unnamedFiles : {true, false}) {
    for (const char* asked : {"first", "absolute"}) {
      const FileCallJournal journal(!unnamedFiles);
      const std::string line = std::string("via ") + asked;
      TextOfLines({line}).SaveToFile((folder_ / asked).string());
      EXPECT_EQ(ReadBytes(real), line + "\r\n") << asked;
      EXPECT_EQ(fs::status(real).permissions(), fs::perms(0640)) << asked;
      EXPECT_EQ(fs::read_symlink(folder_ / "first"), "links/second");
      EXPECT_EQ(fs::read_symlink(folder_ / "links" / "second"), "../real/data.txt");
      EXPECT_EQ(fs::read_symlink(folder_ / "absolute"), real);
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder_ / "real"))
        names.push_back(entry.path().filename().string());
      EXPECT_EQ(names, std::vector<std::string>{"data.txt"}) << asked;
    }
  }
}

// Before, a link to a folder became a file; a link whose target is missing
// became a file in place of the link; a loop of links the same.
TEST_F(DataTextFiles, ALinkToAFolderADanglingLinkOrALoopIsAFaultAndNothingIsWritten) {
  const fs::path folder = folder_ / "folder";
  fs::create_directory(folder);
  WriteBytes(folder / "inside.txt", "kept");
  fs::create_symlink("folder", folder_ / "to-folder");
  fs::create_symlink("missing.txt", folder_ / "dangling");
  fs::create_symlink("loop-b", folder_ / "loop-a");
  fs::create_symlink("loop-a", folder_ / "loop-b");
  fs::create_symlink("self", folder_ / "self");
  const FileNote loopNote{FileNote::Link::kLoop, "", false};
  const struct {
    const char* link;
    Raised raised;
  } cases[] = {
      {"to-folder", {ExpectedFault("create", folder_ / "to-folder", EISDIR), LinkNote(folder)}},
      {"dangling",
       {ExpectedFault("create", folder_ / "dangling", ENOENT),
        LinkNote(folder_ / "missing.txt", FileNote::Link::kToMissing)}},
      {"loop-a", {ExpectedFault("create", folder_ / "loop-a", ELOOP), loopNote}},
      {"self", {ExpectedFault("create", folder_ / "self", ELOOP), loopNote}},
  };
  const std::vector<std::string> names = FolderNames();
  for (const auto& c : cases) {
    const fs::path link = folder_ / c.link;
    const fs::path target = fs::read_symlink(link);
    EXPECT_EQ(RaisedBy([&] { TextOfLines({"1"}).SaveToFile(link.string()); }), c.raised) << c.link;
    EXPECT_EQ(fs::read_symlink(link), target) << c.link;
    EXPECT_EQ(FolderNames(), names) << c.link;
  }
  EXPECT_EQ(ReadBytes(folder / "inside.txt"), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Before, the save gave the name a new file, so that the file's other names
// kept the old text.
TEST_F(DataTextFiles, AFileWithSeveralNamesIsWrittenInPlaceSoThatEveryNameSeesTheNewText) {
  const fs::path path = folder_ / "data.txt";
  const fs::path other = folder_ / "other-name.txt";
  WriteBytes(path, std::string(10000, 'z'));
  fs::create_hard_link(path, other);
  const ino_t inode = InodeOf(path);
  std::vector<std::string> calls;
  {
    const FileCallJournal journal;
    TextOfLines({"2  1", " 1 2 3"}).SaveToFile(path.string());
    calls = journal.Calls();
  }
  EXPECT_EQ(ReadBytes(other), "2  1\r\n 1 2 3\r\n");
  EXPECT_EQ(InodeOf(path), inode);
  EXPECT_EQ(fs::hard_link_count(path), 2u);
  EXPECT_EQ(calls, std::vector<std::string>{"fsync file"});
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"data.txt", "other-name.txt"}));
}

TEST_F(DataTextFiles, AFailedOrCancelledWriteInPlaceSaysTheFileMayBeIncomplete) {
  const fs::path path = folder_ / "data.txt";
  WriteBytes(path, "old");
  fs::create_hard_link(path, folder_ / "other-name.txt");

  EXPECT_EQ(SavedPastAFileSizeLimit(path),
            (Raised{ExpectedFault("write", path, EFBIG), kInPlaceNote}));

  CancellingProgress cancelAtOnce(1);
  EXPECT_EQ(RaisedBy([&] { ManyNumberLines().SaveToFile(path.string(), cancelAtOnce); }),
            (Raised{ExpectedFault("write", path, ECANCELED), kInPlaceNote}));
}

// Runs `save` in a child process as a user to whom a folder's modes apply,
// which root's are not: nobody (65534) when the test runs as root, else the
// test's own user. What it raised comes back; nullopt when the child could
// not become nobody.
std::optional<Raised> AsAnOrdinaryUser(const std::function<void()>& save) {
  int channel[2];
  EXPECT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(3);
    const Raised raised = RaisedBy(save);
    // The text, then the note: its link kind, whether written in place, its target.
    const std::string message = raised.text + '\0' +
                                static_cast<char>('0' + static_cast<int>(raised.note.link)) +
                                (raised.note.writtenInPlace ? '1' : '0') + raised.note.target;
    const bool sent =
        ::write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    ::_exit(sent ? 0 : 4);
  }
  ::close(channel[1]);
  std::string message;
  char piece[4096];
  for (ssize_t got; (got = ::read(channel[0], piece, sizeof piece)) > 0;)
    message.append(piece, got);
  ::close(channel[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::size_t end = message.find('\0');
  if (end == std::string::npos || message.size() < end + 3) return Raised{};
  const FileNote note{static_cast<FileNote::Link>(message[end + 1] - '0'), message.substr(end + 3),
                      message[end + 2] == '1'};
  return Raised{message.substr(0, end), note};
}

// Before, the save could not make its new file in such a folder and failed
// with "Permission denied", though the file itself may be written.
TEST_F(DataTextFiles, AWritableFileInAFolderTheUserCannotWriteIsWrittenInPlace) {
  const fs::path folder = folder_ / "read-only";
  fs::create_directory(folder);
  const fs::path path = folder / "data.txt";
  const fs::path readOnly = folder / "read-only.txt";
  WriteBytes(path, std::string(10000, 'z'));
  WriteBytes(readOnly, "kept");
  fs::permissions(path, fs::perms(0666));
  fs::permissions(readOnly, fs::perms(0444));
  fs::permissions(folder, fs::perms(0555));
  const ino_t inode = InodeOf(path);
  const auto save = [](const fs::path& target) {
    return AsAnOrdinaryUser([&] { TextOfLines({"1  1", " 2 3"}).SaveToFile(target.string()); });
  };

  const std::optional<Raised> inPlace = save(path);
  const std::optional<Raised> newFile = save(folder / "new.txt");
  const std::optional<Raised> notWritable = save(readOnly);
  fs::permissions(folder, fs::perms(0755));
  if (!inPlace) GTEST_SKIP() << "the test cannot become the user nobody (65534)";
  EXPECT_EQ(*inPlace, Raised{});
  EXPECT_EQ(ReadBytes(path), "1  1\r\n 2 3\r\n");
  EXPECT_EQ(InodeOf(path), inode);
  // Where no file stands, or where it may not be written, nothing changes.
  EXPECT_EQ(newFile, (Raised{ExpectedFault("create", folder / "new.txt", EACCES), {}}));
  EXPECT_EQ(notWritable, (Raised{ExpectedFault("create", readOnly, EACCES), {}}));
  EXPECT_EQ(ReadBytes(readOnly), "kept");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"data.txt", "read-only.txt"}));
}

// In a sticky folder such as /tmp only a file's owner may replace it, so
// another user's writable file is written in place there as well.
TEST_F(DataTextFiles, AnotherUsersWritableFileInAStickyFolderIsWrittenInPlace) {
  const fs::path folder = folder_ / "sticky";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(01777));
  const fs::path path = folder / "theirs.txt";
  WriteBytes(path, "old old old");
  fs::permissions(path, fs::perms(0666));
  const ino_t inode = InodeOf(path);
  const std::optional<Raised> raised =
      AsAnOrdinaryUser([&] { TextOfLines({"new"}).SaveToFile(path.string()); });
  if (!raised) GTEST_SKIP() << "the test cannot become the user nobody (65534)";
  EXPECT_EQ(*raised, Raised{});
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  if (::geteuid() == 0) {
    EXPECT_EQ(InodeOf(path), inode);  // nobody is no owner: a replacement would have failed
  }
}

}  // namespace
