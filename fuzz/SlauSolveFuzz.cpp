// What slau-solve does with a data file, in one process: read it, prepare
// the data text (--data), then solve and check. The data text read back
// must prepare the same bytes. The first byte picks the digits field's
// text, the rest is the file.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/solve/BatchDialogs.h"
#include "text/DataFile.h"
#include "text/MatrixTable.h"
#include "text/TableFile.h"
#include "ui/commands/MainWindowCommands.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

// Orders and column counts beyond this are skipped: a solve of them costs
// too much time and memory per run; the reader's harness takes any header.
constexpr std::int32_t kLargestSize = 64;

std::FILE* NullFile() {
  static std::FILE* const null = std::fopen("/dev/null", "w");
  return null;
}

StandardOutput& NullOutput() {
  static StandardOutput null(NullFile());
  return null;
}

// A file in memory that a path opens.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("slau-fuzz", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
  }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }
  void Set(std::string_view bytes) {
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, bytes.data(), bytes.size(), 0) < 0) std::abort();
  }

 private:
  int fd_;
};

MemoryFile& File() {
  static MemoryFile file;
  return file;
}

std::string DataTextBytes(const DataText& text) {
  std::string bytes;
  text.WriteLines([&](std::string_view block) { bytes.append(block); });
  return bytes;
}

// One batch run on `bytes`: the data text it prepares ("" after a message
// or a fault), and with `solve` the solve and check after it.
std::string Run(std::string_view bytes, const std::string& digitsText, bool solve) {
  File().Set(bytes);
  ProblemState problem;
  BatchDialogs dialogs(problem, false, NullOutput(), NullFile());
  MainWindowCommands commands(problem, dialogs);
  const bool read = RunCommand(dialogs, [&] {
    commands.FormCreate();
    commands.Window().Edit3.SetText(digitsText);
    commands.ReadDataFile(File().Path());
  });
  if (!read || dialogs.ShowedMessage()) return "";
  std::string prepared;
  RunCommand(dialogs, [&] {
    if (commands.PrepareDataText()) prepared = DataTextBytes(commands.Window().Memo1);
  });
  if (solve && !prepared.empty()) {
    RunCommand(dialogs, [&] {
      if (commands.Solve()) commands.CheckSolution();
    });
  }
  return prepared;
}

// A Matrix Market file of a few bytes may ask for a matrix of any size:
// its size line's counts must fit too.
bool MatrixMarketSizesFit(std::string_view bytes) {
  if (FormatOfContent(bytes) != FileFormat::kMatrixMarket) return true;
  bool fits = true;
  bool sized = false;
  ForEachLine(bytes, NoProgress(), [&](std::string_view line, std::int64_t number) {
    if (sized || number == 1 || IsBlankOrComment(line, "%")) return;
    sized = true;
    for (const std::string_view word : BlankSeparatedWords(line)) {
      fits = fits && word.size() <= 2 && ParseInteger(word).value <= kLargestSize;
    }
  });
  return fits;
}

bool SizesFit(std::string_view bytes) {
  if (!MatrixMarketSizesFit(bytes)) return false;
  DataText text;
  text.SetText(bytes);
  const DataFile file(std::move(text));
  const auto fits = [](const ParsedInteger& size) {
    return !size.Valid() || (size.value >= -kLargestSize && size.value <= kLargestSize);
  };
  return fits(file.Order()) && fits(file.RhsCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string digitsText = std::to_string(static_cast<int>(data[0] % 40) - 4);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!SizesFit(bytes)) return 0;
  const std::string first = Run(bytes, digitsText, true);
  if (first.empty()) return 0;
  if (Run(first, digitsText, false) != first) std::abort();
  return 0;
}
