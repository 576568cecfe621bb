#include "commands/jump_to_dos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/fixture.h"

namespace ks::test {
namespace {

class JumpToDosTest : public ProgramTest {};

// A shell that could not be started is worded in the box under the data screen: the
// reason first, then the shell, cut to the box's width; the template stays.
TEST_F(JumpToDosTest, AShellThatCouldNotStartIsWordedInTheBox) {
  struct Case {
    const char* name;
    ShellFailure failure;
    std::string line;  // row 21 from column 4
  } cases[] = {
      {"no such shell",
       {ShellFailure::Step::Start, ENOENT, "/nonexistent/shell"},
       "No such file or directory: /nonexist"},
      {"shell may not be run", {ShellFailure::Step::Start, EACCES, "/bin/sh"}, "Permission denied: /bin/sh"},
      {"no process for it", {ShellFailure::Step::Prepare, EAGAIN, "/bin/sh"}, "CANNOT START IT: Resource temporaril"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready();
    st.tpl.legend[1] = "Help";
    con.shell = [&] { return std::optional<ShellFailure>(c.failure); };
    std::vector<std::string> shown;
    con.beforeKey = [&](const Screen& s) {
      for (int r = 19; r <= 23; ++r) shown.push_back(s.text(r, 4, 36));
    };
    con.type(" ");
    jumpToDos(st.ui, st.tpl);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], "THE COMMAND INTERPRETER COULD NOT   ");
    EXPECT_EQ(shown[1], "BE STARTED:                         ");
    EXPECT_EQ(shown[2], c.line + std::string(36 - c.line.size(), ' '));
    EXPECT_EQ(shown[4], "PRESS ANY KEY TO GO ON              ");
    EXPECT_EQ(text(6, 10, 4), "Help");
    EXPECT_EQ(con.pending(), 0u);
  }
}

}  // namespace
}  // namespace ks::test
