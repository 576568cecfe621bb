/*
 * Checks two path helpers against tables of cases: posix::followLinks on real symlinks in a
 * temporary directory, and posix::parentFolder on bare strings, with no files made. The checks are
 * EXPECTs, so one failing row does not stop the later ones.
 */
#include "platform/paths.h"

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

namespace ks::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PosixFollowLinks, ChainsDanglingLinksAndLoops) {
  TempDir dir;
  const fs::path d = dir.path();
  dir.write("REAL", "r");
  fs::create_directory(d / "SUB");
  fs::create_symlink("REAL", d / "ONE");
  fs::create_symlink("ONE", d / "TWO");
  // A relative link counts from the folder that holds it: SUB/UP gives SUB/../REAL, with the ".."
  // kept because the targets are compared as text.
  fs::create_symlink("../REAL", d / "SUB" / "UP");
  fs::create_symlink("GONE", d / "DANGLING");
  // Each link names the other, so following them never reaches a final name and must end in ELOOP.
  fs::create_symlink("LOOPB", d / "LOOPA");
  fs::create_symlink("LOOPA", d / "LOOPB");
  struct Case {
    const char* name;
    fs::path path;
    int error;
    fs::path target;
  } cases[] = {
      {"no link", d / "REAL", 0, d / "REAL"},
      {"missing", d / "NEW", 0, d / "NEW"},
      {"one link", d / "ONE", 0, d / "REAL"},
      {"a chain", d / "TWO", 0, d / "REAL"},
      {"relative to the link's directory", d / "SUB" / "UP", 0, d / "SUB" / ".." / "REAL"},
      {"dangling", d / "DANGLING", 0, d / "GONE"},
      {"loop", d / "LOOPA", ELOOP, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string target;
    EXPECT_EQ(posix::followLinks(c.path.string(), target), c.error);
    // After an error the content of target is left open.
    if (c.error == 0) {
      EXPECT_EQ(target, c.target.string());
    }
  }
}

// The folder of a name, as the replacement syncs it and a missing file is told from a
// missing folder by it.
TEST(PosixParentFolder, BareNamesRootAndDeeperNames) {
  // The folder is what precedes the last slash, so "/a/b/" gives "/a/b", where dirname would give
  // "/a"; without a slash it is ".".
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"FILE.KEY", "."}, {"/FILE.KEY", "/"}, {"/a/FILE.KEY", "/a"}, {"a/b/FILE.KEY", "a/b"}, {"./FILE.KEY", "."},
      {"/a/b/", "/a/b"}, {"", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(posix::parentFolder(c.path), c.folder) << '"' << c.path << '"';
}

}  // namespace
}  // namespace ks::test
