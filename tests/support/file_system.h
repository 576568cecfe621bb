#pragma once
// Helpers for the tests of files on the host: what kind of node a name is, a limit on the
// size of files written, and the time since a moment.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace ks::test {

// What kind of node a name is, without following a link: "missing", "link", "fifo",
// "device", "directory", "file" or "other".
inline std::string kindOf(const std::filesystem::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) return "link";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISCHR(st.st_mode)) return "device";
  if (S_ISDIR(st.st_mode)) return "directory";
  if (S_ISREG(st.st_mode)) return "file";
  return "other";
}

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A bound for a step that must not wait for something: far above what the step takes,
// even under the sanitizers on a busy machine, and far below what a step that did wait
// would take (the 30 s print limit, a 60 s limit of a test, a command that never ends).
inline constexpr double kWaitedTooLong = 10.0;

// The size of files written is limited for as long as it is in force: a write past it
// fails with EFBIG, as on a full disk, without a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    r.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &r);
    on_ = true;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  void lift() {
    if (!on_) return;
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
    on_ = false;
  }
  ~FileSizeLimit() { lift(); }

 private:
  rlimit old_{};
  sighandler_t oldHandler_{};
  bool on_ = false;
};

}  // namespace ks::test
