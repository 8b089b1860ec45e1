#pragma once

#include <string>
#include <vector>

// Watches the file system calls a save makes: this test program's own
// umask, fsync, renameat and openat stand in front of the C library's and
// note each call while a journal is open. Only one journal at a time.
class FileCallJournal {
 public:
  // With `refuseUnnamedFiles`, openat with O_TMPFILE fails as on a file
  // system that has no unnamed files (EOPNOTSUPP).
  explicit FileCallJournal(bool refuseUnnamedFiles = false);
  FileCallJournal(const FileCallJournal&) = delete;
  FileCallJournal& operator=(const FileCallJournal&) = delete;
  ~FileCallJournal();

  // In call order: "umask", "fsync file", "fsync folder", "rename".
  std::vector<std::string> Calls() const;
};
