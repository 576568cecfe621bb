#include "platform/bounded_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace ks::posix {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// No wait sleeps longer than this between two looks at `stop` and `peerGone`.
constexpr milliseconds kSlice{200};

// Sleeps for `ms` milliseconds or until a signal comes.
void nap(int ms) { ::poll(nullptr, 0, ms); }

}  // namespace

int millisecondsToNextLook(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()) + milliseconds(1);
  return static_cast<int>(std::clamp(left, milliseconds(0), kSlice).count());
}

int readFile(const std::string& path, std::size_t limit, std::string& out, ReadNonRegular nonRegular,
             Oversize oversize) {
  out.clear();
  // What is no regular file can block a read or never end, and opening it has effects of
  // its own (a FIFO's waiting writer let go, a serial line raised): refused unopened,
  // unless the caller reads such inputs on purpose.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return errno;
  if (S_ISDIR(named.st_mode)) return EISDIR;
  const bool streamsToo = nonRegular == ReadNonRegular::ReadIt;
  if (!S_ISREG(named.st_mode) && !streamsToo) return kNotRegularFile;
  // Opened without waiting all the same (a pipe read on purpose waits in read), and looked
  // at again: the name may have changed in between.
  UniqueFd fd = openFile(path, O_RDONLY | O_CLOEXEC | (streamsToo ? 0 : O_NONBLOCK) | O_NOCTTY);
  if (!fd) return errno;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return closeKeepingError(fd, errno);
  if (S_ISDIR(st.st_mode)) return closeKeepingError(fd, EISDIR);
  if (!S_ISREG(st.st_mode) && !streamsToo) return closeKeepingError(fd, kNotRegularFile);
  const bool refuse = oversize == Oversize::Refuse;
  if (refuse && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit)
    return closeKeepingError(fd, EFBIG);
  // One byte past the limit tells a stream that is too long.
  const std::size_t most = refuse ? limit + 1 : limit;
  char buf[65536];
  while (out.size() < most) {
    ssize_t n = ::read(fd.get(), buf, std::min(sizeof buf, most - out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return closeKeepingError(fd, errno);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  if (out.size() > limit) {
    out.clear();
    return closeKeepingError(fd, EFBIG);
  }
  return closeKeepingError(fd, 0);
}

Opened openForWriting(const std::string& path, int flags, mode_t mode, const Patience& patience) {
  const auto deadline = Clock::now() + patience.limit;
  for (;;) {
    UniqueFd fd(systemCalls().open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags, mode));
    if (fd) return {std::move(fd), 0};
    const int error = errno;
    if (error == EINTR) {
      if (asked(patience.stop)) return {{}, error};
      continue;
    }
    // ENXIO on a FIFO: no reader has opened it yet. A device says ENXIO when it is not
    // there at all, which waiting does not mend.
    struct stat st {};
    if (error != ENXIO || ::stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return {{}, error};
    if (asked(patience.stop)) return {{}, kStopped};
    if (Clock::now() >= deadline) return {{}, kStalled};
    // A reader's open cannot be waited for with poll: look again a little later.
    nap(std::min(millisecondsToNextLook(deadline), 50));
  }
}

int writeAll(int fd, std::string_view bytes, const Patience& patience) {
  auto deadline = Clock::now() + patience.limit;
  bool justPolled = false;
  while (!bytes.empty()) {
    ssize_t n = systemCalls().write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      deadline = Clock::now() + patience.limit;
      justPolled = false;
      continue;
    }
    if (n == 0) return ENOSPC;
    const int e = errno;
    if (e != EAGAIN && e != EWOULDBLOCK && e != EINTR) return e;
    if (asked(patience.stop)) return kStopped;
    if (asked(patience.peerGone)) return EPIPE;
    if (e == EINTR) continue;
    if (Clock::now() >= deadline) return kStalled;
    // A device without poll support says it is ready while it still takes nothing: then
    // wait a moment rather than ask again at once.
    if (justPolled) nap(std::min(millisecondsToNextLook(deadline), 20));
    pollfd p{fd, POLLOUT, 0};
    justPolled = ::poll(&p, 1, millisecondsToNextLook(deadline)) > 0;
  }
  return 0;
}

int writeInto(const std::string& path, std::string_view bytes, const Patience& patience) {
  Opened opened = openForWriting(path, 0, 0, patience);
  if (!opened.fd) return opened.error;
  return closeKeepingError(opened.fd, writeAll(opened.fd.get(), bytes, patience));
}

}  // namespace ks::posix
