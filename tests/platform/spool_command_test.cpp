#include "platform/spool_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "support/file_system.h"
#include "support/fixture.h"
#include "support/patience.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PosixSpoolCommand, CommandsThatEndWellBadlyEarlyOrNever) {
  TempDir dir;
  const std::string out = (dir.path() / "out").string();
  const std::string big(1 << 20, 'x');
  struct Case {
    const char* name;
    std::string command;
    int writeError;   // of writing `big`
    int finishError;  // of finish, when the write went well
  } cases[] = {
      {"reads all, status 0", "cat > '" + out + "'", 0, 0},
      {"reads all, status 1", "cat > /dev/null; exit 1", 0, EIO},
      {"reads nothing, status 0", "true", EPIPE, 0},
      {"reads 100 bytes, status 0", "head -c 100 > '" + out + "'", EPIPE, 0},
      {"never reads, never ends", "sleep 1000", ETIMEDOUT, 0},
      {"reads all, never ends", "cat > /dev/null; sleep 1000", 0, ETIMEDOUT},
  };
  // The same on each way of waiting for the end.
  for (auto watch : {posix::SpoolCommand::EndWatch::ProcessFd, posix::SpoolCommand::EndWatch::ChildSignal}) {
    SCOPED_TRACE(watch == posix::SpoolCommand::EndWatch::ProcessFd ? "pidfd" : "SIGCHLD pipe");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const auto t = Clock::now();
      posix::SpoolCommand cmd;
      ASSERT_EQ(cmd.start(c.command, watch), 0);
      EXPECT_EQ(cmd.write(big, within(500ms)), c.writeError);
      if (c.writeError == 0) {
        EXPECT_EQ(cmd.finish(within(500ms)), c.finishError);
      }
      cmd.terminate();
      EXPECT_FALSE(cmd.running());
      EXPECT_LT(secondsSince(t), kWaitedTooLong);
    }
    // Bytes that fit in the pipe, left unread by a command that ends well: it stopped early.
    for (const char* command : {"true", "head -c 100 > /dev/null"}) {
      SCOPED_TRACE(command);
      posix::SpoolCommand cmd;
      ASSERT_EQ(cmd.start(command, watch), 0);
      EXPECT_EQ(cmd.write(std::string(30000, 'y'), within(500ms)), 0);
      EXPECT_EQ(cmd.finish(within(2s)), EIO);
    }
  }
}
// The command starts with the signals of a fresh command, whatever this program blocks,
// ignores or handles; and the start leaves this program's own mask and handlers as they
// were (its child is set up with every signal blocked).
TEST(PosixSpoolCommand, TheCommandGetsFreshSignalsAndOursStayAsTheyWere) {
  TempDir dir;
  const std::string out = (dir.path() / "signals").string();
  sigset_t blocked, before, after;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
  struct sigaction handled {
  }, ignored{}, oldTerm{}, oldPipe{}, nowTerm{}, nowPipe{};
  handled.sa_handler = [](int) {};
  sigemptyset(&handled.sa_mask);
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &handled, &oldTerm), 0);
  ASSERT_EQ(::sigaction(SIGPIPE, &ignored, &oldPipe), 0);
  ::pthread_sigmask(SIG_SETMASK, nullptr, &before);
  {
    posix::SpoolCommand cmd;
    // The command's own status, not the shell's: a shell blocks every signal for a moment
    // around each command it starts.
    ASSERT_EQ(cmd.start("exec grep -E '^Sig(Blk|Ign):' /proc/self/status > '" + out + "'"), 0);
    ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
    EXPECT_EQ(cmd.finish(within(10s)), 0);
  }
  ::sigaction(SIGTERM, nullptr, &nowTerm);
  ::sigaction(SIGPIPE, nullptr, &nowPipe);
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  ::sigaction(SIGPIPE, &oldPipe, nullptr);
  ::pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
  std::vector<int> changed;  // signals blocked or let through by the start
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&after, sig) != sigismember(&before, sig)) changed.push_back(sig);
  EXPECT_EQ(changed, std::vector<int>{});
  EXPECT_EQ(nowTerm.sa_handler, handled.sa_handler);
  EXPECT_EQ(nowPipe.sa_handler, SIG_IGN);
  // Bit N-1 for signal N: nothing blocked; SIGPIPE, SIGTERM, SIGHUP, SIGINT and SIGQUIT
  // not ignored.
  const std::string said = dir.read("signals");
  const auto mask = [&](const char* name) {
    const auto at = said.find(name);
    return at == std::string::npos ? ~0ULL : std::stoull(said.substr(at + std::strlen(name)), nullptr, 16);
  };
  EXPECT_EQ(mask("SigBlk:"), 0ULL) << said;
  for (int sig : {SIGPIPE, SIGTERM, SIGHUP, SIGINT, SIGQUIT})
    EXPECT_EQ(mask("SigIgn:") & (1ULL << (sig - 1)), 0ULL) << sig << ": " << said;
}
// The program's menu comes back once the print command has ended, not at a later look: a
// command that ends as soon as its input does is done well within the 200 ms that a look
// every few tenths of a second takes, on each way of waiting. The best of up to ten runs,
// so that a busy machine does not fail it, while a wait that sleeps fails every run.
TEST(PosixSpoolCommand, ACommandThatEndsAtOnceIsDoneAtOnce) {
  for (auto watch : {posix::SpoolCommand::EndWatch::ProcessFd, posix::SpoolCommand::EndWatch::ChildSignal}) {
    SCOPED_TRACE(watch == posix::SpoolCommand::EndWatch::ProcessFd ? "pidfd" : "SIGCHLD pipe");
    double best = 60;
    for (int run = 0; run < 10 && best >= 0.1; ++run) {
      posix::SpoolCommand cmd;
      ASSERT_EQ(cmd.start("cat >/dev/null", watch), 0);
      ASSERT_EQ(cmd.write("a page\f", within(10s)), 0);
      const auto t = Clock::now();
      ASSERT_EQ(cmd.finish(within(30s)), 0);
      best = std::min(best, secondsSince(t));
    }
    EXPECT_LT(best, 0.1);
  }
}
// A command that has been stopped (one that read the terminal from the background, say)
// takes no SIGTERM until it is continued: ending it, or giving up on it at an end signal,
// must not wait for the SIGKILL that follows a second later.
// What a command writes to its standard error is kept, its last lines only: a command that
// writes far more than a pipe holds, before and after it reads its input, is neither held
// up for good nor kept whole.
TEST(PosixSpoolCommand, KeepsTheLastLinesOfItsStandardError) {
  struct Case {
    const char* name;
    std::string command;
    int finishError;
    std::vector<std::string> lines;
  } cases[] = {
      {"two lines, status 3", "cat >/dev/null; printf 'one\\ntwo\\n' >&2; exit 3", EIO, {"one", "two"}},
      {"a last line without its end, CR LF", "cat >/dev/null; printf 'a\\r\\nb' >&2; exit 1", EIO, {"a", "b"}},
      {"nothing", "cat >/dev/null; exit 1", EIO, {}},
      {"status 0, something said", "cat >/dev/null; echo note >&2", 0, {"note"}},
      // 20000 numbered lines, 108894 bytes, before it reads a byte and as much after.
      {"far more than a pipe holds",
       "seq 1 20000 >&2; cat >/dev/null; seq 1 20000 >&2; exit 1",
       EIO,
       {"19991", "19992", "19993", "19994", "19995", "19996", "19997", "19998", "19999", "20000"}},
      // Over 4096 bytes in the last ten lines: those whose beginning is lost are left out.
      {"long lines",
       "cat >/dev/null; for i in 1 2 3; do printf '%02000d\\n' $i >&2; done; exit 1",
       EIO,
       {std::string(1999, '0') + "2", std::string(1999, '0') + "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = Clock::now();
    posix::SpoolCommand cmd;
    ASSERT_EQ(cmd.start(c.command), 0);
    EXPECT_EQ(cmd.write(std::string(200000, 'p'), within(10s)), 0);
    EXPECT_EQ(cmd.finish(within(10s)), c.finishError);
    EXPECT_EQ(cmd.errorLines(), c.lines);
    EXPECT_LT(secondsSince(t), kWaitedTooLong);
  }
}
TEST(PosixSpoolCommand, AStoppedCommandIsEndedAtOnce) {
  TempDir dir;
  const std::string marker = (dir.path() / "stopping").string();
  const std::string termed = (dir.path() / "termed").string();
  struct Case {
    const char* name;
    bool viaFinish;  // ended by finish cut short by `stop`, else by terminate
  } cases[] = {{"terminate", false}, {"finish stopped by an end signal", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(marker);
    std::filesystem::remove(termed);
    posix::SpoolCommand cmd;
    // The shell notes its pid, stops itself, and says so when a SIGTERM reaches it: a
    // command that was left stopped would get only the SIGKILL, which no trap sees.
    ASSERT_EQ(cmd.start("trap \"echo > '" + termed + "'; exit 0\" TERM; echo $$ > '" + marker +
                        "'; kill -STOP $$; cat > /dev/null"),
              0);
    for (int i = 0; i < 500 && dir.read("stopping").empty(); ++i) ::usleep(10000);
    const std::string pid = dir.read("stopping");
    ASSERT_FALSE(pid.empty());
    // Wait until it has stopped: its state in /proc is T.
    auto state = [&] {
      std::ifstream stat("/proc/" + std::to_string(std::stoi(pid)) + "/stat");
      std::string line;
      std::getline(stat, line);
      const auto close = line.rfind(')');
      return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    };
    for (int i = 0; i < 500 && state() != 'T'; ++i) ::usleep(10000);
    ASSERT_EQ(state(), 'T');
    if (c.viaFinish) {
      EXPECT_EQ(cmd.finish({60s, [] { return true; }, {}}), EINTR);
    } else {
      cmd.terminate();
    }
    EXPECT_FALSE(cmd.running());
    EXPECT_TRUE(dir.exists("termed")) << "the stopped command never took the SIGTERM";
  }
}
TEST(PosixSpoolCommand, EndingItEndsItsWholePipeline) {
  TempDir dir;
  const std::string pidFile = (dir.path() / "pid").string();
  {
    posix::SpoolCommand cmd;
    // The shell forks the sleep and waits: ending the shell alone would leave it running.
    ASSERT_EQ(cmd.start("sleep 1000 & echo $! > '" + pidFile + "'; wait"), 0);
    for (int i = 0; i < 200 && dir.read("pid").empty(); ++i) ::usleep(10000);
  }  // the destructor ends it
  const pid_t sleeper = std::stoi(dir.read("pid"));
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    // Gone, or a zombie that nobody has reaped yet.
    std::string state;
    if (std::FILE* f = std::fopen(("/proc/" + std::to_string(sleeper) + "/stat").c_str(), "r")) {
      char buf[512] = {};
      std::fread(buf, 1, sizeof buf - 1, f);
      std::fclose(f);
      const char* close = std::strrchr(buf, ')');
      if (close && close[1]) state = std::string(1, close[2]);
    }
    gone = ::kill(sleeper, 0) != 0 || state == "Z";
    if (!gone) ::usleep(10000);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace ks::test
