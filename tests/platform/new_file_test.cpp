// A new file that has no name of the user's until it is whole: unnamed where the file
// system has such files, and the hidden files of killed runs removed by the next new file
// for the same name, never another program's file nor one a live process holds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/new_file.h"
#include "platform/printer_ports.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> all;
  for (const auto& e : fs::directory_iterator(dir)) all.push_back(e.path().filename().string());
  std::sort(all.begin(), all.end());
  return all;
}

void writeBytes(const posix::NewFile& file, const std::string& bytes) {
  ASSERT_EQ(::write(file.fd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(NewFile, HasNoNameUntilItIsGivenOneAndNeverTakesAnExistingName) {
  TempDir dir;
  const std::string target = (dir.path() / "OUT.PDF").string();
  posix::NewFile file;
  ASSERT_EQ(file.create(target, 0644), 0);
  writeBytes(file, "whole");
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{}) << "an unnamed file shows no name";
  EXPECT_EQ(file.hiddenPath(), "");
  dir.write("TAKEN.PDF", "another program's");
  EXPECT_EQ(file.linkAs((dir.path() / "TAKEN.PDF").string()), EEXIST);
  EXPECT_EQ(dir.read("TAKEN.PDF"), "another program's");
  EXPECT_EQ(file.linkAs(target), 0);
  EXPECT_EQ(dir.read("OUT.PDF"), "whole");
  EXPECT_EQ(file.discard().path, "");
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"OUT.PDF", "TAKEN.PDF"}));
}

TEST(NewFile, DiscardedBeforeItHasANameLeavesNothing) {
  TempDir dir;
  dir.write("KEYS.TPL", "old");
  {
    posix::NewFile file;
    ASSERT_EQ(file.create((dir.path() / "KEYS.TPL").string(), 0644), 0);
    writeBytes(file, "new");
  }
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"KEYS.TPL"});
  EXPECT_EQ(dir.read("KEYS.TPL"), "old");
}

TEST(NewFile, RenamedOverTheOldFileTheNameIsNoLongerItsToRemove) {
  TempDir dir;
  dir.write("KEYS.TPL", "old");
  const std::string target = (dir.path() / "KEYS.TPL").string();
  posix::NewFile file;
  ASSERT_EQ(file.create(target, 0644), 0);
  writeBytes(file, "new");
  ASSERT_EQ(file.renameOver(target), 0);
  EXPECT_EQ(file.hiddenPath(), "");
  EXPECT_EQ(file.discard().path, "");
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"KEYS.TPL"});
  EXPECT_EQ(dir.read("KEYS.TPL"), "new");
}

// The hidden files that killed runs left for a name go at the next new file for it; what
// another process holds, other names, and other forms of name stay.
TEST(NewFile, TheNextNewFileForANameRemovesOnlyItsOwnStaleHiddenFiles) {
  TempDir dir;
  const std::vector<std::string> kept = {
      ".KEYS.TPL.abc",        // too short a tag
      ".KEYS.TPL.ABCDEFGH",   // not a tag of the form
      ".KEYS.TPL.abcdefgh1",  // too long a tag
      ".OTHER.TPL.abcdefgh",  // another name's
      "KEYS.TPL.abcdefgh",    // not hidden
      ".KEYS.TPL.held0001",   // a live process holds it
      "KEYS.TPL",
  };
  const std::vector<std::string> stale = {".KEYS.TPL.abcdefgh", ".KEYS.TPL.0a1b2c3d"};
  for (const std::string& n : kept) dir.write(n, "kept");
  for (const std::string& n : stale) dir.write(n, "left by a killed run");
  // The holder: a child process with the file locked, as a writer holds its new file.
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = ::open((dir.path() / ".KEYS.TPL.held0001").c_str(), O_RDONLY);
    const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    char c = locked ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(release[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  {
    posix::NewFile file;
    ASSERT_EQ(file.create((dir.path() / "KEYS.TPL").string(), 0644), 0);
  }
  (void)!::write(release[1], "x", 1);
  int status = 0;
  ::waitpid(holder, &status, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  std::vector<std::string> want = kept;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names(dir.path()), want);
  for (const std::string& n : kept) EXPECT_EQ(dir.read(n), "kept") << n;
}

// Two new files for one name at once: each its own, neither removes the other's.
TEST(NewFile, TwoAtOnceForOneNameKeepTheirOwn) {
  TempDir dir;
  const std::string target = (dir.path() / "SETUP.PRT").string();
  posix::NewFile first, second;
  ASSERT_EQ(first.create(target, 0644), 0);
  writeBytes(first, "first");
  ASSERT_EQ(second.create(target, 0644), 0);
  writeBytes(second, "second");
  ASSERT_EQ(first.renameOver(target), 0);
  EXPECT_EQ(dir.read("SETUP.PRT"), "first");
  ASSERT_EQ(second.renameOver(target), 0);
  EXPECT_EQ(dir.read("SETUP.PRT"), "second");
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"SETUP.PRT"});
}

TEST(NewFile, AFolderThatIsNotThereIsSaid) {
  posix::NewFile file;
  EXPECT_EQ(file.create("/nonexistent/folder/OUT.PDF", 0644), ENOENT);
  EXPECT_FALSE(file.open());
}

}  // namespace
}  // namespace ks::test
