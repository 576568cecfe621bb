#include "platform/shell_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "support/fixture.h"

namespace ks::test {
namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ShellCase {
  const char* name;
  const char* body;  // the fake shell's commands after "#!/bin/sh"; $DIR is its folder
  const char* left;  // what it left in $DIR/out
};

// Each fake shell writes its process id first, so that a run that hangs can be ended.
const ShellCase kShells[] = {
    {"ends_at_once", "echo done >\"$DIR/out\"", "done\n"},
    {"stops_itself_once", "kill -STOP $$\necho resumed >\"$DIR/out\"", "resumed\n"},
    {"stops_itself_twice", "kill -STOP $$\nkill -STOP $$\necho twice >\"$DIR/out\"", "twice\n"},
    {"stopped_by_tstp", "kill -TSTP $$\necho after-tstp >\"$DIR/out\"", "after-tstp\n"},
};

void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.name; }

class ShellRunnerTest : public ::testing::TestWithParam<ShellCase> {};

TEST_P(ShellRunnerTest, WaitsUntilTheShellHasEnded) {
  TempDir dir;
  const std::string shell = (dir.path() / "fake-shell").string();
  {
    std::ofstream script(shell);
    script << "#!/bin/sh\nDIR='" << dir.path().string() << "'\necho $$ >\"$DIR/pid\"\n" << GetParam().body << "\n";
  }
  chmod(shell.c_str(), 0755);

  auto run = std::async(std::launch::async, [&] { return runInteractiveShell(shell); });
  if (run.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Still waiting for a stopped shell: end it, so that the run comes back, and fail.
    kill(std::stoi(readAll(dir.path() / "pid")), SIGKILL);
    run.wait();
    FAIL() << "the shell runner still waited after 5 s";
  }
  const std::optional<ShellFailure> failure = run.get();
  EXPECT_FALSE(failure) << failure->error;
  EXPECT_EQ(readAll(dir.path() / "out"), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellRunnerTest, ::testing::ValuesIn(kShells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellRunner, AShellThatCannotBeStartedIsReported) {
  const std::optional<ShellFailure> failure = runInteractiveShell("/nonexistent/shell");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->step, ShellFailure::Step::Start);
  EXPECT_EQ(failure->error, ENOENT);
  EXPECT_EQ(failure->shell, "/nonexistent/shell");
}

}  // namespace
}  // namespace ks::test
