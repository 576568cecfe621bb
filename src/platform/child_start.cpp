#include "platform/child_start.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace ks::posix {

namespace {

// In the child: a handler of ours must not run there, on its parent's memory; a signal
// that comes before the exec takes its default action, as it would after it.
void defaultHandlers() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0) continue;
    if ((old.sa_flags & SA_SIGINFO) || (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN))
      ::sigaction(sig, &dfl, nullptr);
  }
}

}  // namespace

// vfork, not fork: a fork copies the page tables of the whole process and makes each of
// its pages copy-on-write, which for a process with a few hundred megabytes resident costs
// tens of milliseconds a start, and a fault at each page it writes afterwards. The vfork
// child borrows its parent's memory until its exec instead, so its steps touch nothing the
// parent relies on: they only make system calls, and errno, which they share with the
// parent's thread, is kept by the parent around the call. Signals stay blocked from
// before the vfork until the child has put the handlers back to their defaults.
pid_t startChild(ChildSteps steps, const void* context) {
  sigset_t all, old;
  sigfillset(&all);
  if (const int e = ::pthread_sigmask(SIG_SETMASK, &all, &old)) {
    errno = e;
    return -1;
  }
  const pid_t pid = ::vfork();
  if (pid == 0) {
    defaultHandlers();
    steps(context);
    ::_exit(127);
  }
  const int e = errno;
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = e;
  return pid;
}

}  // namespace ks::posix
