#pragma once
// The owners of what the file layer opens, and the table of system calls it opens, writes,
// syncs, renames and closes files by. POSIX and the standard library only.
#include <dirent.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace ks::posix {

// The one owner of an open file descriptor: it closes the descriptor when it goes, and can
// be moved but not copied, so no descriptor is closed twice or left open.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) noexcept : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held (a failure is not reported) and holds `fd` instead.
  void reset(int fd = -1) noexcept;
  // Closes the descriptor now: 0, or the errno value of a close that failed (an EINTR
  // counts as closed, as it is on Linux). Nothing is held afterwards either way.
  int close() noexcept;

 private:
  int fd_ = -1;
};

// The owner of an open directory stream: closed when it goes.
struct DirectoryCloser {
  void operator()(DIR* d) const noexcept { ::closedir(d); }
};
using UniqueDir = std::unique_ptr<DIR, DirectoryCloser>;
// The directory at `path` opened for reading its entries; empty (errno set) when it cannot be.
UniqueDir openDirectory(const std::string& path);

// The system calls by which this layer opens, writes, syncs, renames, links, removes and
// closes files, sets their permissions and makes folders and pipes, in one table: the real
// calls, unless a test puts its own in, to make the Nth one of a kind fail or to end the
// process between two of them. A call through it costs one indirect
// jump. Nothing else of the program changes it.
struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*close)(int fd);
  int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags);
  int (*unlink)(const char* path);
  int (*fchmod)(int fd, mode_t mode);
  int (*mkdir)(const char* path, mode_t mode);
  int (*pipe2)(int fds[2], int flags);
};
SystemCalls& systemCalls();

// Opens a file through the table; again when a signal cut the open short, which left
// nothing open. The descriptor, or none with errno set.
UniqueFd openFile(const std::string& path, int flags, mode_t mode = 0);

// Syncs a file to the disk: 0 or the errno value. A sync cut short by a signal is asked
// again; one that failed is not (what it could not write may be lost already).
int syncFile(int fd);

// Closes `fd` and gives the first failure: `error`, else that of the close.
int closeKeepingError(UniqueFd& fd, int error);

}  // namespace ks::posix
