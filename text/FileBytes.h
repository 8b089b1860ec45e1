#pragma once

#include <string>

#include "core/Progress.h"

// Reading a file's bytes from a path, and what reading and writing files share.

// All bytes of the file at `path`, read in pieces with a look for a cancel
// after each (Cancelled; progress counts bytes read of the file's size). A
// file that cannot be opened or read, or a folder, raises Fault
// `Cannot open file "<full path>". <system error text>`.
std::string ReadFileBytes(const std::string& path, Progress& progress = NoProgress());

// Raises the Fault of a file operation on `path` that failed with
// `errorNumber`; `what` is "open" or "create".
[[noreturn]] void RaiseFileFault(const char* what, const std::string& path, int errorNumber);

// Closes a file descriptor on every way out unless closed before.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int Get() const { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool Close();

 private:
  int fd_;
};
