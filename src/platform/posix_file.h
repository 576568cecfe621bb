#pragma once
// The small file layer under the program's drives and printer ports and under
// keystrip-print's outputs: POSIX and the standard library only. Every routine returns 0
// or an errno value instead of throwing, so each caller words its own failures.
//  - A whole file is read with a bound in size and never waits: only a regular file is
//    read, a FIFO, socket or device is refused at once.
//  - A file is replaced only by a complete new one: a uniquely named temporary file beside
//    it, written, synced, given the old file's permissions and renamed over it, then the
//    directory synced. A failure part way removes that temporary file and nothing else.
//  - A write to a pipe, a FIFO or a device never waits for ever: it gives up after a time
//    in which not one byte was taken.
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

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

// How long a printer, a FIFO or a spool command may take no byte at all, or a spool command
// go on after its last byte, before that is a fault. A printer that has to wake up, or a
// queue that has to start, may take a good while; one that has taken nothing for this long
// is not coming.
inline constexpr std::chrono::milliseconds kPrintTimeLimit{30000};

// The errno value for a name that is there but is not a regular file (a FIFO, a socket, a
// device), where only a regular file will do.
inline constexpr int kNotRegularFile = ESPIPE;
// The errno value for a write or an open that made no progress within its time limit.
inline constexpr int kStalled = ETIMEDOUT;
// The errno value for a wait that was cut short because the caller's `stop` said so.
inline constexpr int kStopped = EINTR;

// How long a blocked write, open or wait may go on, and what may cut it short.
struct Patience {
  // The longest time without progress (no byte taken, no reader come, no end of a child).
  std::chrono::milliseconds limit = kPrintTimeLimit;
  // Asked whenever a wait wakes up (at least every few tenths of a second and at once on
  // a signal); true ends the wait with kStopped. Empty: never.
  std::function<bool()> stop;
  // Asked the same way while a write waits; true means nobody will ever take the bytes
  // (the command reading the pipe has ended) and ends the write with EPIPE. Empty: never.
  std::function<bool()> peerGone;
};

// The time limit a KEYSTRIP_PRINT_TIMEOUT value names: a whole number of seconds from 1 to
// 3600. `fallback` for no value or any other one.
std::chrono::milliseconds timeLimitSetting(const char* value, std::chrono::milliseconds fallback);

// What readFile does with a name that is no regular file nor a directory.
enum class ReadNonRegular {
  Refuse,  // kNotRegularFile at once, the node never opened (the program's own files)
  ReadIt,  // read from it until its end, waiting as a command-line tool does for a pipe,
           // a FIFO or /dev/stdin (keystrip-print's inputs)
};

// What readFile does with a file longer than its limit.
enum class Oversize {
  Cut,     // reads its first `limit` bytes
  Refuse,  // EFBIG and nothing read: a regular file by its size, before a byte is read;
           // anything else once one byte more than `limit` has come
};

// Reads at most `limit` bytes of the file at `path` into `out` (a larger file is cut there
// or refused, as `oversize` says). A directory gives EISDIR.
int readFile(const std::string& path, std::size_t limit, std::string& out,
             ReadNonRegular nonRegular = ReadNonRegular::Refuse, Oversize oversize = Oversize::Cut);

// What replaceFile does when the name (after its links) is there but is not a regular file
// nor a directory: a FIFO, a socket, a device. Such a node is never renamed over.
enum class NonRegular {
  Refuse,     // fail with kNotRegularFile
  WriteInto,  // open it as it is and write the bytes into it (/dev/stdout, a pipe)
};

struct ReplaceOptions {
  NonRegular nonRegular = NonRegular::Refuse;
  // The permissions of a file that did not exist before (the umask applies); an old file's
  // own permissions are kept.
  mode_t newFileMode = 0666;
  // When set, an old file that this process may not write is refused (EACCES, EROFS) as a
  // write into it would be, instead of being replaced by a rename.
  bool refuseUnwritable = false;
  // For NonRegular::WriteInto.
  Patience patience;
};

// Replaces the file at `path` by one holding `bytes`. A symbolic link (a chain of them) is
// kept and the file it finally names is replaced; when that file does not exist it is
// created (a dangling link is written through). A link loop gives ELOOP, a directory
// EISDIR. A temporary file of an earlier run that was killed is never in the way.
// A name that is a process's open file (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is never
// renamed over: with NonRegular::WriteInto the bytes go into this process's own descriptor
// (at its offset, or appended, as its redirection says) or into a pipe or device as it is;
// otherwise it is refused (kNotRegularFile).
int replaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {});

// The name `path` finally stands for after following the symbolic links of its last
// component (a chain of them, each relative to the directory of the link): `path` itself
// when it is no link. ELOOP for a loop or a chain too long; the name may not exist. A link
// on /proc (a process's open file) is not followed: it is the name given back.
int followLinks(const std::string& path, std::string& target);

// The path with each of its components that is missing replaced by an existing one that
// differs only in letter case, as a DOS user expects a name to be found. From the first
// component that matches nothing on, the rest stays as given (so the directory of a
// missing file is still found). A relative path stays relative.
std::string findIgnoringCase(const std::string& path);

// An opened descriptor, or the errno value of the failure (then `fd` holds nothing).
struct Opened {
  UniqueFd fd;
  int error = 0;
};

// Opens `path` for writing without waiting: O_NONBLOCK stays set on the descriptor. A
// FIFO that has no reader yet is opened again until one comes, within `patience`. `flags`
// is added to O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY; `mode` is for O_CREAT.
Opened openForWriting(const std::string& path, int flags, mode_t mode, const Patience& patience);

// Writes all of `bytes` to `fd`, which may be non-blocking: when it takes nothing, waits
// for it (poll) up to `patience.limit` from the last byte taken, then gives kStalled.
int writeAll(int fd, std::string_view bytes, const Patience& patience);

// Syncs the directory that holds `path` (so that a rename in it is on the disk).
int syncDirectoryOf(const std::string& path);

// A command run by /bin/sh -c with a pipe on its standard input, in its own process group
// (so that ending it ends its whole pipeline), its output going to /dev/null.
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

  // Starts the command. 0 or an errno value (of the pipe, the fork, or of setting up the
  // command's process group or its pipe, after which no command is left running).
  // `watch` is the first choice of how its end is waited for (ProcessFd falls back to
  // ChildSignal).
  int start(const std::string& command, EndWatch watch = EndWatch::ProcessFd);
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

 private:
  bool reapedNow();  // true when the command has ended (and is reaped); keeps its status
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
