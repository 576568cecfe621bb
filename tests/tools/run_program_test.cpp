// The tool tests' runner of other programs: what a run of each kind gives back, since every
// test of keystrip-print and of its read-back through poppler's tools stands on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

// Runs small commands through runProgram and compares the status, output and error text of each
// with a table. A program that ends by itself gives its own exit status, and one ended by a signal
// gives 128 plus the number, so 143 for SIGTERM's 15. A program that cannot be started gives 127,
// a folder that cannot be entered 126.
TEST(RunProgram, StatusFilesAndFolderOfEachKindOfRun) {
  TempDir dir;
  // Never created, so entering it must fail. Paired with a missing program it still expects 126,
  // which shows the folder is tried first.
  const std::filesystem::path missing = dir.path() / "no such folder";
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::filesystem::path cwd;
    std::string input;
    int status;
    std::string out, err;
  } cases[] = {
      {"its exit status and both outputs",
       "/bin/sh",
       {"-c", "echo out; echo err >&2; exit 3"},
       dir.path(),
       "",
       3,
       "out\n",
       "err\n"},
      {"its standard input", "/bin/cat", {}, dir.path(), "piped in", 0, "piped in", ""},
      {"in the folder given",
       "/bin/pwd",
       {},
       dir.path(),
       "",
       0,
       std::filesystem::canonical(dir.path()).string() + "\n",
       ""},
      {"found through PATH", "sh", {"-c", "exit 0"}, dir.path(), "", 0, "", ""},
      {"ended by a signal: 128 + its number",
       "/bin/sh",
       {"-c", "kill -TERM $$"},
       dir.path(),
       "",
       128 + SIGTERM,
       "",
       ""},
      {"a program that cannot be run", (dir.path() / "none").string(), {}, dir.path(), "", 127, "", ""},
      {"a program not in PATH", "keystrip-no-such-program", {}, dir.path(), "", 127, "", ""},
      {"a folder that cannot be entered", "/bin/pwd", {}, missing, "", 126, "", ""},
      {"the folder before the program", (dir.path() / "none").string(), {}, missing, "", 126, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun r = runProgram(c.program, c.args, c.cwd, c.input);
    // Compared exactly, so in the 126 and 127 cases the runner may add no message of its own to
    // either text.
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace ks::test
