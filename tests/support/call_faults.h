#pragma once
// Every system call of the POSIX file layer made to fail in turn, and the process killed
// between each pair of them: the layer's table of calls (posix::systemCalls) with counting
// calls put in, and a sweep that runs one path of the program (a store, a settings save, a
// disk print, keystrip-print's -o) under each fault.
//
// For each call of each kind the path makes (open, write, fsync, rename, directory fsync,
// close) and each error (EIO, ENOSPC, EDQUOT; EINTR where the layer asks again):
//  - the failure is reported as the path reports it, or, for EINTR, the path succeeds;
//  - the file is the old one, whole, when the call failed before the rename, and the new
//    one, whole, after it (the rename has put it in place);
//  - no temporary file is left;
//  - the same path run again once the fault is gone succeeds.
// Then for each step N from the first call to one past the last, a child process that runs
// the path is killed (SIGKILL) just before its Nth call: the file is the old one whole up
// to the rename and the new one whole after it, never a mix, never missing.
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
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_descriptor.h"

namespace ks::test {

enum class Call { Open, Write, Fsync, Rename, DirectoryFsync, Close };
inline constexpr std::array kCalls{Call::Open, Call::Write, Call::Fsync, Call::Rename, Call::DirectoryFsync, Call::Close};

inline const char* callName(Call c) {
  switch (c) {
    case Call::Open: return "open";
    case Call::Write: return "write";
    case Call::Fsync: return "fsync";
    case Call::Rename: return "rename";
    case Call::DirectoryFsync: return "directory fsync";
    case Call::Close: return "close";
  }
  return "?";
}

inline const char* errorName(int e) {
  switch (e) {
    case EIO: return "EIO";
    case ENOSPC: return "ENOSPC";
    case EDQUOT: return "EDQUOT";
    case EINTR: return "EINTR";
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
    posix::systemCalls() = {&faultOpen, &faultWrite, &faultFsync, &faultRename, &faultClose};
  }
  ~CallFaults() {
    posix::systemCalls() = saved_;
    state().active = false;
  }
  CallFaults(const CallFaults&) = delete;
  CallFaults& operator=(const CallFaults&) = delete;

  // No fault, and the counts start again.
  void reset() {
    State& s = state();
    s.calls.clear();
    s.failNth = 0;
    s.killStep = 0;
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
    Call failKind = Call::Open;
    int failNth = 0;
    int failError = 0;
    int killStep = 0;
  };
  static State& state() {
    static State s;
    return s;
  }
  // Counts the call; true when it is to fail (errno set).
  static bool failsNow(Call kind) {
    State& s = state();
    s.calls.push_back(kind);
    if (s.killStep != 0 && static_cast<int>(s.calls.size()) == s.killStep) ::kill(::getpid(), SIGKILL);
    if (s.failNth == 0 || kind != s.failKind) return false;
    int nth = 0;
    for (Call c : s.calls) nth += c == kind;
    if (nth != s.failNth) return false;
    errno = s.failError;
    return true;
  }
  static int faultOpen(const char* path, int flags, mode_t mode) {
    if (failsNow(Call::Open)) return -1;
    return state().real.open(path, flags, mode);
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
};

inline std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), {}};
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

// A line of the sweep's table: the calls of each kind the path made, and the errors tried.
inline std::string sweepTableRow(const FaultPath& p, const std::vector<Call>& sequence) {
  std::ostringstream row;
  row << p.name << ":";
  for (Call kind : kCalls) {
    int count = 0;
    for (Call c : sequence) count += c == kind;
    row << " " << callName(kind) << " x" << count;
  }
  int kills = 0;
  for (int step = 1; step <= static_cast<int>(sequence.size()) + 1; ++step) kills += killedThere(sequence, step);
  row << "; errors EIO ENOSPC EDQUOT, EINTR but on rename; kill -9 at " << kills << " of "
      << sequence.size() + 1 << " steps";
  return row.str();
}

// Runs the sweep over `p`: every call failing in turn, then a kill at every step. The
// returned line describes what ran.
inline std::string sweepPath(const FaultPath& p) {
  std::vector<Call> sequence;
  std::string newBytes;
  {
    putOldFile(p);
    CallFaults faults;
    const PathOutcome clean = p.run();
    sequence = faults.calls();
    EXPECT_TRUE(clean.ok) << p.name << ": the run without a fault failed: " << clean.message;
    newBytes = fileBytes(p.dir / p.target);
    EXPECT_NE(newBytes, p.oldBytes) << p.name;
  }
  int renameAt = 0;  // the rename's place in the calls, from 1
  for (std::size_t i = 0; i < sequence.size(); ++i)
    if (sequence[i] == Call::Rename) renameAt = static_cast<int>(i) + 1;
  EXPECT_NE(renameAt, 0) << p.name << ": no rename";

  for (Call kind : kCalls) {
    std::vector<int> places;  // the place of each call of this kind among all calls
    for (std::size_t i = 0; i < sequence.size(); ++i)
      if (sequence[i] == kind) places.push_back(static_cast<int>(i) + 1);
    for (int nth : callsToFail(static_cast<int>(places.size()))) {
      for (int error : {EIO, ENOSPC, EDQUOT, EINTR}) {
        // A rename cut short is not asked again: it may have been done.
        if (error == EINTR && kind == Call::Rename) continue;
        SCOPED_TRACE(p.name + ": " + callName(kind) + " " + std::to_string(nth) + " of " +
                     std::to_string(places.size()) + " fails with " + errorName(error));
        putOldFile(p);
        CallFaults faults;
        faults.failNth(kind, nth, error);
        const PathOutcome o = p.run();
        const bool afterRename = places[static_cast<std::size_t>(nth) - 1] > renameAt;
        if (error == EINTR) {
          EXPECT_TRUE(o.ok) << o.message;
          EXPECT_EQ(fileBytes(p.dir / p.target), newBytes);
        } else {
          EXPECT_FALSE(o.ok);
          p.checkReport(o, error);
          EXPECT_EQ(fileBytes(p.dir / p.target), afterRename ? newBytes : p.oldBytes);
        }
        EXPECT_EQ(leftovers(p), std::vector<std::string>{});
        // Once the fault is gone the same path succeeds.
        faults.reset();
        putOldFile(p);
        const PathOutcome retry = p.run();
        EXPECT_TRUE(retry.ok) << retry.message;
        EXPECT_EQ(fileBytes(p.dir / p.target), newBytes);
        EXPECT_EQ(leftovers(p), std::vector<std::string>{});
      }
    }
  }

  // Killed before each step: the old file up to the rename, the new one after it. A
  // killed run may leave its temporary file; that is cleared before the next step.
  const int steps = static_cast<int>(sequence.size()) + 1;
  for (int step = 1; step <= steps; ++step) {
    if (!killedThere(sequence, step)) continue;
    SCOPED_TRACE(p.name + ": killed before step " + std::to_string(step) + " of " + std::to_string(steps));
    for (const std::string& n : leftovers(p)) std::filesystem::remove(p.dir / n);
    putOldFile(p);
    const pid_t pid = ::fork();
    if (pid == 0) {
      CallFaults faults;
      faults.killBefore(step);
      try {
        (void)p.run();
      } catch (...) {
      }
      ::_exit(0);
    }
    EXPECT_GT(pid, 0);
    if (pid < 0) break;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (step < steps) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_EQ(fileBytes(p.dir / p.target), step <= renameAt ? p.oldBytes : newBytes);
  }
  for (const std::string& n : leftovers(p)) std::filesystem::remove(p.dir / n);
  return sweepTableRow(p, sequence);
}

}  // namespace ks::test
