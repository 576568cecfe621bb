#pragma once
// Reads and writes that never wait for ever. A whole file is read with a bound in size,
// and only a regular file unless the caller reads streams on purpose; a write to a pipe, a
// FIFO or a device gives up after a time in which not one byte was taken. Every routine
// returns 0 or an errno value instead of throwing, so each caller words its own failures.
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/print_time_limit.h"

namespace ks::posix {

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

// True when `question` is there and says yes (a Patience's stop or peerGone).
inline bool asked(const std::function<bool()>& question) { return question && question(); }

// Milliseconds a wait may sleep before it looks at `stop` and `peerGone` again: the rest
// of the time to `deadline`, at most a few tenths of a second, so that a signal that came
// just before a wait began is seen soon all the same.
int millisecondsToNextLook(std::chrono::steady_clock::time_point deadline);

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

// Opens the node at `path` as it is (a FIFO, a device) and writes all of `bytes` into it.
int writeInto(const std::string& path, std::string_view bytes, const Patience& patience);

}  // namespace ks::posix
