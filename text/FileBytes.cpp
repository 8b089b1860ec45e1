#include "text/FileBytes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/Fault.h"
#include "core/MachineMemory.h"
#include "core/WorkSizes.h"
#include "text/PosixFile.h"

namespace {

// A source that is no regular file is waited on for at most this long at a
// time, so that a cancel ends the read within 0.2 s however silent it is.
constexpr int kWaitMilliseconds = 100;
// What a byte read costs until its lines are split: the buffer, the line
// texts split from it and their share of the lines' bookkeeping.
constexpr std::uint64_t kBytesPerByteRead = 3;
constexpr std::size_t kFirstStreamBuffer = 64 << 10;

// Sizes `bytes` to `size`, first asking whether the machine can hold it and
// what reading it will cost, so that an endless source ends with "Out of
// memory" instead of the machine's memory.
// The refusal names what reading that far would cost, so that its message can
// set the need against what the machine can give.
void SizeBuffer(std::string& bytes, std::size_t size) {
  if (!MachineCanHold(size, kBytesPerByteRead)) RaiseOutOfMemory(size, kBytesPerByteRead);
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory(size, kBytesPerByteRead);
  } catch (const std::length_error&) {
    RaiseOutOfMemory(size, kBytesPerByteRead);
  }
}

// Reads a regular file up to `size`, the size it had when opened: bytes
// appended meanwhile are not read, and a file cut short ends sooner. False
// with errno set on a read error.
bool ReadRegularFile(int fd, std::size_t size, std::string& bytes, Progress& progress) {
  SizeBuffer(bytes, size);
  std::size_t used = 0;
  while (used < size) {
    const ssize_t got =
        ::read(fd, bytes.data() + used, std::min(size - used, CurrentWorkSizes().bytePiece));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    progress.Advance(static_cast<std::int64_t>(used), static_cast<std::int64_t>(size));
    progress.StopIfCancelled();
  }
  bytes.resize(used);
  return true;
}

// Reads a FIFO, pipe, socket or device to its end, waiting for data in
// short waits with a look for a cancel after each. The buffer doubles, each
// time after asking the machine. False with errno set on a read error.
bool ReadStream(int fd, std::string& bytes, Progress& progress) {
  std::size_t used = 0;
  for (;;) {
    progress.StopIfCancelled();
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, kWaitMilliseconds);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if (used == bytes.size()) SizeBuffer(bytes, std::max(2 * bytes.size(), kFirstStreamBuffer));
    const ssize_t got = ::read(fd, bytes.data() + used,
                               std::min(bytes.size() - used, CurrentWorkSizes().bytePiece));
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return false;
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    progress.Advance(static_cast<std::int64_t>(used), 0);  // of a total nobody knows
  }
  bytes.resize(used);
  bytes.shrink_to_fit();
  return true;
}

// Reads the open `fd` from where it stands: a regular file from its offset
// up to its size now, anything else to its end. Faults name `path`.
std::string ReadOpenFile(int fd, const std::string& path, Progress& progress) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) RaiseFileFault("open", path, errno);
  if (S_ISDIR(status.st_mode)) RaiseFileFault("open", path, EISDIR);
  std::string bytes;
  bool read = false;
  if (S_ISREG(status.st_mode)) {
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    if (offset < 0) RaiseFileFault("open", path, errno);
    const off_t left = std::max<off_t>(status.st_size - offset, 0);
    read = ReadRegularFile(fd, static_cast<std::size_t>(left), bytes, progress);
  } else {
    read = ReadStream(fd, bytes, progress);
  }
  if (!read) RaiseFileFault("open", path, errno);
  return bytes;
}

}  // namespace

std::string ReadFileBytes(const std::string& path, Progress& progress) {
  if (path == kStandardInputPath) return ReadOpenFile(STDIN_FILENO, path, progress);
  // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) RaiseFileFault("open", path, errno);
  std::string bytes = ReadOpenFile(file.Get(), path, progress);
  file.Close();
  return bytes;
}
