#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/paths.h"

namespace ks::posix {

namespace {

// A name for a temporary file beside `path`: hidden, the file's own name in it (its first
// 200 bytes, so that it is no longer than the longest name a directory takes), and a
// part that differs from one try to the next and from one process to another.
std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937_64 random(std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32));
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.size() > 200) base.resize(200);
  std::uint64_t bits = random() ^ counter.fetch_add(1);
  std::string tag;
  for (int i = 0; i < 8; ++i, bits /= 36) tag += kDigits[bits % 36];
  return dir + "." + base + "." + tag;
}

// The number of this process's descriptor that `link` (a link on /proc) is, or -1.
int ownDescriptor(const std::string& link) {
  const std::string name = link.substr(link.rfind('/') + 1);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  struct stat dir {}, own {};
  if (::stat(parentFolder(link).c_str(), &dir) != 0 || ::stat("/proc/self/fd", &own) != 0) return -1;
  if (dir.st_dev != own.st_dev || dir.st_ino != own.st_ino) return -1;
  return std::stoi(name);
}

// A name that is an open file of a process (see onProc). A regular file open in this
// process is written into through that very descriptor, so the bytes land where its
// redirection put them (at its offset, or appended); anything else that is no regular file
// is opened as it is; nothing is ever renamed over. A regular file is refused unless
// `options` write into what is not one's own file.
int replaceThroughProc(const std::string& link, std::string_view bytes, const ReplaceOptions& options) {
  struct stat st {};
  if (::stat(link.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (options.nonRegular == NonRegular::Refuse) return kNotRegularFile;
  if (!S_ISREG(st.st_mode)) return writeInto(link, bytes, options.patience);
  const int own = ownDescriptor(link);
  if (own < 0) return kNotRegularFile;
  const int flags = ::fcntl(own, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return EBADF;
  UniqueFd fd(::fcntl(own, F_DUPFD_CLOEXEC, 0));
  if (!fd) return errno;
  return closeKeepingError(fd, writeAll(fd.get(), bytes, options.patience));
}

}  // namespace

int syncDirectoryOf(const std::string& path) {
  UniqueFd fd = openFile(parentFolder(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!fd) return errno;
  int e = syncFile(fd.get());
  // File systems that cannot sync a directory have nothing to sync.
  if (e == EINVAL || e == ENOTSUP || e == EROFS) e = 0;
  return closeKeepingError(fd, e);
}

int Replacement::begin(const std::string& path, mode_t newFileMode) {
  abandon();
  std::string target;
  if (int e = followLinks(path, target)) return e;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // A process's open file (see onProc): nothing to rename over.
    if (::stat(target.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  }
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  if (exists && !S_ISREG(st.st_mode)) return kNotRegularFile;
  // A file that may not be written is not replaced either: the rename would need only the
  // directory's permission, and so would undo what the file's own permissions say.
  if (exists && ::access(target.c_str(), W_OK) != 0) return errno;

  // A fresh name of our own: an existing file of that name (another program's temporary
  // file, one left by a killed run) is never touched, another name is tried instead.
  for (int tries = 0; !fd_; ++tries) {
    temp_ = temporaryName(target);
    fd_ = openFile(temp_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, newFileMode);
    if (!fd_ && (errno != EEXIST || tries == 100)) {
      const int e = errno;
      temp_.clear();
      return e;
    }
  }
  target_ = target;
  if (exists && ::fchmod(fd_.get(), st.st_mode & 07777) != 0) {
    const int e = errno;
    abandon();
    return e;
  }
  return 0;
}

int Replacement::write(std::string_view bytes) {
  if (!fd_) return EBADF;
  const int e = writeAll(fd_.get(), bytes, {});
  if (e != 0) abandon();
  return e;
}

int Replacement::commit() {
  if (!fd_) return EBADF;
  int e = syncFile(fd_.get());
  // File systems that cannot sync a file have nothing to sync.
  if (e == EINVAL || e == EROFS) e = 0;
  e = closeKeepingError(fd_, e);
  if (e == 0 && systemCalls().rename(temp_.c_str(), target_.c_str()) != 0) e = errno;
  if (e != 0) {
    abandon();
    return e;
  }
  // In place: from here on there is no temporary file to remove.
  temp_.clear();
  return syncDirectoryOf(target_);
}

void Replacement::abandon() noexcept {
  fd_.reset();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

int replaceWholeFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  Replacement replacement;
  int e = replacement.begin(path, options.newFileMode);
  if (e == kNotRegularFile && options.nonRegular == NonRegular::WriteInto) {
    // A FIFO, a device or a process's open file: written into as it is.
    std::string target;
    if ((e = followLinks(path, target))) return e;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return replaceThroughProc(target, bytes, options);
    return writeInto(target, bytes, options.patience);
  }
  if (e == 0) e = replacement.write(bytes);
  if (e == 0) e = replacement.commit();
  return e;
}

}  // namespace ks::posix
