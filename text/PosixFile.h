#pragma once

#include <string>
#include <utility>

#include "core/Fault.h"

// What reading and writing files share: the descriptor, the fault of a file
// operation and the path that fault names.

// What befell the file where the system's error alone would mislead, which
// the error box tells under the fault's text.
struct FileNote {
  // Linux follows at most this many symbolic links in one path.
  static constexpr int kMostLinks = 40;

  enum class Link {
    kNone,
    kTo,         // the path is a symbolic link to `target`
    kToMissing,  // a symbolic link to `target`, which does not exist
    kLoop,       // a chain of links that loops or is longer than Linux follows
  };
  Link link = Link::kNone;
  std::string target;           // the link's end, as ShownPath shows it
  bool writtenInPlace = false;  // the old file was being overwritten: it may be incomplete now

  bool operator==(const FileNote&) const = default;
};

// The fault of a file operation: `Cannot <what> file "<full path>". <system
// error text>`, and its note.
class FileFault : public Fault {
 public:
  FileFault(const std::string& text, FileNote note)
      : Fault(FaultKind::kFile, text), note_(std::move(note)) {}
  const FileNote& Note() const { return note_; }

 private:
  FileNote note_;
};

// Raises the FileFault of a file operation on `path` that failed with
// `errorNumber`; `what` is "open", "create" or "write".
[[noreturn]] void RaiseFileFault(const char* what, const std::string& path, int errorNumber,
                                 FileNote note = {});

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
