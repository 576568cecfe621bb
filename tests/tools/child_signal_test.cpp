// keystrip-print started by a parent that ignores SIGCHLD (which a child inherits through
// exec) puts the signal back to its default, as the full-screen program does, so that a
// child of its own is never reaped behind its back.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

// The signals process `pid` ignores, as /proc shows them (bit N-1 for signal N).
unsigned long long ignoredSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigIgn:")) return std::stoull(line.substr(7), nullptr, 16);
  return ~0ULL;
}

TEST(KeystripPrintSignals, SigchldIgnoredByTheParentIsPutBackToItsDefault) {
  TempDir dir;
  const std::string fifo = (dir.path() / "input").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGCHLD, SIG_IGN);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(KEYSTRIP_PRINT_BINARY, "keystrip-print", "-f", "text", fifo.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The tool opens its input only after its start: once our end of the FIFO meets its
  // reader, the tool's signals are as it has set them. Looked for within ten seconds.
  int writer = -1;
  for (int tries = 0; tries < 1000 && writer < 0; ++tries) {
    writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer < 0 && errno == ENXIO)
      ::poll(nullptr, 0, 10);
    else if (writer < 0)
      break;
  }
  ASSERT_GE(writer, 0) << "keystrip-print never opened its input";
  EXPECT_EQ(ignoredSignals(pid) & (1ULL << (SIGCHLD - 1)), 0U) << "SIGCHLD is still ignored";
  ::close(writer);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An empty input is no template: a failed run, not a crash.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

}  // namespace
}  // namespace ks::test
