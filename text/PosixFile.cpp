/*
 * Words file faults around a full, escaped path, and gives each descriptor one owner, a negative
 * number meaning none held.
 */
#include "text/PosixFile.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "text/EchoedText.h"

namespace {

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // If the absolute path can't be found, the path is shown as given, so the file fault still gets
  // raised.
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace

void RaiseFileFault(const char* what, const std::string& path, int errorNumber, FileNote note) {
  throw FileFault(std::string("Cannot ") + what + " file \"" + ShownPath(path) + "\". " +
                      std::strerror(errorNumber),
                  std::move(note));
}

std::string ShownPath(const std::string& path) { return EscapedText(FullPath(path)); }

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

void FileDescriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool FileDescriptor::Close() {
  // Cleared first, so the destructor can't close the number again even if this close fails; with
  // none held, close(-1) gives false.
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}
