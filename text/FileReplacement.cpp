#include "text/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <utility>

#include "text/FileBytes.h"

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

// The file being written in the target's folder: without a name until it
// is committed, or under a hidden temporary name that goes on every way out
// but the commit.
class NewFile {
 public:
  NewFile(int folder, const std::string& path) : folder_(folder), path_(path) {
    // 0666: open applies the umask, so it is never changed to learn it.
    file_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      WithFreeName(name_, [&](const std::string& name) {
        file_ = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        return file_ >= 0;
      });
    }
    if (file_ < 0) RaiseFileFault("create", path, errno);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (file_ >= 0) ::close(file_);
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }

  int Get() const { return file_; }
  [[noreturn]] void Fail(int errorNumber) const { RaiseFileFault("create", path_, errorNumber); }

  // Gives the written file the target's name: an unnamed file gets a hidden
  // name first, which the rename then moves over the target.
  void Commit(const std::string& target) {
    if (name_.empty() &&
        !WithFreeName(name_, [&](const std::string& name) { return LinkUnnamed(name); })) {
      name_.clear();
      Fail(errno);
    }
    const int fd = std::exchange(file_, -1);
    if (::close(fd) != 0) Fail(errno);
    if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) Fail(errno);
    name_.clear();
  }

 private:
  // Linking by the descriptor itself needs a privilege; the path of the
  // descriptor in /proc does not.
  bool LinkUnnamed(const std::string& name) const {
    if (::linkat(file_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT && errno != EPERM) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(file_);
    return ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }

  int folder_;
  const std::string& path_;
  int file_ = -1;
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

}  // namespace

void ReplaceFile(const std::string& path, const std::function<void(const ByteSink&)>& produce) {
  // Replacing a file the user may not write would get round its protection.
  if (::faccessat(AT_FDCWD, path.c_str(), F_OK, 0) == 0 &&
      ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    RaiseFileFault("create", path, errno);
  }
  const std::filesystem::path target(path);
  const std::string folderPath = target.has_parent_path() ? target.parent_path().string() : ".";
  const std::string name = target.filename().string();
  FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) RaiseFileFault("create", path, errno);

  NewFile file(folder.Get(), path);
  produce([&](std::string_view bytes) {
    if (!WriteAll(file.Get(), bytes)) file.Fail(errno);
  });
  struct stat old {};
  if (::fstatat(folder.Get(), name.c_str(), &old, 0) == 0) KeepOwnerAndMode(file, old);
  if (::fsync(file.Get()) != 0) file.Fail(errno);
  file.Commit(name);
  if (::fsync(folder.Get()) != 0) file.Fail(errno);
}
