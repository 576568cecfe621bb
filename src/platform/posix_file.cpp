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
#include <cstdio>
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

int openCall(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

SystemCalls realCalls{openCall, ::write, ::fsync, ::rename, ::close};

// Opens a file; again when a signal cut the open short, which left nothing open.
int openFile(const std::string& path, int flags, mode_t mode = 0) {
  for (;;) {
    const int fd = systemCalls().open(path.c_str(), flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Syncs a file to the disk: 0 or the errno value. A sync cut short by a signal is asked
// again; one that failed is not (what it could not write may be lost already).
int syncFile(int fd) {
  for (;;) {
    if (systemCalls().fsync(fd) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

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

SystemCalls& systemCalls() { return realCalls; }

void UniqueFd::reset(int fd) noexcept {
  if (fd_ >= 0 && fd_ != fd) systemCalls().close(fd_);
  fd_ = fd;
}

int UniqueFd::close() noexcept {
  if (fd_ < 0) return 0;
  const int fd = release();
  return systemCalls().close(fd) != 0 && errno != EINTR ? errno : 0;
}

std::optional<std::chrono::milliseconds> timeLimitSetting(const char* value, std::chrono::milliseconds fallback) {
  if (!value) return fallback;
  if (!*value) return std::nullopt;
  long seconds = 0;
  for (const char* c = value; *c; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    seconds = seconds * 10 + (*c - '0');
    if (seconds > 3600) return std::nullopt;
  }
  if (seconds < 1) return std::nullopt;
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
  UniqueFd fd(openFile(path, O_RDONLY | O_CLOEXEC | (streamsToo ? 0 : O_NONBLOCK) | O_NOCTTY));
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
    nap(std::min(sliceUntil(deadline), 50));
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
    if (justPolled) nap(std::min(sliceUntil(deadline), 20));
    pollfd p{fd, POLLOUT, 0};
    justPolled = ::poll(&p, 1, sliceUntil(deadline)) > 0;
  }
  return 0;
}

int syncDirectoryOf(const std::string& path) {
  UniqueFd fd(openFile(directoryOf(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
    fd_.reset(openFile(temp_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, newFileMode));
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

int replaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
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

[[noreturn]] void becomeSpoolCommand(const std::string& command, int input, int errors, int report) {
  if (::setpgid(0, 0) != 0) reportFailure(report);
  if (::dup2(input, 0) < 0) reportFailure(report);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0 && ::dup2(null, 1) < 0) reportFailure(report);
  if (::dup2(errors, 2) < 0) reportFailure(report);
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
  // Its standard error: read without waiting, whenever we wait for something else. The
  // command's end waits as writes to a pipe do.
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  UniqueFd errorsRead(fds[0]), errorsWrite(fds[1]);
  const int readFlags = ::fcntl(errorsRead.get(), F_GETFL);
  if (readFlags < 0 || ::fcntl(errorsRead.get(), F_SETFL, readFlags | O_NONBLOCK) != 0) return errno;
  const pid_t pid = ::fork();
  if (pid < 0) return errno;
  if (pid == 0) becomeSpoolCommand(command, readEnd.get(), errorsWrite.get(), reportWrite.get());
  pid_ = pid;
  // Opened while the child cannot have been reaped yet: it names this child, ended or not.
  pidFd_.reset(watch == EndWatch::ProcessFd ? processFd(pid) : -1);
  childSignal_ = !pidFd_ && childSignalFd() >= 0;
  ended_ = false;
  status_ = 0;
  errors_.clear();
  errorsCut_ = false;
  errorsWrite.reset();
  errorsFd_ = std::move(errorsRead);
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
  p.peerGone = [this] {
    keepErrors();
    return reapedNow();
  };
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
  // What it wrote before it ended is still in the pipe.
  keepErrors();
  errorsFd_.reset();
  pid_ = -1;
  pidFd_.reset();
  readFd_.reset();
}

void SpoolCommand::keepErrors() {
  if (!errorsFd_) return;
  char buf[4096];
  // A bounded number of reads: a process of its pipeline that goes on writing there cannot
  // keep us here.
  for (int i = 0; i < 64; ++i) {
    const ssize_t n = ::read(errorsFd_.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errorsFd_.reset();
    if (n <= 0) break;
    errors_.append(buf, static_cast<std::size_t>(n));
    if (errors_.size() > kErrorBytesKept) {
      errors_.erase(0, errors_.size() - kErrorBytesKept);
      errorsCut_ = true;
    }
  }
}

std::vector<std::string> SpoolCommand::errorLines() const {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // A line whose beginning is lost is left out.
  if (errorsCut_) {
    const auto nl = errors_.find('\n');
    begin = nl == std::string::npos ? errors_.size() : nl + 1;
  }
  while (begin < errors_.size()) {
    auto end = errors_.find('\n', begin);
    if (end == std::string::npos) end = errors_.size();
    std::string line = errors_.substr(begin, end - begin);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(std::move(line));
    begin = end + 1;
  }
  if (lines.size() > kErrorLinesKept) lines.erase(lines.begin(), lines.end() - kErrorLinesKept);
  return lines;
}

int SpoolCommand::waitForEnd(Clock::time_point deadline, const std::function<bool()>& stop) {
  while (!reapedNow()) {
    // Its standard error is taken as it comes: a command that writes much there is not
    // held up until it is ended.
    keepErrors();
    if (asked(stop)) return kStopped;
    if (Clock::now() >= deadline) return kStalled;
    const int signalFd = childSignal_ ? childSignalFd() : -1;
    const int fd = pidFd_ ? pidFd_.get() : signalFd;
    // Wakes at the command's end, at a signal, when its standard error has more, or after a
    // slice to look at `stop` again (a descriptor of -1 is left out: then it only sleeps).
    pollfd p[2] = {{fd, POLLIN, 0}, {errorsFd_ ? errorsFd_.get() : -1, POLLIN, 0}};
    if (::poll(p, 2, sliceUntil(deadline)) > 0 && fd >= 0 && fd == signalFd &&
        (p[0].revents & POLLIN))
      drainChildSignals(fd);
  }
  return 0;
}

}  // namespace ks::posix
