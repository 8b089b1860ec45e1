#include "text/FileReplacement.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <random>

#include "core/Progress.h"
#include "text/PosixFile.h"

namespace {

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

// A hidden name not yet in the folder is found by trying a few random ones.
constexpr int kNameAttempts = 100;

std::string RandomHiddenName() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".slau-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

// Runs `attempt` with fresh hidden names until it does not fail with EEXIST.
// True when it succeeded, with the name used in `name`.
template <typename Attempt>
bool WithFreeName(std::string& name, Attempt attempt) {
  for (int i = 0; i < kNameAttempts; ++i) {
    name = RandomHiddenName();
    if (attempt(name)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

FileNote LinkNote(const std::string& target, bool missing) {
  return {missing ? FileNote::Link::kToMissing : FileNote::Link::kTo, ShownPath(target), false};
}

// Where a save to the path the user asked for goes: the path itself, or the
// end of its chain of symbolic links, so that the links stay links. A fault
// names the asked path, with a note on the link's target when there is one.
struct SaveTarget {
  // How the target is reached: by its path; through a descriptor of this
  // process, whose link in /proc the chain came to (/dev/stdout, /dev/fd/N);
  // or by opening `path` itself, a link in /proc to what has no path (a pipe
  // or a socket of another process), which the system follows.
  enum class Way { kPath, kOwnDescriptor, kProcLink };

  const std::string& asked;
  std::string path;
  FileNote note;
  Way way = Way::kPath;
  int descriptor = -1;  // with kOwnDescriptor

  // `inPlace`: the old file was being overwritten.
  [[noreturn]] void Fail(const char* what, int errorNumber, bool inPlace = false) const {
    FileNote told = note;
    told.writtenInPlace = inPlace;
    RaiseFileFault(what, asked, errorNumber, told);
  }
};

// The folder of `link`, with every link in it resolved: /dev/fd and
// /proc/self/fd both come to /proc/<pid>/fd.
std::string ResolvedFolderOf(const std::string& link) {
  const std::filesystem::path path(link);
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::canonical(path.has_parent_path() ? path.parent_path() : ".", error);
  return error ? std::string() : folder.string();
}

// The descriptor whose link in this process's /proc folder `link` is, also
// in the folder of one of its threads (/proc/thread-self/fd).
std::optional<int> OwnDescriptorOf(const std::string& link) {
  const std::filesystem::path folder(ResolvedFolderOf(link));
  const std::filesystem::path own = "/proc/" + std::to_string(::getpid());
  const std::filesystem::path holder = folder.parent_path();
  if (folder.filename() != "fd" || (holder != own && holder.parent_path() != own / "task"))
    return std::nullopt;
  const std::string name = std::filesystem::path(link).filename().string();
  int descriptor = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return descriptor;
}

// A link in /proc that the system follows although its target is no path
// ("pipe:[…]", "socket:[…]", "anon_inode:…").
bool IsProcLinkToNoPath(const std::string& link) {
  struct statfs folder {};
  struct stat status {};
  std::error_code error;
  const std::string target = std::filesystem::read_symlink(link, error).string();
  return !error && !target.starts_with('/') &&
         ::statfs(ResolvedFolderOf(link).c_str(), &folder) == 0 &&
         folder.f_type == PROC_SUPER_MAGIC && ::stat(link.c_str(), &status) == 0;
}

// Follows the links from `path` as QSaveFile does: each relative target
// from its link's folder. A missing file at the end of a link (dangling) and
// a loop are faults; a missing file asked for directly is a new file. The
// chain ends at a link to a descriptor of this process, which is written as
// it stands, as the standard output would be; and at a link in /proc whose
// target is no path, which is opened itself.
SaveTarget SaveTargetOf(const std::string& path) {
  SaveTarget target{path, path, {}};
  std::string link;  // the last link followed
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(target.path.c_str(), &status) != 0) {
      if (links == 0) return target;  // the save's own faults tell what is wrong
      const int error = errno;
      if (error == ENOENT && IsProcLinkToNoPath(link)) {
        target.path = link;
        target.way = SaveTarget::Way::kProcLink;
        return target;
      }
      target.note = LinkNote(target.path, error == ENOENT);
      target.Fail("create", error);
    }
    if (!S_ISLNK(status.st_mode)) return target;
    if (const std::optional<int> descriptor = OwnDescriptorOf(target.path)) {
      target.way = SaveTarget::Way::kOwnDescriptor;
      target.descriptor = *descriptor;
      return target;
    }
    if (links == FileNote::kMostLinks)
      RaiseFileFault("create", path, ELOOP, {FileNote::Link::kLoop, {}, false});
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(target.path, error);
    if (error) target.Fail("create", error.value());
    link = target.path;
    target.path = (std::filesystem::path(target.path).parent_path() / next).string();
    target.note = LinkNote(target.path, false);
  }
}

// The file being written in the target's folder: without a name until it
// is committed, or under a hidden temporary name that goes on every way out
// but the commit.
class NewFile {
 public:
  // Whether the file could be created is Opened(); why not, OpenError().
  NewFile(int folder, const SaveTarget& target) : folder_(folder), target_(target) {
    // 0666: open applies the umask, so it is never changed to learn it.
    file_.Reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file_.Get() < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      WithFreeName(name_, [&](const std::string& name) {
        file_.Reset(::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        return file_.Get() >= 0;
      });
    }
    if (file_.Get() < 0) {
      openError_ = errno;
      name_.clear();
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    // The file first: its hidden name goes only once nothing writes it.
    file_.Reset(-1);
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }

  bool Opened() const { return file_.Get() >= 0; }
  int OpenError() const { return openError_; }
  int Get() const { return file_.Get(); }
  [[noreturn]] void Fail(int errorNumber) const { target_.Fail("create", errorNumber); }

  // Gives the written file the target's name: an unnamed file gets a hidden
  // name first, which the rename then moves over the target.
  void Commit(const std::string& target) {
    if (name_.empty() &&
        !WithFreeName(name_, [&](const std::string& name) { return LinkUnnamed(name); })) {
      name_.clear();
      Fail(errno);
    }
    if (!file_.Close()) Fail(errno);
    if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) Fail(errno);
    name_.clear();
  }

 private:
  // Linking by the descriptor itself needs a privilege; the path of the
  // descriptor in /proc does not.
  bool LinkUnnamed(const std::string& name) const {
    if (::linkat(file_.Get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT && errno != EPERM) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
    return ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }

  int folder_;
  const SaveTarget& target_;
  FileDescriptor file_{-1};
  int openError_ = 0;
  std::string name_;  // the temporary name while there is one
};

// A replaced file's owner and mode on the new file. Owner first: changing it
// clears the set-user-ID bits, which the mode then restores. Only root may
// give a file away; anyone else's new file stays theirs.
void KeepOwnerAndMode(const NewFile& file, const struct stat& old) {
  const bool otherOwner = old.st_uid != ::geteuid() || old.st_gid != ::getegid();
  if (otherOwner && ::fchown(file.Get(), old.st_uid, old.st_gid) != 0 && ::geteuid() == 0)
    file.Fail(errno);
  if (::fchmod(file.Get(), old.st_mode & 07777) != 0) file.Fail(errno);
}

// In a folder with the sticky bit (/tmp) only the owner of the file, the
// owner of the folder and root may replace a file, however writable it is.
bool StickyFolderKeeps(int folder, const struct stat& old) {
  struct stat status {};
  if (::fstat(folder, &status) != 0 || (status.st_mode & S_ISVTX) == 0) return false;
  const uid_t user = ::geteuid();
  return user != 0 && user != old.st_uid && user != status.st_uid;
}

// What a write in place does after the text.
enum class InPlaceEnd { kNothing, kSync, kCutAndSync };

// Writes the whole text into `file` where it stands, then, as `end` says,
// cuts what the old text had beyond it and makes it reach the disk. Once a
// byte is written, a failure or a cancel leaves the file incomplete, and its
// fault says so.
void WriteInto(FileDescriptor& file, const SaveTarget& target,
               const std::function<void(const ByteSink&)>& produce, InPlaceEnd end) {
  off_t length = 0;
  const auto fail = [&](int errorNumber) { target.Fail("write", errorNumber, true); };
  try {
    produce([&](std::string_view bytes) {
      if (!WriteAll(file.Get(), bytes)) fail(errno);
      length += static_cast<off_t>(bytes.size());
    });
  } catch (const Cancelled&) {
    if (length == 0) throw;
    fail(ECANCELED);
  }
  if (end == InPlaceEnd::kCutAndSync && ::ftruncate(file.Get(), length) != 0) fail(errno);
  if (end != InPlaceEnd::kNothing && ::fsync(file.Get()) != 0) fail(errno);
  if (!file.Close()) fail(errno);
}

// Writes the existing file itself, as QSaveFile's direct write does: a
// replacement would cut its other names off it, or cannot be made where the
// folder may not be written, or would put a regular file in the place of a
// device or a FIFO. A regular file is cut to the text and synced.
void WriteInPlace(const SaveTarget& target, const std::function<void(const ByteSink&)>& produce,
                  bool regular) {
  // A FIFO without a reader refuses at once (ENXIO) instead of waiting for one.
  FileDescriptor file(
      ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | (regular ? 0 : O_NONBLOCK)));
  if (file.Get() < 0) target.Fail("create", errno);
  if (!regular && ::fcntl(file.Get(), F_SETFL, 0) != 0) target.Fail("create", errno);
  WriteInto(file, target, produce, regular ? InPlaceEnd::kCutAndSync : InPlaceEnd::kNothing);
}

// Writes into a descriptor of this process as into the standard output: at
// its offset, appending where it appends, nothing cut. A replacement of the
// file it leads to would leave it on the old file, so that what the shell
// wrote there before and after (`{ …; slau-solve …; } > file`, `>> file`)
// would be lost; a pipe or a socket has no path to open. A regular file is
// synced.
void WriteToOwnDescriptor(const SaveTarget& target,
                          const std::function<void(const ByteSink&)>& produce) {
  FileDescriptor file(::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0));
  if (file.Get() < 0) target.Fail("create", errno);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) target.Fail("create", errno);
  if (S_ISDIR(status.st_mode)) target.Fail("create", EISDIR);
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags < 0) target.Fail("create", errno);
  if ((flags & O_ACCMODE) == O_RDONLY) target.Fail("create", EBADF);
  WriteInto(file, target, produce,
            S_ISREG(status.st_mode) ? InPlaceEnd::kSync : InPlaceEnd::kNothing);
}

}  // namespace

void ReplaceFile(const std::string& path, const std::function<void(const ByteSink&)>& produce) {
  const SaveTarget target = SaveTargetOf(path);
  if (target.way == SaveTarget::Way::kOwnDescriptor) return WriteToOwnDescriptor(target, produce);
  if (target.way == SaveTarget::Way::kProcLink) return WriteInPlace(target, produce, false);
  struct stat old {};
  const bool exists = ::stat(target.path.c_str(), &old) == 0;
  // Replacing a file the user may not write would get round its protection.
  if (exists && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
    target.Fail("create", errno);
  if (exists && S_ISDIR(old.st_mode)) target.Fail("create", EISDIR);
  const std::filesystem::path targetPath(target.path);
  const std::string folderPath =
      targetPath.has_parent_path() ? targetPath.parent_path().string() : ".";
  const std::string name = targetPath.filename().string();
  FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) target.Fail("create", errno);

  const bool regular = exists && S_ISREG(old.st_mode);
  if (exists && !regular) return WriteInPlace(target, produce, false);
  if (regular && (old.st_nlink > 1 || StickyFolderKeeps(folder.Get(), old)))
    return WriteInPlace(target, produce, true);
  NewFile file(folder.Get(), target);
  if (!file.Opened()) {
    const int error = file.OpenError();
    if (regular && (error == EACCES || error == EPERM)) return WriteInPlace(target, produce, true);
    target.Fail("create", error);
  }
  produce([&](std::string_view bytes) {
    if (!WriteAll(file.Get(), bytes)) file.Fail(errno);
  });
  if (::fstatat(folder.Get(), name.c_str(), &old, 0) == 0) KeepOwnerAndMode(file, old);
  if (::fsync(file.Get()) != 0) file.Fail(errno);
  file.Commit(name);
  if (::fsync(folder.Get()) != 0) file.Fail(errno);
}
