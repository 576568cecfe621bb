#pragma once
// The small file layer under the program's drives and printer ports and under
// keystrip-print's outputs: POSIX and the standard library only. Every routine returns 0
// or an errno value instead of throwing, so each caller words its own failures.
//  - A whole file is read with a bound in size and never waits: only a regular file is
//    read, a FIFO, socket or device is refused at once.
//  - A file is replaced only by a complete new one: a uniquely named temporary file beside
//    it, written, synced, given the old file's permissions and renamed over it, then the
//    directory synced. A failure part way removes that temporary file and nothing else.
//    Its system calls go through one table (SystemCalls), where a test can make each fail.
//  - A write to a pipe, a FIFO or a device never waits for ever: it gives up after a time
//    in which not one byte was taken.
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The variable that sets the print time limit, and what it may hold; both commands refuse
// any other value with kPrintTimeoutRule rather than carry on with a limit nobody asked for.
inline constexpr char kPrintTimeoutVariable[] = "KEYSTRIP_PRINT_TIMEOUT";
inline constexpr char kPrintTimeoutRule[] =
    "KEYSTRIP_PRINT_TIMEOUT must be a whole number of seconds from 1 to 3600 (without it the limit is 30)";

// The time limit a KEYSTRIP_PRINT_TIMEOUT value names: a whole number of seconds from 1 to
// 3600. `fallback` when the variable is not set (a null `value`); nothing for any other
// value, the empty one included.
std::optional<std::chrono::milliseconds> timeLimitSetting(const char* value, std::chrono::milliseconds fallback);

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
  // For NonRegular::WriteInto.
  Patience patience;
};

// A new file being written in the place of the one a name stands for, beside it under a
// hidden name of its own, and put in its place (renamed over it) only by commit, once it
// is whole and on the disk. Gone without a commit, or after a step that failed, it is
// removed again: the old file stays as it was and nothing is left behind.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement() { abandon(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Begins replacing the regular file that `path` finally names (see replaceFile), or
  // creating it with `newFileMode`. 0, or the errno value: kNotRegularFile for a name
  // that is there but no regular file (a FIFO, a socket, a device, a process's open file),
  // EISDIR, ELOOP, and EACCES or EROFS for an old file this process may not write, which
  // is refused as a write into it would be rather than renamed over.
  int begin(const std::string& path, mode_t newFileMode);
  // Adds bytes to the new file. A failure abandons it.
  int write(std::string_view bytes);
  // Syncs the new file, closes it, renames it over the old one and syncs the directory.
  // A failure before the rename abandons it; one of the directory's sync comes after the
  // new file is in place (it is then the file, whole, but perhaps not yet on the disk).
  int commit();
  // Removes the new file; the old one stays. Safe to call at any time.
  void abandon() noexcept;
  // Between a begin that worked and the commit or abandon.
  bool pending() const { return static_cast<bool>(fd_); }

 private:
  std::string target_;
  std::string temp_;
  UniqueFd fd_;
};

// Replaces the file at `path` by one holding `bytes`. A symbolic link (a chain of them) is
// kept and the file it finally names is replaced; when that file does not exist it is
// created (a dangling link is written through). A link loop gives ELOOP, a directory
// EISDIR. An old file this process may not write is refused (EACCES, EROFS), as a write
// into it would be. A temporary file of an earlier run that was killed is never in the way.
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

// The system calls by which this layer opens, writes, syncs, renames and closes files, in
// one table: the real calls, unless a test puts its own in, to make the Nth one of a kind
// fail or to end the process between two of them. A call through it costs one indirect
// jump. Nothing else of the program changes it.
struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*close)(int fd);
};
SystemCalls& systemCalls();

// A command run by /bin/sh -c with a pipe on its standard input, in its own process group
// (so that ending it ends its whole pipeline), its output going to /dev/null and its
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
  // The last lines (at most kErrorLinesKept, of at most kErrorBytesKept bytes in all) the
  // command wrote to its standard error, each without its line end, as it wrote them.
  std::vector<std::string> errorLines() const;

  static constexpr std::size_t kErrorLinesKept = 10;
  static constexpr std::size_t kErrorBytesKept = 4096;

 private:
  bool reapedNow();  // true when the command has ended (and is reaped); keeps its status
  void keepErrors();  // reads what its standard error holds now, keeping the end of it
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
