#pragma once
// A print command that a printer port's bytes are piped into, and how its end is waited for.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bounded_io.h"
#include "platform/file_descriptor.h"

namespace ks::posix {

// How a command is set up besides its pipe: where its standard output goes (/dev/null
// unless a descriptor is named) and whether it ends (SIGKILL) when this process does, as a
// command whose work is of no use to anyone else should.
struct CommandSetup {
  int output = -1;
  bool endsWithUs = false;
};

// A command run by /bin/sh -c with a pipe on its standard input, in its own process group
// (so that ending it ends its whole pipeline), its output going to /dev/null (or where its
// CommandSetup says) and its
// standard error into a pipe of ours, of which the last few lines are kept to tell why it
// failed. That pipe is emptied whenever a write or the wait for its end wakes up, so a
// command that writes much there is held up a moment, never for good.
class SpoolCommand {
 public:
  // How a wait for the command learns that it has ended, at once and without looking
  // again and again: the kernel's descriptor of the process (pidfd), or, where the kernel
  // has none, a byte that a SIGCHLD handler writes into a pipe. Without either (another
  // SIGCHLD handler is in place) it looks every few tenths of a second.
  enum class EndWatch { ProcessFd, ChildSignal };

  SpoolCommand() = default;
  ~SpoolCommand();  // ends a command still running, within a short bound; never throws
  SpoolCommand(const SpoolCommand&) = delete;
  SpoolCommand& operator=(const SpoolCommand&) = delete;

  // Starts the command. 0 or an errno value (of the pipe, the start of its process, or of
  // setting up the command's process group or its pipe, after which no command is left
  // running).
  // `watch` is the first choice of how its end is waited for (ProcessFd falls back to
  // ChildSignal).
  int start(const std::string& command, EndWatch watch = EndWatch::ProcessFd, const CommandSetup& setup = {});
  // Writes into its pipe (see writeAll); EPIPE once the command has ended.
  int write(std::string_view bytes, const Patience& patience);
  // Closes the pipe and waits for the command to end, within `patience`: 0 when it ended
  // with status 0 having read every byte; EIO when it ended otherwise or stopped reading
  // early (bytes left unread in the pipe); kStalled when it did not end in time, and
  // kStopped when `stop` said so: then it has been ended (SIGTERM, then SIGKILL).
  int finish(const Patience& patience);
  // Ends the command now (SIGTERM, SIGKILL a moment later when that did not end it) and
  // reaps it. Safe to call when there is none.
  void terminate();
  bool running() const { return pid_ > 0; }
  // The last lines (at most kErrorLinesKept, of at most kErrorBytesKept bytes in all) the
  // command wrote to its standard error, each without its line end, as it wrote them.
  std::vector<std::string> errorLines() const;

  static constexpr std::size_t kErrorLinesKept = 10;
  static constexpr std::size_t kErrorBytesKept = 4096;

 private:
  bool reapedNow();    // true when the command has ended (and is reaped); keeps its status
  void keepErrors();   // reads what its standard error holds now, keeping the end of it
  UniqueFd errorsFd_;  // the read end of its standard error
  std::string errors_;
  bool errorsCut_ = false;  // errors_ has lost its beginning
  // Waits until the command has ended (0, and it is reaped), `stop` says so (kStopped) or
  // `deadline` has come (kStalled).
  int waitForEnd(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& stop);
  pid_t pid_ = -1;
  UniqueFd pidFd_;            // readable once the command has ended; none without one
  bool childSignal_ = false;  // without a pidfd: woken by the SIGCHLD pipe
  UniqueFd writeFd_;
  UniqueFd readFd_;  // our own read end, to count what the command left unread
  int status_ = 0;
  bool ended_ = false;
};

}  // namespace ks::posix
