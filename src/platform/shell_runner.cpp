#include "platform/shell_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_start.h"
#include "platform/file_descriptor.h"

#include "platform/terminal_signals.h"

namespace ks {

namespace {

// Gives the terminal on standard input to a process group; from the background this needs
// SIGTTOU held off.
void giveTerminalTo(pid_t group) {
  if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) == group) return;
  struct sigaction ignore {
  }, oldTtou{};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignore, &oldTtou);
  tcsetpgrp(STDIN_FILENO, group);
  sigaction(SIGTTOU, &oldTtou, nullptr);
}

// Waits until the shell has ended. A shell that stops (bash's `suspend`, `kill -STOP $$`,
// a stop signal from elsewhere) has nobody else to continue it: the program would wait for
// ever, and the user would face a terminal where nothing answers. It gets the terminal back
// as its own and goes on.
void waitForShell(pid_t pid) {
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WUNTRACED);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!WIFSTOPPED(status)) return;
    const pid_t group = getpgid(pid);
    if (group > 0) giveTerminalTo(group);
    kill(pid, SIGCONT);
  }
}

// The shell's side of the start: the signals as a shell expects them, then the shell; a
// failed exec sends its errno up the report pipe. It runs on its parent's memory (see
// startChild): system calls only.
struct ShellChild {
  const char* shell;
  int report;
};

void becomeShell(const void* context) {
  const ShellChild& c = *static_cast<const ShellChild*>(context);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
    signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execl(c.shell, c.shell, static_cast<char*>(nullptr));
  int e = errno;
  ssize_t ignored = write(c.report, &e, sizeof e);
  (void)ignored;
  _exit(127);
}

}  // namespace

std::optional<ShellFailure> runInteractiveShell(const std::string& shell) {
  // The child writes its errno here if exec fails; a successful exec closes it empty.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return ShellFailure{ShellFailure::Step::Prepare, errno, shell};
  posix::UniqueFd reportRead(fds[0]), reportWrite(fds[1]);

  // As a shell does for its child: Ctrl-C and Ctrl-\ in there do not end this program.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  terminal_signals::setInShell(true);
  const ShellChild child{shell.c_str(), reportWrite.get()};
  const pid_t pid = posix::startChild(becomeShell, &child);
  const int startErrno = errno;
  reportWrite.reset();

  int execErrno = 0;
  bool started = pid > 0;
  if (started) {
    ssize_t n;
    do n = read(reportRead.get(), &execErrno, sizeof execErrno);
    while (n < 0 && errno == EINTR);
    started = n != static_cast<ssize_t>(sizeof execErrno);
    waitForShell(pid);
  }
  reportRead.reset();
  terminal_signals::setInShell(false);

  // A shell with job control may leave the terminal to its own process group: take it back.
  giveTerminalTo(getpgrp());
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);

  if (pid < 0) return ShellFailure{ShellFailure::Step::Prepare, startErrno, shell};
  if (!started) return ShellFailure{ShellFailure::Step::Start, execErrno, shell};
  return std::nullopt;
}

}  // namespace ks
