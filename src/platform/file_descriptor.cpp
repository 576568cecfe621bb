/*
 * Opens, syncs and closes files through one changeable table of system calls, which UniqueFd's own
 * closing uses too; only directory streams bypass it.
 */
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ks::posix {

namespace {

// open is variadic, so its address does not fit the table's three-parameter pointer.
int openCall(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

SystemCalls realCalls{openCall, ::write, ::fsync, ::rename, ::close, ::linkat, ::unlink, ::fchmod, ::mkdir, ::pipe2};

}  // namespace

SystemCalls& systemCalls() { return realCalls; }

void UniqueFd::reset(int fd) noexcept {
  // Resetting to the descriptor already held must not close it.
  if (fd_ >= 0 && fd_ != fd) systemCalls().close(fd_);
  fd_ = fd;
}

int UniqueFd::close() noexcept {
  if (fd_ < 0) return 0;
  // Given up before the close, so the destructor cannot close a number that may by then be reused.
  const int fd = release();
  return systemCalls().close(fd) != 0 && errno != EINTR ? errno : 0;
}

UniqueDir openDirectory(const std::string& path) { return UniqueDir(::opendir(path.c_str())); }

UniqueFd openFile(const std::string& path, int flags, mode_t mode) {
  for (;;) {
    const int fd = systemCalls().open(path.c_str(), flags, mode);
    if (fd >= 0 || errno != EINTR) return UniqueFd(fd);
  }
}

int syncFile(int fd) {
  for (;;) {
    if (systemCalls().fsync(fd) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int closeKeepingError(UniqueFd& fd, int error) {
  const int closed = fd.close();
  return error != 0 ? error : closed;
}

}  // namespace ks::posix
