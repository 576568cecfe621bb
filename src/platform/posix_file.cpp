#include "platform/posix_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <random>

namespace ks::posix {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// No wait sleeps longer than this between two looks at `stop` and `peerGone`, so that a
// signal that came just before a wait began is seen soon all the same.
constexpr milliseconds kSlice{200};

bool asked(const std::function<bool()>& f) { return f && f(); }

// Milliseconds to the next look: the rest of the time limit, at most one slice.
int sliceUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()) + milliseconds(1);
  return static_cast<int>(std::clamp(left, milliseconds(0), kSlice).count());
}

// Sleeps for `ms` milliseconds or until a signal comes.
void nap(int ms) { ::poll(nullptr, 0, ms); }

// The kernel's descriptor of child `pid`, readable once it has ended; -1 where the kernel
// has none (before Linux 5.3).
int processFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

// The pipe that a SIGCHLD handler writes a byte into whenever a child ends, made and put in
// place once for the whole process (it lives as long as the handler does); -1 when it
// cannot be had, or when another part of the process handles or ignores SIGCHLD, which
// stays as it is.
int childSignalPipe[2] = {-1, -1};

void onChildSignal(int) {
  const int saved = errno;
  const char byte = 0;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] ssize_t n = ::write(childSignalPipe[1], &byte, 1);
  errno = saved;
}

int childSignalFd() {
  static const int fd = [] {
    struct sigaction old {};
    if (::sigaction(SIGCHLD, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
      return -1;
    if (::pipe2(childSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction sa {};
    sa.sa_handler = onChildSignal;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&sa.sa_mask);
    if (::sigaction(SIGCHLD, &sa, nullptr) != 0) {
      ::close(childSignalPipe[0]);
      ::close(childSignalPipe[1]);
      return -1;
    }
    return childSignalPipe[0];
  }();
  return fd;
}

// Reads away the wake-ups that have come: each waiter looks at its own child after it.
void drainChildSignals(int fd) {
  char bytes[64];
  while (::read(fd, bytes, sizeof bytes) > 0) {
  }
}

// Closes `fd` and gives the first failure: `error`, else that of the close.
int closeKeepingError(UniqueFd& fd, int error) {
  const int closed = fd.close();
  return error != 0 ? error : closed;
}

std::string directoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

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

// Writes into a node that is no regular file (a FIFO, a device) as it is.
int writeInto(const std::string& path, std::string_view bytes, const Patience& patience) {
  Opened opened = openForWriting(path, 0, 0, patience);
  if (!opened.fd) return opened.error;
  return closeKeepingError(opened.fd, writeAll(opened.fd.get(), bytes, patience));
}

// True when the symbolic link `link` lives on /proc, where a link is a process's open file
// (fd/1, reached as /dev/stdout or /dev/fd/1), its directory or its program: its text,
// "pipe:[1234]" or the path of a file opened for appending, is no name to go on from.
bool onProc(const std::string& link) {
  constexpr long kProcMagic = 0x9fa0;
  struct statfs fs {};
  return ::statfs(directoryOf(link).c_str(), &fs) == 0 && fs.f_type == kProcMagic;
}

// The number of this process's descriptor that `link` (a link on /proc) is, or -1.
int ownDescriptor(const std::string& link) {
  const std::string name = link.substr(link.rfind('/') + 1);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  struct stat dir {}, own {};
  if (::stat(directoryOf(link).c_str(), &dir) != 0 || ::stat("/proc/self/fd", &own) != 0) return -1;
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

// The entry of `dir` whose name equals `name` but for letter case; empty when none does.
std::string entryIgnoringCase(const std::string& dir, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return {};
  while (dirent* e = ::readdir(d.get())) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) return e->d_name;
  }
  return {};
}

}  // namespace

void UniqueFd::reset(int fd) noexcept {
  if (fd_ >= 0 && fd_ != fd) ::close(fd_);
  fd_ = fd;
}

int UniqueFd::close() noexcept {
  if (fd_ < 0) return 0;
  const int fd = release();
  return ::close(fd) != 0 && errno != EINTR ? errno : 0;
}

std::chrono::milliseconds timeLimitSetting(const char* value, std::chrono::milliseconds fallback) {
  if (!value || !*value) return fallback;
  long seconds = 0;
  for (const char* c = value; *c; ++c) {
    if (*c < '0' || *c > '9') return fallback;
    seconds = seconds * 10 + (*c - '0');
    if (seconds > 3600) return fallback;
  }
  if (seconds < 1) return fallback;
  return std::chrono::seconds(seconds);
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
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (streamsToo ? 0 : O_NONBLOCK) | O_NOCTTY));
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

int followLinks(const std::string& path, std::string& target) {
  target = path;
  // As many links as the system itself follows in one path before it says ELOOP.
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode) || onProc(target)) return 0;
    if (links == 40) return ELOOP;
    std::string buf(PATH_MAX, '\0');
    ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= buf.size()) return ENAMETOOLONG;
    buf.resize(static_cast<std::size_t>(n));
    if (buf.empty()) return ENOENT;
    target = buf.starts_with('/') ? buf : directoryOf(target) + "/" + buf;
  }
}

Opened openForWriting(const std::string& path, int flags, mode_t mode, const Patience& patience) {
  const auto deadline = Clock::now() + patience.limit;
  for (;;) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags, mode));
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
    nap(std::min(sliceUntil(deadline), 50));
  }
}

int writeAll(int fd, std::string_view bytes, const Patience& patience) {
  auto deadline = Clock::now() + patience.limit;
  bool justPolled = false;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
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
    if (justPolled) nap(std::min(sliceUntil(deadline), 20));
    pollfd p{fd, POLLOUT, 0};
    justPolled = ::poll(&p, 1, sliceUntil(deadline)) > 0;
  }
  return 0;
}

int syncDirectoryOf(const std::string& path) {
  UniqueFd fd(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return errno;
  int e = ::fsync(fd.get()) == 0 ? 0 : errno;
  // File systems that cannot sync a directory have nothing to sync.
  if (e == EINVAL || e == ENOTSUP || e == EROFS) e = 0;
  return closeKeepingError(fd, e);
}

int replaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  std::string target;
  if (int e = followLinks(path, target)) return e;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return replaceThroughProc(target, bytes, options);
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  if (exists && !S_ISREG(st.st_mode)) {
    if (options.nonRegular == NonRegular::Refuse) return kNotRegularFile;
    return writeInto(target, bytes, options.patience);
  }
  if (exists && options.refuseUnwritable && ::access(target.c_str(), W_OK) != 0) return errno;

  // A fresh name of our own: an existing file of that name (another program's temporary
  // file, one left by a killed run) is never touched, another name is tried instead.
  std::string temp;
  UniqueFd fd;
  for (int tries = 0; !fd; ++tries) {
    temp = temporaryName(target);
    fd.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, options.newFileMode));
    if (!fd && (errno != EEXIST || tries == 100)) return errno;
  }
  int e = 0;
  if (exists && ::fchmod(fd.get(), st.st_mode & 07777) != 0) e = errno;
  if (e == 0) e = writeAll(fd.get(), bytes, {});
  if (e == 0 && ::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) e = errno;
  e = closeKeepingError(fd, e);
  if (e == 0 && ::rename(temp.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    return e;
  }
  return syncDirectoryOf(target);
}

std::string findIgnoringCase(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return path;
  // Walk the components, matching each missing one without regard to letter case. The
  // first one that matches nothing ends the walk; it and the rest stay as given, so a
  // missing file in an existing directory is still told from a missing directory.
  const bool absolute = path.starts_with('/');
  std::string resolved = absolute ? "" : ".";
  std::size_t i = absolute ? 1 : 0;
  while (i < path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (!part.empty()) {
      std::string candidate = resolved + "/" + part;
      if (::lstat(candidate.c_str(), &st) != 0) {
        std::string found = entryIgnoringCase(resolved.empty() ? "/" : resolved, part);
        if (found.empty()) {
          resolved.append(1, '/').append(path, i, std::string::npos);
          break;
        }
        candidate = resolved + "/" + found;
      }
      resolved = candidate;
    }
    i = j + 1;
  }
  if (!absolute && resolved.starts_with("./")) resolved.erase(0, 2);
  return resolved;
}

// ---- SpoolCommand ------------------------------------------------------------------------

SpoolCommand::~SpoolCommand() {
  writeFd_.reset();
  terminate();
}

namespace {

// The child's side of start: its own process group, the pipe as its standard input, its
// output to /dev/null, the signals as a fresh command expects them, then the shell. A
// step that fails sends its errno up `report` and ends the child; a successful exec closes
// `report` (it is close-on-exec) with nothing written.
[[noreturn]] void reportFailure(int report) {
  const int e = errno;
  ssize_t ignored = ::write(report, &e, sizeof e);
  (void)ignored;
  ::_exit(127);
}

[[noreturn]] void becomeSpoolCommand(const std::string& command, int input, int report) {
  if (::setpgid(0, 0) != 0) reportFailure(report);
  if (::dup2(input, 0) < 0) reportFailure(report);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0 && (::dup2(null, 1) < 0 || ::dup2(null, 2) < 0)) reportFailure(report);
  // The command gets the signals' usual meaning back, whatever this program set.
  for (int sig : {SIGPIPE, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  reportFailure(report);
}

// What the child of start reported: 0 once it has become the command (`report` closed by
// its exec), else the errno value of the step that failed.
int childReport(UniqueFd& report) {
  int e = 0;
  for (;;) {
    const ssize_t n = ::read(report.get(), &e, sizeof e);
    if (n < 0 && errno == EINTR) continue;
    return n == static_cast<ssize_t>(sizeof e) ? e : 0;
  }
}

}  // namespace

int SpoolCommand::start(const std::string& command, EndWatch watch) {
  // In place before the fork, so that no end of the command comes before the handler.
  if (watch == EndWatch::ChildSignal) childSignalFd();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  UniqueFd readEnd(fds[0]), writeEnd(fds[1]);
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  UniqueFd reportRead(fds[0]), reportWrite(fds[1]);
  const pid_t pid = ::fork();
  if (pid < 0) return errno;
  if (pid == 0) becomeSpoolCommand(command, readEnd.get(), reportWrite.get());
  pid_ = pid;
  // Opened while the child cannot have been reaped yet: it names this child, ended or not.
  pidFd_.reset(watch == EndWatch::ProcessFd ? processFd(pid) : -1);
  childSignal_ = !pidFd_ && childSignalFd() >= 0;
  ended_ = false;
  status_ = 0;
  // The child is in its own group once it has reported, before anyone can signal it.
  reportWrite.reset();
  int e = childReport(reportRead);
  const int flags = e == 0 ? ::fcntl(writeEnd.get(), F_GETFL) : 0;
  if (e == 0 && (flags < 0 || ::fcntl(writeEnd.get(), F_SETFL, flags | O_NONBLOCK) != 0)) e = errno;
  if (e != 0) {
    terminate();
    return e;
  }
  readFd_ = std::move(readEnd);
  writeFd_ = std::move(writeEnd);
  return 0;
}

bool SpoolCommand::reapedNow() {
  if (ended_) return true;
  if (pid_ <= 0) return true;
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_ || (r < 0 && errno == ECHILD)) {
    status_ = r == pid_ ? status : W_EXITCODE(127, 0);
    ended_ = true;
  }
  return ended_;
}

int SpoolCommand::write(std::string_view bytes, const Patience& patience) {
  if (!writeFd_) return EBADF;
  Patience p = patience;
  // We hold a read end of the pipe ourselves, so a command that has ended gives no EPIPE:
  // a write that waits looks whether it is still there.
  p.peerGone = [this] { return reapedNow(); };
  return writeAll(writeFd_.get(), bytes, p);
}

int SpoolCommand::finish(const Patience& patience) {
  if (pid_ <= 0 && !ended_) return 0;
  writeFd_.reset();
  if (int e = waitForEnd(Clock::now() + patience.limit, patience.stop)) {
    terminate();
    return e;
  }
  int unread = 0;
  if (readFd_ && ::ioctl(readFd_.get(), FIONREAD, &unread) != 0) unread = 0;
  const int status = status_;
  terminate();  // closes our read end; the command is gone already
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || unread > 0) return EIO;
  return 0;
}

void SpoolCommand::terminate() {
  if (pid_ > 0 && !reapedNow()) {
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);
    // A stopped command (one that read the terminal from the background) takes the SIGTERM
    // only once it goes on again.
    ::kill(-pid_, SIGCONT);
    ::kill(pid_, SIGCONT);
    // A second to go of its own accord, then no choice.
    if (waitForEnd(Clock::now() + milliseconds(1000), {}) != 0) {
      ::kill(-pid_, SIGKILL);
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      ended_ = true;
      status_ = status;
    }
  }
  pid_ = -1;
  pidFd_.reset();
  readFd_.reset();
}

int SpoolCommand::waitForEnd(Clock::time_point deadline, const std::function<bool()>& stop) {
  while (!reapedNow()) {
    if (asked(stop)) return kStopped;
    if (Clock::now() >= deadline) return kStalled;
    const int signalFd = childSignal_ ? childSignalFd() : -1;
    const int fd = pidFd_ ? pidFd_.get() : signalFd;
    if (fd < 0) {
      nap(sliceUntil(deadline));
      continue;
    }
    // Wakes at the command's end, at a signal, or after a slice to look at `stop` again.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, sliceUntil(deadline)) > 0 && fd == signalFd) drainChildSignals(fd);
  }
  return 0;
}

}  // namespace ks::posix
