#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <thread>

#include "core/Fault.h"
#include "tests/support/AllocationFault.h"
#include "tests/support/CancellingProgress.h"
#include "tests/support/TestFolder.h"
#include "text/FileBytes.h"

namespace fs = std::filesystem;

namespace {

class FileBytes : public ::testing::Test {
 protected:
  std::string Fifo() const {
    const std::string path = (folder_ / "fifo").string();
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  const TestFolder testFolder_{"slau-filebytes-"};
  const fs::path& folder_ = testFolder_.Path();
};

// Calls `onAdvance` at every report of progress.
class WatchingProgress : public Progress {
 public:
  explicit WatchingProgress(std::function<void()> onAdvance) : onAdvance_(std::move(onAdvance)) {}
  void Advance(std::int64_t /*done*/, std::int64_t /*total*/) override { onAdvance_(); }

 private:
  std::function<void()> onAdvance_;
};

// Before, opening a FIFO waited in open() for a writer that never came, and
// nothing could end it.
TEST_F(FileBytes, AFifoWithoutAWriterEndsOnACancel) {
  const std::string fifo = Fifo();
  for (const std::int64_t look : {1, 3}) {
    CancellingProgress progress(look);
    EXPECT_THROW(ReadFileBytes(fifo, progress), Cancelled) << look;
    EXPECT_EQ(progress.Looks(), look);
  }
}

// Before, a FIFO whose writer is open but writes nothing blocked in read().
TEST_F(FileBytes, AFifoWhoseWriterIsSilentEndsOnACancel) {
  const std::string fifo = Fifo();
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // holds the FIFO open
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "1  1", 4), 4);
  CancellingProgress progress(4);
  EXPECT_THROW(ReadFileBytes(fifo, progress), Cancelled);
  ::close(writer);
}

TEST_F(FileBytes, AFifoIsReadToItsEndOnceItsWriterCloses) {
  const std::string fifo = Fifo();
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string bytes(200000, 'x');  // more than the FIFO holds at once
  std::thread writing([&] {
    EXPECT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(writer);
  });
  const std::string read = ReadFileBytes(fifo);
  writing.join();
  EXPECT_EQ(read, bytes);
}

// Before, a file appended to while it was read was read to its end, and a
// file that never stops growing until memory ran out.
TEST_F(FileBytes, AFileGrowingWhileItIsReadIsReadUpToItsSizeAtOpening) {
  const fs::path path = folder_ / "growing.txt";
  const std::string bytes(3 << 20, '1');
  std::ofstream(path, std::ios::binary) << bytes;
  std::ofstream appender(path, std::ios::binary | std::ios::app);
  WatchingProgress progress([&] { appender << std::string(1 << 20, '2') << std::flush; });
  EXPECT_EQ(ReadFileBytes(path.string(), progress), bytes);
}

// Before, an endless source such as /dev/zero was read, its buffer doubling,
// until the machine's memory ran out. Now every growth is asked for first
// and a growth that fails ends the read as "Out of memory". Before, the
// refusal named no need, so its message told only what the machine could
// give, as if nothing had been missing.
TEST_F(FileBytes, AnEndlessSourceEndsWithOutOfMemoryNamingTheMemoryItsBufferNeeded) {
  constexpr std::size_t kLargestAllowed = 16 << 20;
  const ScopedAllocationFault fault(kLargestAllowed, [] { throw std::bad_alloc(); });
  try {
    ReadFileBytes("/dev/zero");
    FAIL() << "/dev/zero was read to an end";
  } catch (const OutOfMemory& raised) {
    EXPECT_STREQ(raised.what(), FaultText(FaultKind::kOutOfMemory));
    EXPECT_GE(raised.NeededBytes(), 3 * kLargestAllowed);
  }
  EXPECT_TRUE(fault.Raised());
}

// Before, a name from a file dialog or a command line went into the message
// as it was, so a terminal ran its escapes and a bidirectional override
// turned the rest of the message round.
TEST_F(FileBytes, AFaultShowsThePathWithItsControlsAndBadBytesEscaped) {
  const fs::path path = folder_ /
                        "a\x1b[2J\xC2\x9B\x9B"
                        "b\u202Etxt.\xFF"
                        "exe";
  try {
    ReadFileBytes(path.string());
    FAIL() << "nothing raised";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()), "Cannot open file \"" + folder_.string() +
                                             "/a\\x1B[2J\\u009B\\x9Bb\\u202Etxt.\\xFFexe\". " +
                                             "No such file or directory");
  }
}

TEST_F(FileBytes, ACharacterDeviceIsReadToItsEnd) { EXPECT_EQ(ReadFileBytes("/dev/null"), ""); }

}  // namespace
