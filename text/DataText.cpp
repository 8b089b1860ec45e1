#include "text/DataText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <utility>

#include "core/Fault.h"
#include "text/ParallelRows.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Position of the first CR or LF in `bytes` from `from` on, or its size when
// there is none.
std::size_t LineEnd(std::string_view bytes, std::size_t from = 0) {
  std::size_t i = from;
  while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') ++i;
  return i;
}

// A text is split in pieces of about this size, each on its own thread.
constexpr std::size_t kSplitPiece = 1 << 20;
// What a thread needs to pay for itself is counted in cells of about this size.
constexpr std::size_t kBytesPerCell = 16;

// The start of a line at or after `from`: just after the first break that
// ends there or later (a CR followed by LF is one break), or the size.
std::size_t LineStartFrom(std::string_view bytes, std::size_t from) {
  const std::size_t end = LineEnd(bytes, from);
  if (end == bytes.size()) return end;
  const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
  return end + (crLf ? 2 : 1);
}

// The lines of `bytes`, each break ending one; no line after a final break.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = LineEnd(bytes, start);
    lines.emplace_back(bytes.substr(start, end - start));
    start = LineStartFrom(bytes, end);
  }
  return lines;
}

// Pieces of `bytes` that each hold whole lines, so that splitting them one by
// one and joining the lines gives the lines of the whole.
std::vector<std::string_view> WholeLinePieces(std::string_view bytes) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.size() - start <= kSplitPiece
                                ? bytes.size()
                                : LineStartFrom(bytes, start + kSplitPiece);
    pieces.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return pieces;
}

// Output is gathered into blocks of this size before each write, so that a
// large text is never built whole in memory.
constexpr std::size_t kWriteBlock = 1 << 20;

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// The fault of a file operation that failed with `errorNumber`; `what` is
// "open" or "create".
[[noreturn]] void RaiseFileFault(const char* what, const std::string& path, int errorNumber) {
  throw Fault(std::string("Cannot ") + what + " file \"" + FullPath(path) + "\". " +
              std::strerror(errorNumber));
}

// Closes a descriptor on every way out unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A file is read in pieces of at most this size, with a look for a cancel
// after each.
constexpr std::size_t kReadPiece = 16 << 20;

// Reads everything from `fd` into `bytes`, which may already hold room for
// the expected size. False with errno set on a read error.
bool ReadAll(int fd, std::string& bytes, Progress& progress) {
  std::size_t used = 0;
  const auto expected = static_cast<std::int64_t>(bytes.size());
  for (;;) {
    if (used == bytes.size()) bytes.resize(std::max<std::size_t>(2 * bytes.size(), 4096));
    const std::size_t piece = std::min(bytes.size() - used, kReadPiece);
    const ssize_t got = ::read(fd, bytes.data() + used, piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    progress.Advance(static_cast<std::int64_t>(used), expected);
    progress.StopIfCancelled();
  }
  bytes.resize(used);
  return true;
}

// Writes all of `bytes`. False with errno set on an error.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The permission bits a file replacing `path` gets: those of the existing
// file, or what a newly created file would get.
mode_t PermissionsFor(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void DataText::Clear() { lines_.clear(); }

void DataText::Append(std::string line) { lines_.push_back(std::move(line)); }

std::size_t DataText::LineCount() const { return lines_.size(); }

const std::string& DataText::Line(std::size_t index) const { return lines_.at(index); }

void DataText::SetText(std::string_view bytes, Progress& progress) {
  const std::vector<std::string_view> pieces = WholeLinePieces(bytes);
  std::vector<std::vector<std::string>> pieceLines(pieces.size());
  const auto splitPiece = [&](std::int64_t piece) {
    const auto k = static_cast<std::size_t>(piece);
    pieceLines[k] = SplitLines(pieces[k]);
    return true;
  };
  RunRows(static_cast<std::int64_t>(pieces.size()), kSplitPiece / kBytesPerCell, progress,
          splitPiece)
      .RethrowRaised();

  std::size_t count = 0;
  for (const auto& lines : pieceLines) count += lines.size();
  std::vector<std::string> lines;
  lines.reserve(count);
  for (auto& piece : pieceLines) {
    std::move(piece.begin(), piece.end(), std::back_inserter(lines));
    std::vector<std::string>().swap(piece);
  }
  lines_ = std::move(lines);
}

std::string DataText::Text() const {
  std::size_t size = 0;
  for (const std::string& line : lines_) size += line.size() + kLineBreak.size();
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines_) {
    text += line;
    text += kLineBreak;
  }
  return text;
}

void DataText::LoadFromFile(const std::string& path, Progress& progress) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) RaiseFileFault("open", path, errno);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) RaiseFileFault("open", path, errno);
  if (S_ISDIR(status.st_mode)) RaiseFileFault("open", path, EISDIR);

  // One byte more than the size, so that reading a regular file to its end
  // needs no second allocation.
  std::string bytes(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
  if (!ReadAll(file.Get(), bytes, progress)) RaiseFileFault("open", path, errno);
  file.Close();
  SetText(bytes, progress);
}

void DataText::SaveToFile(const std::string& path, Progress& progress) const {
  // Replacing a file the user may not write would get round its protection.
  if (::faccessat(AT_FDCWD, path.c_str(), F_OK, 0) == 0 &&
      ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    RaiseFileFault("create", path, errno);
  }
  std::string temporaryPath = path + ".XXXXXX";
  FileDescriptor file(::mkostemp(temporaryPath.data(), O_CLOEXEC));
  if (file.Get() < 0) RaiseFileFault("create", path, errno);

  const auto fail = [&](int errorNumber) {
    ::unlink(temporaryPath.c_str());
    RaiseFileFault("create", path, errorNumber);
  };
  const auto total = static_cast<std::int64_t>(lines_.size());
  std::string block;
  block.reserve(kWriteBlock);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (block.size() + line.size() + kLineBreak.size() > kWriteBlock) {
      if (!WriteAll(file.Get(), block)) fail(errno);
      block.clear();
      progress.Advance(static_cast<std::int64_t>(i), total);
      if (progress.CancelRequested()) {
        ::unlink(temporaryPath.c_str());
        throw Cancelled();
      }
    }
    if (line.size() >= kWriteBlock) {
      if (!WriteAll(file.Get(), line)) fail(errno);
    } else {
      block += line;
    }
    block += kLineBreak;
  }
  if (!WriteAll(file.Get(), block)) fail(errno);
  if (::fchmod(file.Get(), PermissionsFor(path)) != 0) fail(errno);
  if (::fsync(file.Get()) != 0) fail(errno);
  if (!file.Close()) fail(errno);
  if (::rename(temporaryPath.c_str(), path.c_str()) != 0) fail(errno);
}
