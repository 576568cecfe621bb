#include "platform/spool_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_start.h"

namespace ks::posix {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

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
    if (::sigaction(SIGCHLD, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) return -1;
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

// The child's side of start: its own process group, the pipe as its standard input, its
// output to /dev/null, the signals as a fresh command expects them, then the shell. A
// step that fails sends its errno up `report` and ends the child; a successful exec closes
// `report` (it is close-on-exec) with nothing written. It runs on its parent's memory (see
// startChild): system calls only, on what start made ready.
struct SpoolChild {
  const char* command;
  int input, errors, report;
  CommandSetup setup;
  pid_t parent;
};

[[noreturn]] void reportFailure(int report) {
  const int e = errno;
  ssize_t ignored = ::write(report, &e, sizeof e);
  (void)ignored;
  ::_exit(127);
}

void becomeSpoolCommand(const void* context) {
  const SpoolChild& c = *static_cast<const SpoolChild*>(context);
  if (c.setup.endsWithUs) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) reportFailure(c.report);
    // A parent that ended before the line above is not waited for.
    if (::getppid() != c.parent) ::_exit(127);
  }
  if (::setpgid(0, 0) != 0) reportFailure(c.report);
  if (::dup2(c.input, 0) < 0) reportFailure(c.report);
  const int output = c.setup.output >= 0 ? c.setup.output : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (output >= 0 && ::dup2(output, 1) < 0) reportFailure(c.report);
  if (::dup2(c.errors, 2) < 0) reportFailure(c.report);
  // The command gets the signals' usual meaning back, whatever this program set.
  for (int sig : {SIGPIPE, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execl("/bin/sh", "sh", "-c", c.command, static_cast<char*>(nullptr));
  reportFailure(c.report);
}

// A pipe whose ends close on exec; made again when a signal cut the call short.
int makePipe(int fds[2]) {
  for (;;) {
    if (systemCalls().pipe2(fds, O_CLOEXEC) == 0) return 0;
    if (errno != EINTR) return errno;
  }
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

SpoolCommand::~SpoolCommand() {
  writeFd_.reset();
  terminate();
}

int SpoolCommand::start(const std::string& command, EndWatch watch, const CommandSetup& setup) {
  // In place before the child starts, so that no end of the command comes before the handler.
  if (watch == EndWatch::ChildSignal) childSignalFd();
  int fds[2];
  if (int e = makePipe(fds)) return e;
  UniqueFd readEnd(fds[0]), writeEnd(fds[1]);
  if (int e = makePipe(fds)) return e;
  UniqueFd reportRead(fds[0]), reportWrite(fds[1]);
  // Its standard error: read without waiting, whenever we wait for something else. The
  // command's end waits as writes to a pipe do.
  if (int e = makePipe(fds)) return e;
  UniqueFd errorsRead(fds[0]), errorsWrite(fds[1]);
  const int readFlags = ::fcntl(errorsRead.get(), F_GETFL);
  if (readFlags < 0 || ::fcntl(errorsRead.get(), F_SETFL, readFlags | O_NONBLOCK) != 0) return errno;
  const SpoolChild child{command.c_str(), readEnd.get(), errorsWrite.get(), reportWrite.get(), setup, ::getpid()};
  const pid_t pid = startChild(becomeSpoolCommand, &child);
  if (pid < 0) return errno;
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
    if (::poll(p, 2, millisecondsToNextLook(deadline)) > 0 && fd >= 0 && fd == signalFd && (p[0].revents & POLLIN))
      drainChildSignals(fd);
  }
  return 0;
}

}  // namespace ks::posix
