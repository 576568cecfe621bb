#pragma once
// Every system call of the POSIX file layer made to fail in turn, and the process killed
// between each pair of them: the layer's table of calls (posix::systemCalls) with counting
// calls put in, and a sweep that runs one path of the program (a store, a settings save, a
// disk print, keystrip-print's -o) under each fault.
//
// The sweep runs twice: with the unnamed new files (O_TMPFILE) of the file system, and as
// on a file system without them, where a new file has a hidden name beside the old one.
// For each call of each kind the path makes (open, write, fsync, rename, directory fsync,
// close, link, unlink, fchmod) and each error (EIO, ENOSPC, EDQUOT; EINTR where the layer
// asks again):
//  - a call before the rename: the failure is reported as the path reports it, and the
//    file is the old one, whole;
//  - a call after it (the rename has put the new file in place): the path succeeds with a
//    warning that the file is written but not confirmed on the disk, and the file is the
//    new one, whole;
//  - for EINTR the path succeeds;
//  - no temporary file is left;
//  - the same path run again once the fault is gone succeeds.
// A second fault: each call before the rename fails while every removal fails too. Where
// that leaves a hidden file, the report names it, and the next run removes it.
// Then for each step N from the first call to one past the last, a child process that runs
// the path is killed (SIGKILL) just before its Nth call: the file is the old one whole up
// to the rename and the new one whole after it, never a mix, never missing. No hidden file
// is left, but where the new file has a hidden name at that moment (with unnamed files,
// only just before the rename); the next run of the path removes it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>

#include "platform/file_descriptor.h"

namespace ks::test {

enum class Call { Open, Write, Fsync, Rename, DirectoryFsync, Close, Link, Unlink, Fchmod, Mkdir, Pipe };
inline constexpr std::array kCalls{Call::Open,           Call::Write, Call::Fsync, Call::Rename,
                                   Call::DirectoryFsync, Call::Close, Call::Link,  Call::Unlink,
                                   Call::Fchmod,         Call::Mkdir, Call::Pipe};

inline const char* callName(Call c) {
  switch (c) {
    case Call::Open:
      return "open";
    case Call::Write:
      return "write";
    case Call::Fsync:
      return "fsync";
    case Call::Rename:
      return "rename";
    case Call::DirectoryFsync:
      return "directory fsync";
    case Call::Close:
      return "close";
    case Call::Link:
      return "link";
    case Call::Unlink:
      return "unlink";
    case Call::Fchmod:
      return "fchmod";
    case Call::Mkdir:
      return "mkdir";
    case Call::Pipe:
      return "pipe";
  }
  return "?";
}

inline const char* errorName(int e) {
  switch (e) {
    case EIO:
      return "EIO";
    case ENOSPC:
      return "ENOSPC";
    case EDQUOT:
      return "EDQUOT";
    case EINTR:
      return "EINTR";
  }
  return "?";
}

// While it lives, the file layer's calls are counted and may be made to fail or to end the
// process; afterwards the real calls are back.
class CallFaults {
 public:
  CallFaults() : saved_(posix::systemCalls()) {
    State& s = state();
    s = State{};
    s.real = saved_;
    s.active = true;
    posix::systemCalls() = {&faultOpen,   &faultWrite,  &faultFsync,  &faultRename, &faultClose,
                            &faultLinkat, &faultUnlink, &faultFchmod, &faultMkdir,  &faultPipe2};
  }
  ~CallFaults() {
    posix::systemCalls() = saved_;
    state().active = false;
  }
  CallFaults(const CallFaults&) = delete;
  CallFaults& operator=(const CallFaults&) = delete;

  // No fault, and the counts start again (the file system keeps or lacks unnamed files).
  void reset() {
    State& s = state();
    s.calls.clear();
    s.counts = {};
    s.failNth = 0;
    s.killStep = 0;
    s.failAllKind.reset();
  }
  // From now on the file system has no unnamed files (O_TMPFILE), as some have not: an
  // open for one fails with EOPNOTSUPP (counted as an open all the same).
  void withoutUnnamedFiles() { state().noUnnamed = true; }
  // Besides any other fault, every call of `kind` from now fails with `error`.
  void failEvery(Call kind, int error) {
    state().failAllKind = kind;
    state().failAllError = error;
  }
  // The nth call (from 1) of `kind` from now fails with `error`.
  void failNth(Call kind, int nth, int error) {
    reset();
    state().failKind = kind;
    state().failNth = nth;
    state().failError = error;
  }
  // The process is killed (SIGKILL) just before its nth call (from 1) of any kind.
  void killBefore(int step) {
    reset();
    state().killStep = step;
  }
  // The kinds of the calls made since the last reset, in order.
  const std::vector<Call>& calls() const { return state().calls; }

 private:
  struct State {
    posix::SystemCalls real{};
    bool active = false;
    std::vector<Call> calls;
    std::array<int, kCalls.size()> counts{};  // of calls, by kind
    Call failKind = Call::Open;
    int failNth = 0;
    int failError = 0;
    int killStep = 0;
    bool noUnnamed = false;
    std::optional<Call> failAllKind;
    int failAllError = 0;
  };
  static State& state() {
    static State s;
    return s;
  }
  // Counts the call; true when it is to fail (errno set).
  static bool failsNow(Call kind) {
    State& s = state();
    s.calls.push_back(kind);
    // Counted as they come: a run of many calls is not counted again at each of them.
    const int nth = ++s.counts[static_cast<std::size_t>(kind)];
    if (s.killStep != 0 && static_cast<int>(s.calls.size()) == s.killStep) ::kill(::getpid(), SIGKILL);
    if (s.failAllKind == kind) {
      errno = s.failAllError;
      return true;
    }
    if (s.failNth == 0 || kind != s.failKind || nth != s.failNth) return false;
    errno = s.failError;
    return true;
  }
  static int faultOpen(const char* path, int flags, mode_t mode) {
    if (failsNow(Call::Open)) return -1;
    if (state().noUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return state().real.open(path, flags, mode);
  }
  static int faultLinkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (failsNow(Call::Link)) return -1;
    return state().real.linkat(fromDir, from, toDir, to, flags);
  }
  static int faultUnlink(const char* path) {
    if (failsNow(Call::Unlink)) return -1;
    return state().real.unlink(path);
  }
  static int faultFchmod(int fd, mode_t mode) {
    if (failsNow(Call::Fchmod)) return -1;
    return state().real.fchmod(fd, mode);
  }
  static int faultMkdir(const char* path, mode_t mode) {
    if (failsNow(Call::Mkdir)) return -1;
    return state().real.mkdir(path, mode);
  }
  static int faultPipe2(int fds[2], int flags) {
    if (failsNow(Call::Pipe)) return -1;
    return state().real.pipe2(fds, flags);
  }
  static ssize_t faultWrite(int fd, const void* bytes, std::size_t count) {
    if (failsNow(Call::Write)) return -1;
    return state().real.write(fd, bytes, count);
  }
  static int faultFsync(int fd) {
    struct stat st {};
    const bool directory = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (failsNow(directory ? Call::DirectoryFsync : Call::Fsync)) return -1;
    return state().real.fsync(fd);
  }
  static int faultRename(const char* from, const char* to) {
    if (failsNow(Call::Rename)) return -1;
    return state().real.rename(from, to);
  }
  static int faultClose(int fd) {
    // A close that fails has closed the descriptor all the same, as on Linux.
    const bool fails = failsNow(Call::Close);
    const int e = errno;
    const int r = state().real.close(fd);
    if (!fails) return r;
    errno = e;
    return -1;
  }

  posix::SystemCalls saved_;
};

// How one run of a path under test ended: success, or the failure it reported (the drive
// error dialogue's number, or the tool's exit status and message).
struct PathOutcome {
  bool ok = false;
  int reported = 0;
  std::string message;
  // What the path told besides (a file written but not confirmed on the disk, a file its
  // clean-up left).
  std::string warning;
};

// One path of the program that writes `target` in `dir` in place of an old file.
struct FaultPath {
  std::string name;
  std::filesystem::path dir;
  std::string target;
  std::string oldBytes;
  std::function<PathOutcome()> run;
  // What the path reports for a call failing with `error`.
  std::function<void(const PathOutcome&, int error)> checkReport;
  // What it tells of a call after the rename failing with `error`: the file is written,
  // not confirmed on the disk, and why.
  std::function<void(const PathOutcome&, int error)> checkUnconfirmed;
};

// The warning of a file written but not confirmed on the disk: the file, and the reason.
inline void expectUnconfirmed(const PathOutcome& o, const std::string& file, int error) {
  EXPECT_NE(o.warning.find(
                file + " is written, but the system could not confirm that it is on the disk: " + std::strerror(error)),
            std::string::npos)
      << o.warning;
}

inline std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return "<missing>";
  // Read as a whole, not a character at a time: the sweeps read the file at every step.
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void putOldFile(const FaultPath& p) {
  std::ofstream(p.dir / p.target, std::ios::binary | std::ios::trunc) << p.oldBytes;
}

// The hidden names in the path's folder: temporary files.
inline std::vector<std::string> leftovers(const FaultPath& p) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(p.dir)) {
    const std::string n = e.path().filename().string();
    if (n.starts_with('.')) names.push_back(n);
  }
  return names;
}

// Which calls of a kind a sweep fails: each of them when there are few, else the first
// two, the middle one and the last two (a disk print writes each printed line on its own).
inline std::vector<int> callsToFail(int count) {
  if (count <= 6) {
    std::vector<int> all;
    for (int n = 1; n <= count; ++n) all.push_back(n);
    return all;
  }
  return {1, 2, count / 2, count - 1, count};
}

// Whether the sweep kills a run before its call `step` (from 1; one past the last call is
// the end of the run): before every call but the writes of a long run of them, where it
// is before the first two, the middle one and the last two, and before the call after.
inline bool killedThere(const std::vector<Call>& sequence, int step) {
  const auto at = static_cast<std::size_t>(step - 1);
  if (at >= sequence.size() || sequence[at] != Call::Write) return true;
  if (at > 0 && sequence[at - 1] != Call::Write) return true;
  std::size_t first = at, last = at;
  while (first > 0 && sequence[first - 1] == Call::Write) --first;
  while (last + 1 < sequence.size() && sequence[last + 1] == Call::Write) ++last;
  const int nth = static_cast<int>(at - first) + 1;
  for (int n : callsToFail(static_cast<int>(last - first) + 1))
    if (n == nth) return true;
  return false;
}

// The calls that a sweep does not fail with EINTR: a rename or a link cut short is not
// asked again, as it may have been done.
inline bool askedAgainOnSignal(Call kind) { return kind != Call::Rename && kind != Call::Link; }

// A line of the sweep's table: the calls of each kind the path made, and the errors tried.
inline std::string sweepTableRow(const FaultPath& p, const std::string& mode, const std::vector<Call>& sequence) {
  std::ostringstream row;
  row << p.name << " (" << mode << "):";
  for (Call kind : kCalls) {
    int count = 0;
    for (Call c : sequence) count += c == kind;
    if (count > 0) row << " " << callName(kind) << " x" << count;
  }
  int kills = 0;
  for (int step = 1; step <= static_cast<int>(sequence.size()) + 1; ++step) kills += killedThere(sequence, step);
  row << "; errors EIO ENOSPC EDQUOT, EINTR but on rename and link, each with every removal failing too; kill -9 at "
      << kills << " of " << sequence.size() + 1 << " steps";
  return row.str();
}

// Runs `p.run` under `faults` as the sweep's mode has them.
inline void applyMode(CallFaults& faults, bool unnamed) {
  if (!unnamed) faults.withoutUnnamedFiles();
}

// Runs `run` in a child of its own under the sweep's mode, killed (SIGKILL) just before its
// call number `step`; waits for it. The child's wait status, or -1 when no child was made.
// A fork, not a spawn: the child runs the path itself and must really die there.
inline int runKilledBefore(int step, bool unnamed, const std::function<void()>& run) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    CallFaults faults;
    applyMode(faults, unnamed);
    faults.killBefore(step);
    try {
      run();
    } catch (...) {
    }
    ::_exit(0);
  }
  if (pid < 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Once the fault is gone the same path succeeds, and leaves no hidden file, a stale one of
// an earlier run removed.
inline void expectCleanRun(const FaultPath& p, bool unnamed, const std::string& newBytes) {
  putOldFile(p);
  CallFaults faults;
  applyMode(faults, unnamed);
  const PathOutcome retry = p.run();
  EXPECT_TRUE(retry.ok) << retry.message;
  EXPECT_EQ(fileBytes(p.dir / p.target), newBytes);
  EXPECT_EQ(leftovers(p), std::vector<std::string>{});
}

// The sweep over `p` in one mode: every call failing in turn, with a second fault, then a
// kill at every step. The returned line describes what ran.
inline std::string sweepPathIn(const FaultPath& p, bool unnamed) {
  const std::string mode = unnamed ? "unnamed new files" : "hidden new files";
  std::vector<Call> sequence;
  std::string newBytes;
  {
    putOldFile(p);
    CallFaults faults;
    applyMode(faults, unnamed);
    const PathOutcome clean = p.run();
    sequence = faults.calls();
    EXPECT_TRUE(clean.ok) << p.name << ": the run without a fault failed: " << clean.message;
    EXPECT_EQ(clean.warning, "") << p.name;
    newBytes = fileBytes(p.dir / p.target);
    EXPECT_NE(newBytes, p.oldBytes) << p.name;
  }
  int renameAt = 0;   // the rename's place in the calls, from 1
  int createdAt = 0;  // the new file's open, from 1
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (sequence[i] == Call::Rename) renameAt = static_cast<int>(i) + 1;
  }
  EXPECT_NE(renameAt, 0) << p.name << ": no rename";
  // The last open before the rename makes the new file (an input is opened before it).
  for (int i = renameAt - 1; i >= 1; --i)
    if (sequence[static_cast<std::size_t>(i) - 1] == Call::Open) {
      createdAt = i;
      break;
    }
  // Where the new file has a hidden name, a kill or a failed removal may leave it: without
  // unnamed files from its creation to the rename, with them only just before the rename.
  const auto hiddenAt = [&](int step) { return unnamed ? step == renameAt : step > createdAt && step <= renameAt; };

  for (Call kind : kCalls) {
    std::vector<int> places;  // the place of each call of this kind among all calls
    for (std::size_t i = 0; i < sequence.size(); ++i)
      if (sequence[i] == kind) places.push_back(static_cast<int>(i) + 1);
    for (int nth : callsToFail(static_cast<int>(places.size()))) {
      const int place = places[static_cast<std::size_t>(nth) - 1];
      const bool afterRename = place > renameAt;
      for (int error : {EIO, ENOSPC, EDQUOT, EINTR}) {
        if (error == EINTR && !askedAgainOnSignal(kind)) continue;
        SCOPED_TRACE(p.name + " (" + mode + "): " + callName(kind) + " " + std::to_string(nth) + " of " +
                     std::to_string(places.size()) + " fails with " + errorName(error));
        putOldFile(p);
        {
          CallFaults faults;
          applyMode(faults, unnamed);
          faults.failNth(kind, nth, error);
          const PathOutcome o = p.run();
          if (error == EINTR) {
            EXPECT_TRUE(o.ok) << o.message;
            EXPECT_EQ(fileBytes(p.dir / p.target), newBytes);
          } else if (afterRename) {
            // In place: written, not confirmed on the disk; no failure to answer.
            EXPECT_TRUE(o.ok) << o.message;
            p.checkUnconfirmed(o, error);
            EXPECT_EQ(fileBytes(p.dir / p.target), newBytes);
          } else {
            EXPECT_FALSE(o.ok);
            p.checkReport(o, error);
            EXPECT_EQ(o.warning, "") << "nothing left to tell of";
            EXPECT_EQ(fileBytes(p.dir / p.target), p.oldBytes);
          }
          EXPECT_EQ(leftovers(p), std::vector<std::string>{});
        }
        expectCleanRun(p, unnamed, newBytes);
        // A second fault: the clean-up's removal fails too. A hidden file left is named.
        if (afterRename || error == EINTR || kind == Call::Unlink) continue;
        putOldFile(p);
        {
          CallFaults faults;
          applyMode(faults, unnamed);
          faults.failNth(kind, nth, error);
          faults.failEvery(Call::Unlink, EIO);
          const PathOutcome o = p.run();
          EXPECT_FALSE(o.ok);
          p.checkReport(o, error);
          EXPECT_EQ(fileBytes(p.dir / p.target), p.oldBytes);
          const std::vector<std::string> left = leftovers(p);
          if (hiddenAt(place) && place != createdAt) {
            EXPECT_EQ(left.size(), 1u) << "the hidden file stays when it cannot be removed";
            for (const std::string& n : left) {
              EXPECT_NE(o.warning.find(n), std::string::npos) << "not named: " << n << " in: " << o.warning;
              EXPECT_NE(o.warning.find(std::strerror(EIO)), std::string::npos) << o.warning;
            }
          } else {
            EXPECT_EQ(left, std::vector<std::string>{});
          }
        }
        expectCleanRun(p, unnamed, newBytes);
      }
    }
  }

  // Killed before each step: the old file up to the rename, the new one after it; a hidden
  // file only where the new file has its hidden name, and the next run removes it.
  const int steps = static_cast<int>(sequence.size()) + 1;
  for (int step = 1; step <= steps; ++step) {
    if (!killedThere(sequence, step)) continue;
    SCOPED_TRACE(p.name + " (" + mode + "): killed before step " + std::to_string(step) + " of " +
                 std::to_string(steps));
    putOldFile(p);
    const int status = runKilledBefore(step, unnamed, [&] { (void)p.run(); });
    EXPECT_NE(status, -1);
    if (status == -1) break;
    if (step < steps) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_EQ(fileBytes(p.dir / p.target), step <= renameAt ? p.oldBytes : newBytes);
    const std::vector<std::string> left = leftovers(p);
    if (!hiddenAt(step)) {
      EXPECT_EQ(left, std::vector<std::string>{});
    }
    EXPECT_LE(left.size(), 1u);
    expectCleanRun(p, unnamed, newBytes);
  }
  return sweepTableRow(p, mode, sequence);
}

// Runs the sweep over `p` with unnamed new files and without. The returned lines describe
// what ran.
inline std::string sweepPath(const FaultPath& p) { return sweepPathIn(p, true) + "\n" + sweepPathIn(p, false); }

}  // namespace ks::test
