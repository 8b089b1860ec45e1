/*
 * Puts this program's own umask, fsync, renameat, rename and openat before the C library's and
 * hands calls on to the next definition. Apart from openat, which can refuse unnamed files, they
 * note their call in one list guarded by a mutex. A journal's constructor empties and opens that
 * list, and its destructor stops the noting.
 */
#include "tests/text/store/FileCallJournal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>

namespace {

std::mutex journalMutex;
bool journalOpen = false;
bool refusingUnnamedFiles = false;
std::vector<std::string> calls;

void Note(const char* call) {
  const std::lock_guard lock(journalMutex);
  if (journalOpen) calls.emplace_back(call);
}

template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT searches past this program's own definition; a call by plain name would come back
  // here without end.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

FileCallJournal::FileCallJournal(bool refuseUnnamedFiles) {
  const std::lock_guard lock(journalMutex);
  calls.clear();
  journalOpen = true;
  refusingUnnamedFiles = refuseUnnamedFiles;
}

FileCallJournal::~FileCallJournal() {
  const std::lock_guard lock(journalMutex);
  journalOpen = false;
  refusingUnnamedFiles = false;
}

std::vector<std::string> FileCallJournal::Calls() const {
  const std::lock_guard lock(journalMutex);
  return calls;
}

extern "C" {

mode_t umask(mode_t mask) {
  Note("umask");
  static const auto next = Next<mode_t (*)(mode_t)>("umask");
  return next(mask);
}

int fsync(int fd) {
  struct stat status {};
  // One descriptor type covers both, so fstat tells them apart; if it fails, the call is noted as
  // a file's.
  Note(::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) ? "fsync folder" : "fsync file");
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName) {
  Note("rename");
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(oldFolder, oldName, newFolder, newName);
}

int rename(const char* oldPath, const char* newPath) {
  Note("rename");
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(oldPath, newPath);
}

int openat(int folder, const char* path, int flags, ...) {
  mode_t mode = 0;
  // The caller passes a mode only with these flags, and reading an absent argument is undefined.
  // O_TMPFILE has several bits, one shared with O_DIRECTORY, so the whole mask is compared.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, unsigned int));
    va_end(arguments);
  }
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    const std::lock_guard lock(journalMutex);
    if (refusingUnnamedFiles) {
      errno = EOPNOTSUPP;
      return -1;
    }
  }
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(folder, path, flags, mode);
}

}  // extern "C"
