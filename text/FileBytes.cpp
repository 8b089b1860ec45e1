#include "text/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/Fault.h"

namespace {

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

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

}  // namespace

void RaiseFileFault(const char* what, const std::string& path, int errorNumber) {
  throw Fault(std::string("Cannot ") + what + " file \"" + FullPath(path) + "\". " +
              std::strerror(errorNumber));
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileDescriptor::Close() {
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

std::string ReadFileBytes(const std::string& path, Progress& progress) {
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
  return bytes;
}
