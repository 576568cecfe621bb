#include "platform/file_replacement.h"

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

#include "support/call_faults.h"
#include "support/file_system.h"
#include "support/fixture.h"
#include "support/patience.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The names in a directory, hidden ones included.
std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(PosixReplaceFile, ReplacesWholeKeepingPermissionsAndLinks) {
  TempDir dir;
  const fs::path d = dir.path();
  dir.write("OLD", "the old file, whole");
  ::chmod((d / "OLD").c_str(), 0640);
  ASSERT_EQ(posix::replaceWholeFile((d / "OLD").string(), "new"), 0);
  EXPECT_EQ(dir.read("OLD"), "new");
  struct stat st {};
  ASSERT_EQ(::stat((d / "OLD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A new file: the permissions asked for, less the umask.
  mode_t mask = ::umask(022);
  posix::ReplaceOptions options;
  options.newFileMode = 0666;
  ASSERT_EQ(posix::replaceWholeFile((d / "NEW").string(), "n", options), 0);
  ::umask(mask);
  ASSERT_EQ(::stat((d / "NEW").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  // Without refuseUnwritable a read-only file is replaced like any other.
  ::chmod((d / "OLD").c_str(), 0444);
  ASSERT_EQ(posix::replaceWholeFile((d / "OLD").string(), "over a read-only file"), 0);
  EXPECT_EQ(dir.read("OLD"), "over a read-only file");

  // A name as long as the system takes: the temporary name beside it is no longer.
  const std::string longest(255, 'L');
  EXPECT_EQ(posix::replaceWholeFile((d / longest).string(), "long"), 0);
  EXPECT_EQ(dir.read(longest), "long");
  fs::remove(d / longest);

  // Nothing but the files themselves is left behind.
  EXPECT_EQ(namesIn(d), (std::set<std::string>{"NEW", "OLD"}));
}
// Each kind of name a replace may meet, under both policies: the result and what is left on
// disk afterwards. "written into" nodes keep their kind.
TEST(PosixReplaceFile, FileKindTable) {
  struct Case {
    const char* name;
    posix::NonRegular policy;
    int error;
    const char* kindAfter;   // of the name itself
    const char* bytesAfter;  // of the file the name finally stands for; null: not a file
  } cases[] = {
      {"regular file, refuse", posix::NonRegular::Refuse, 0, "file", "new"},
      {"link to a file, refuse", posix::NonRegular::Refuse, 0, "link", "new"},
      {"chain of links, refuse", posix::NonRegular::Refuse, 0, "link", "new"},
      {"dangling link, refuse", posix::NonRegular::Refuse, 0, "link", "new"},
      {"link loop, refuse", posix::NonRegular::Refuse, ELOOP, "link", nullptr},
      {"directory, refuse", posix::NonRegular::Refuse, EISDIR, "directory", nullptr},
      {"fifo, refuse", posix::NonRegular::Refuse, ESPIPE, "fifo", nullptr},
      {"device, refuse", posix::NonRegular::Refuse, ESPIPE, "device", nullptr},
      {"link to a device, refuse", posix::NonRegular::Refuse, ESPIPE, "link", nullptr},
      {"fifo with a reader, write into", posix::NonRegular::WriteInto, 0, "fifo", nullptr},
      {"fifo without a reader, write into", posix::NonRegular::WriteInto, ETIMEDOUT, "fifo", nullptr},
      {"device, write into", posix::NonRegular::WriteInto, 0, "device", nullptr},
      {"link to a device, write into", posix::NonRegular::WriteInto, 0, "link", nullptr},
      {"link loop, write into", posix::NonRegular::WriteInto, ELOOP, "link", nullptr},
      {"directory, write into", posix::NonRegular::WriteInto, EISDIR, "directory", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path d = dir.path();
    const fs::path name = d / "T";
    const std::string kind = c.name;
    fs::path finalFile = name;
    int reader = -1;
    if (kind.starts_with("regular")) dir.write("T", "old");
    if (kind.starts_with("link to a file"))
      dir.write("REAL", "old"), fs::create_symlink("REAL", name), finalFile = d / "REAL";
    if (kind.starts_with("chain")) {
      dir.write("REAL", "old");
      fs::create_symlink("REAL", d / "MID");
      fs::create_symlink("MID", name);
      finalFile = d / "REAL";
    }
    if (kind.starts_with("dangling")) fs::create_symlink("GONE", name), finalFile = d / "GONE";
    if (kind.starts_with("link loop")) fs::create_symlink("T2", name), fs::create_symlink("T", d / "T2");
    if (kind.starts_with("directory")) fs::create_directory(name);
    if (kind.starts_with("fifo")) {
      ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
    }
    if (kind.starts_with("fifo with a reader")) reader = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
    if (kind.starts_with("link to a device")) fs::create_symlink("/dev/null", name);
    posix::ReplaceOptions options;
    options.nonRegular = c.policy;
    options.patience = within(300ms);
    const std::string target = kind.starts_with("device") ? "/dev/null" : name.string();
    const auto t = Clock::now();
    EXPECT_EQ(posix::replaceWholeFile(target, "new", options), c.error) << std::strerror(c.error);
    EXPECT_LT(secondsSince(t), kWaitedTooLong);
    if (kind.starts_with("device")) {
      EXPECT_EQ(kindOf("/dev/null"), "device");
    } else {
      EXPECT_EQ(kindOf(name), c.kindAfter);
    }
    if (c.bytesAfter) {
      EXPECT_EQ(dir.read(finalFile.lexically_relative(d).string()), c.bytesAfter);
    }
    if (reader >= 0) {
      char buf[16] = {};
      EXPECT_EQ(::read(reader, buf, sizeof buf), 3);
      EXPECT_STREQ(buf, "new");
      ::close(reader);
    }
    // No temporary file is left beside it.
    for (const std::string& n : namesIn(d)) EXPECT_FALSE(n.starts_with(".")) << n;
  }
}
// A name that is one of this process's descriptors (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N) stands for what the descriptor has open: a pipe, or a file opened for
// appending or at some offset by the shell. Its link text ("pipe:[1234]", a path) is no
// name to follow, and the file behind it is never renamed over: the bytes go into the
// descriptor itself, where the shell's redirection put them.
TEST(PosixReplaceFile, AProcessDescriptorIsWrittenIntoWhereItStands) {
  TempDir dir;
  const fs::path d = dir.path();
  struct Case {
    const char* name;
    const char* prefix;  // the descriptor's name is prefix + its number
    const char* opened;  // "pipe", "append" (>> file), "offset" (after a header, shared)
  } cases[] = {
      {"a pipe as /dev/fd/N", "/dev/fd/", "pipe"},
      {"a pipe as /proc/self/fd/N", "/proc/self/fd/", "pipe"},
      {"a file opened to append", "/dev/fd/", "append"},
      {"a file written from an offset", "/proc/self/fd/", "offset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kind = c.opened;
    int fds[2] = {-1, -1};
    int fd = -1;
    if (kind == "pipe") {
      ASSERT_EQ(::pipe(fds), 0);
      fd = fds[1];
    } else {
      dir.write("LOG", "header\n");
      fd = ::open((d / "LOG").c_str(), kind == "append" ? O_WRONLY | O_APPEND : O_WRONLY);
      ASSERT_GE(fd, 0);
      if (kind == "offset") {
        ASSERT_EQ(::lseek(fd, 7, SEEK_SET), 7);
      }
    }
    struct stat before {};
    ::stat((d / "LOG").c_str(), &before);
    posix::ReplaceOptions writeInto;
    writeInto.nonRegular = posix::NonRegular::WriteInto;
    writeInto.patience = within(300ms);
    const std::string name = c.prefix + std::to_string(fd);
    EXPECT_EQ(posix::replaceWholeFile(name, "new\n", writeInto), 0) << std::strerror(errno);
    if (kind == "pipe") {
      ::close(fds[1]);
      char buf[16] = {};
      EXPECT_EQ(::read(fds[0], buf, sizeof buf), 4);
      EXPECT_STREQ(buf, "new\n");
      ::close(fds[0]);
      continue;
    }
    // What the shell writes after it goes after the bytes, in the same file.
    EXPECT_EQ(::write(fd, "tail\n", 5), 5);
    EXPECT_EQ(dir.read("LOG"), "header\nnew\ntail\n");
    struct stat after {};
    ::stat((d / "LOG").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Refused where only a regular file of one's own may be replaced.
    EXPECT_EQ(posix::replaceWholeFile(name, "refused"), ESPIPE);
    EXPECT_EQ(dir.read("LOG"), "header\nnew\ntail\n");
    ::close(fd);
    for (const std::string& n : namesIn(d)) EXPECT_FALSE(n.starts_with(".")) << n;
  }
}
TEST(PosixReplaceFile, AReplaceThatFailsPartWayLeavesTheOldFileWhole) {
  TempDir dir;
  dir.write("OLD", "the old file, whole");
  FileSizeLimit limit(1000);
  int e = posix::replaceWholeFile((dir.path() / "OLD").string(), std::string(5000, 'n'));
  limit.lift();
  EXPECT_EQ(e, EFBIG);
  EXPECT_EQ(dir.read("OLD"), "the old file, whole");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"OLD"});
}
TEST(PosixReplaceFile, ALeftoverOfAKilledRunDoesNotBlockALaterReplaceThatRemovesIt) {
  TempDir dir;
  const std::string path = (dir.path() / "OLD").string();
  dir.write("OLD", "the old file, whole");
  // A run killed while its new file has its hidden name: on a file system without unnamed
  // files, just before its rename.
  int renameAt = 0;
  {
    CallFaults faults;
    faults.withoutUnnamedFiles();
    ASSERT_EQ(posix::replaceWholeFile(path, "a first new file"), 0);
    for (std::size_t i = 0; i < faults.calls().size(); ++i)
      if (faults.calls()[i] == Call::Rename) renameAt = static_cast<int>(i) + 1;
  }
  ASSERT_NE(renameAt, 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CallFaults faults;
    faults.withoutUnnamedFiles();
    faults.killBefore(renameAt);
    (void)posix::replaceWholeFile(path, std::string(8 << 20, 'k'));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::set<std::string> leftovers;
  for (const std::string& n : namesIn(dir.path()))
    if (n.starts_with(".")) leftovers.insert(n);
  ASSERT_EQ(leftovers.size(), 1u) << "the killed run left no hidden file";
  // Also an old program's fixed name, and another file's hidden name.
  dir.write("OLD.new~", "left by an older version");
  dir.write(".OTHER.abcdefgh", "another file's");
  ASSERT_EQ(posix::replaceWholeFile(path, "stored after the kill"), 0);
  EXPECT_EQ(dir.read("OLD"), "stored after the kill");
  // What no new file of this name made it leaves alone; its own stale one goes.
  EXPECT_EQ(dir.read("OLD.new~"), "left by an older version");
  EXPECT_EQ(dir.read(".OTHER.abcdefgh"), "another file's");
  for (const std::string& n : leftovers) EXPECT_FALSE(dir.exists(n)) << n;
}
TEST(PosixReplaceFile, TwoProcessesReplacingOneNameAtOnceLeaveOneWholeFile) {
  TempDir dir;
  const std::string path = (dir.path() / "SHARED").string();
  const std::string a(100000, 'a'), b(150000, 'b');
  dir.write("SHARED", a);
  std::vector<pid_t> writers;
  for (const std::string* content : {&a, &b}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      for (int i = 0; i < 300; ++i) failures += posix::replaceWholeFile(path, *content) != 0;
      ::_exit(failures > 0 ? 1 : 0);
    }
    writers.push_back(pid);
  }
  // While they write, every read finds one whole file or the other.
  int reads = 0, torn = 0;
  int status[2] = {-1, -1};
  while (status[0] == -1 || status[1] == -1) {
    for (int i = 0; i < 2; ++i) {
      int s = 0;
      if (status[i] == -1 && ::waitpid(writers[static_cast<std::size_t>(i)], &s, WNOHANG) > 0) status[i] = s;
    }
    std::string got;
    ASSERT_EQ(posix::readFile(path, 1 << 20, got), 0);
    ++reads;
    torn += got != a && got != b;
  }
  for (int s : status) {
    EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << "a writer saw a failure";
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  std::string last = dir.read("SHARED");
  EXPECT_TRUE(last == a || last == b) << last.size() << " bytes";
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"SHARED"});
}

}  // namespace
}  // namespace ks::test
