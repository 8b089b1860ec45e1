#pragma once

#include <string>
#include <utility>

#include "core/Fault.h"
#include "core/Progress.h"

// Reading a file's bytes from a path, and what reading and writing files share.

// The path that names the standard input.
inline constexpr const char* kStandardInputPath = "/dev/stdin";

// All bytes of the file at `path`, which may be of any kind. A regular file
// is read up to the size it had when opened; anything else (a FIFO, a pipe,
// a socket, a device, a terminal) to its end, waiting for data in waits short
// enough that a cancel ends the read within 0.2 s. kStandardInputPath is not
// opened anew, which would start a file again at its first byte and fails
// for a socket: descriptor 0 is read from where it stands, whatever it is (a
// file from its offset, as a shell's `read` left it), and stays open. A look
// for a cancel follows every piece and every wait (Cancelled; progress counts
// bytes read of the file's size, of 0 when unknown). Before the buffer grows,
// the machine is asked whether it can hold it and its reading: if not, "Out
// of memory". A file that cannot be opened or read, or a folder, raises Fault
// `Cannot open file "<full path>". <system error text>`.
std::string ReadFileBytes(const std::string& path, Progress& progress = NoProgress());

// The fault of a file operation: `Cannot <what> file "<full path>". <system
// error text>`, and, where that alone would mislead, a line in Russian on
// what befell the file, which the error box shows under it.
class FileFault : public Fault {
 public:
  FileFault(const std::string& text, std::string note) : Fault(text), note_(std::move(note)) {}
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
  // Closes now and reports whether the close succeeded.
  bool Close();

 private:
  int fd_;
};
