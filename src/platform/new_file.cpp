#include "platform/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/paths.h"

namespace ks::posix {

namespace {

constexpr int kTagLength = 8;
constexpr char kTagDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// The hidden names of `path` start with this: ".NAME." (NAME cut as temporaryName cuts it).
std::string hiddenStem(const std::string& path) {
  const auto slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.size() > 200) base.resize(200);
  return "." + base + ".";
}

bool isTag(std::string_view tag) {
  return tag.size() == kTagLength && tag.find_first_not_of(kTagDigits) == std::string_view::npos;
}

// Whether an open of a folder for an unnamed file can be tried: the link that names it at
// the end goes through /proc/self/fd.
bool unnamedFilesPossible() {
  static const bool possible = ::access("/proc/self/fd", X_OK) == 0;
  return possible;
}

// An unnamed file could not be had where a named one may yet be: the file system has none
// (or the kernel none at all, which then takes the open for one of a directory), or the
// kernel refuses one for a reason of its own (EPERM in a folder that has been removed, where
// a named file then says what is really wrong).
bool tryNamedInstead(int e) { return e == EOPNOTSUPP || e == EISDIR || e == EINVAL || e == EPERM; }

// Removes a name: 0 (a name already gone too), or the errno value. Asked again when a
// signal cut it short: a name it removed meanwhile is one already gone.
int removeName(const std::string& path) {
  for (;;) {
    if (systemCalls().unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
    if (errno != EINTR) return errno;
  }
}

std::string ownLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Locks the open file for as long as this process holds it; a lock the owner's end let go.
int lockFile(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937_64 random(std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32));
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::uint64_t bits = random() ^ counter.fetch_add(1);
  std::string tag;
  for (int i = 0; i < kTagLength; ++i, bits /= 36) tag += kTagDigits[bits % 36];
  return dir + hiddenStem(path) + tag;
}

StrayFile removeStaleTemporaries(const std::string& path) {
  const std::string dir = parentFolder(path);
  const std::string stem = hiddenStem(path);
  UniqueDir d = openDirectory(dir);
  if (!d) return {};
  StrayFile first;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name = e->d_name;
    if (!name.starts_with(stem) || !isTag(name.substr(stem.size()))) continue;
    const std::string stale = dir + "/" + std::string(name);
    struct stat st {};
    if (::lstat(stale.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A file that another process still holds is its new file: left alone. One nobody
    // holds was left by a run that was killed.
    UniqueFd fd(::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) fd.reset(::open(stale.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (const int e = removeName(stale); e != 0 && first.path.empty()) first = {stale, e};
  }
  return first;
}

int NewFile::create(const std::string& path, mode_t mode) {
  (void)discard();
  path_ = path;
  (void)removeStaleTemporaries(path);
  if (unnamedFilesPossible()) {
    fd_ = openFile(parentFolder(path), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_) return lockFile(fd_.get());
    if (!tryNamedInstead(errno)) return errno;
  }
  // A hidden name of its own: an existing file of that name (another program's, or one a
  // killed run left) is never touched, another name is tried instead.
  for (int tries = 0; tries < 100; ++tries) {
    std::string hidden = temporaryName(path);
    fd_ = openFile(hidden, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (!fd_) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (const int e = lockFile(fd_.get())) {
      (void)removeName(hidden);
      fd_.reset();
      return e;
    }
    // A later run's clean-up that found it before the lock took it for a stale one and
    // removed it: a new name then.
    struct stat st {};
    if (::fstat(fd_.get(), &st) == 0 && st.st_nlink > 0) {
      hidden_ = std::move(hidden);
      return 0;
    }
    fd_.reset();
  }
  return EEXIST;
}

int NewFile::giveHiddenName() {
  if (!hidden_.empty()) return 0;
  for (int tries = 0; tries < 100; ++tries) {
    std::string hidden = temporaryName(path_);
    if (systemCalls().linkat(AT_FDCWD, ownLink(fd_.get()).c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      hidden_ = std::move(hidden);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int NewFile::linkAs(const std::string& path) {
  if (!fd_) return EBADF;
  const int r = hidden_.empty() ? systemCalls().linkat(AT_FDCWD, ownLink(fd_.get()).c_str(), AT_FDCWD, path.c_str(),
                                                       AT_SYMLINK_FOLLOW)
                                : systemCalls().linkat(AT_FDCWD, hidden_.c_str(), AT_FDCWD, path.c_str(), 0);
  return r == 0 ? 0 : errno;
}

int NewFile::renameOver(const std::string& path) {
  if (!fd_) return EBADF;
  if (const int e = giveHiddenName()) return e;
  if (systemCalls().rename(hidden_.c_str(), path.c_str()) != 0) return errno;
  hidden_.clear();
  return 0;
}

StrayFile NewFile::discard() noexcept {
  StrayFile left;
  if (!hidden_.empty()) {
    if (const int e = removeName(hidden_)) left = {hidden_, e};
  }
  hidden_.clear();
  fd_.reset();
  return left;
}

}  // namespace ks::posix
