#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"

namespace ks::posix {

namespace {

// The number of this process's descriptor that `link` (a link on /proc) is, or -1.
int ownDescriptor(const std::string& link) {
  const std::string name = link.substr(link.rfind('/') + 1);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  struct stat dir {
  }, own{};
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
  stray_ = {};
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

  if (int e = file_.create(target, newFileMode)) return e;
  target_ = target;
  if (exists) {
    // Asked again when a signal cut it short: setting the same permissions twice is one.
    while (systemCalls().fchmod(file_.fd(), st.st_mode & 07777) != 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      abandon();
      return e;
    }
  }
  return 0;
}

int Replacement::write(std::string_view bytes) {
  if (!file_.open()) return EBADF;
  const int e = writeAll(file_.fd(), bytes, {});
  if (e != 0) abandon();
  return e;
}

Replaced Replacement::commit() {
  if (!file_.open()) return {EBADF, false, {}};
  int e = syncFile(file_.fd());
  // File systems that cannot sync a file have nothing to sync.
  if (e == EINVAL || e == EROFS) e = 0;
  if (e == 0) e = file_.renameOver(target_);
  if (e != 0) {
    abandon();
    return {e, false, stray_};
  }
  // In place: what fails from here on has not lost the file, only the word that it is on
  // the disk.
  const int closed = file_.close();
  const int synced = syncDirectoryOf(target_);
  return {closed != 0 ? closed : synced, true, {}};
}

void Replacement::abandon() noexcept {
  StrayFile left = file_.discard();
  if (!left.path.empty()) stray_ = std::move(left);
}

Replaced replaceWholeFileTelling(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  Replacement replacement;
  int e = replacement.begin(path, options.newFileMode);
  if (e == kNotRegularFile && options.nonRegular == NonRegular::WriteInto) {
    // A FIFO, a device or a process's open file: written into as it is.
    std::string target;
    if ((e = followLinks(path, target))) return {e, false, {}};
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return {replaceThroughProc(target, bytes, options), false, {}};
    return {writeInto(target, bytes, options.patience), false, {}};
  }
  if (e == 0) e = replacement.write(bytes);
  if (e == 0) return replacement.commit();
  return {e, false, replacement.stray()};
}

int replaceWholeFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  return replaceWholeFileTelling(path, bytes, options).error;
}

}  // namespace ks::posix
