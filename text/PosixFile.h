#pragma once

#include <string>
#include <utility>

#include "core/Fault.h"

// What reading and writing files share: the descriptor, the fault of a file
// operation and the path that fault names.

// The fault of a file operation: `Cannot <what> file "<full path>". <system
// error text>`, and, where that alone would mislead, a line in Russian on
// what befell the file, which the error box shows under it.
class FileFault : public Fault {
 public:
  FileFault(const std::string& text, std::string note)
      : Fault(FaultKind::kFile, text), note_(std::move(note)) {}
  const std::string& Note() const { return note_; }

 private:
  std::string note_;
};

// Raises the FileFault of a file operation on `path` that failed with
// `errorNumber`; `what` is "open", "create" or "write".
[[noreturn]] void RaiseFileFault(const char* what, const std::string& path, int errorNumber,
                                 std::string note = {});

// `path` as a file fault names it: in full, lexically normal, escaped as
// EscapedText (EchoedText.h) escapes it.
std::string ShownPath(const std::string& path);

// Closes a file descriptor on every way out unless closed before.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int Get() const { return fd_; }
  // Closes the one held, if any, and holds `fd` instead.
  void Reset(int fd);
  // Closes now and reports whether the close succeeded.
  bool Close();

 private:
  int fd_;
};
