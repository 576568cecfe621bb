#include "platform/posix_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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

// The names in a directory, hidden ones included.
std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

posix::Patience within(std::chrono::milliseconds limit) { return {limit, {}, {}}; }

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// One owner closes a descriptor once: a move hands it on and leaves nothing behind to close
// it again (which would close whatever file got that number meanwhile).
TEST(PosixUniqueFd, ClosesItsDescriptorOnceWhereverItWasMoved) {
  static_assert(!std::is_copy_constructible_v<posix::UniqueFd> && !std::is_copy_assignable_v<posix::UniqueFd>);
  int fd = -1;
  {
    posix::UniqueFd first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    fd = first.get();
    ASSERT_TRUE(isOpen(fd));
    posix::UniqueFd second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), fd);
    posix::UniqueFd third;
    third = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_TRUE(isOpen(fd));
  }
  EXPECT_FALSE(isOpen(fd));
  // Assigning over a held descriptor closes the old one; close() says how the close went.
  posix::UniqueFd held(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int old = held.get();
  held = posix::UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  EXPECT_NE(held.get(), old);
  EXPECT_FALSE(isOpen(old));
  EXPECT_EQ(held.close(), 0);
  EXPECT_FALSE(held);
  EXPECT_EQ(held.close(), 0);  // nothing held: nothing to close
  posix::UniqueFd bad(1 << 20);  // a number no file has
  EXPECT_EQ(bad.close(), EBADF);
}

// A value that is no setting is refused (no limit), never taken for the usual one: the
// commands say so rather than wait 30 s where 1 was asked for.
TEST(PosixTimeLimitSetting, WholeSecondsFromOneToAnHour) {
  constexpr std::chrono::milliseconds fallback{1234};
  constexpr long long kRefused = -1;
  struct Case {
    const char* value;
    long long ms;
  } cases[] = {
      {"1", 1000},        {"30", 30000},        {"3600", 3600000}, {"0", kRefused},
      {"3601", kRefused}, {"-1", kRefused},     {"1.5", kRefused}, {" 5", kRefused},
      {"5s", kRefused},   {"", kRefused},       {"abc", kRefused}, {"99999", kRefused},
      {"99999999999999999999", kRefused},
  };
  for (const Case& c : cases) {
    const auto limit = posix::timeLimitSetting(c.value, fallback);
    EXPECT_EQ(limit ? limit->count() : kRefused, c.ms) << '"' << c.value << '"';
  }
  EXPECT_EQ(posix::timeLimitSetting(nullptr, fallback), fallback);  // not set
}

TEST(PosixReadFile, OnlyRegularFilesAreReadAndNothingWaits) {
  TempDir dir;
  dir.write("KEYS", "0123456789");
  fs::create_directory(dir.path() / "ADIR");
  const std::string fifo = (dir.path() / "FIFO").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // A writer that keeps the FIFO open: a read of it would wait for ever.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  fs::create_symlink("/dev/zero", dir.path() / "ZERO");
  struct Case {
    const char* name;
    std::string path;
    std::size_t limit;
    int error;
    std::string bytes;
  } cases[] = {
      {"whole file", (dir.path() / "KEYS").string(), 100, 0, "0123456789"},
      {"cut at the limit", (dir.path() / "KEYS").string(), 4, 0, "0123"},
      {"missing", (dir.path() / "NOPE").string(), 100, ENOENT, ""},
      {"directory", (dir.path() / "ADIR").string(), 100, EISDIR, ""},
      {"fifo with a writer", fifo, 100, ESPIPE, ""},
      {"device", "/dev/zero", 100, ESPIPE, ""},
      {"link to a device", (dir.path() / "ZERO").string(), 100, ESPIPE, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "stale";
    const auto t = Clock::now();
    EXPECT_EQ(posix::readFile(c.path, c.limit, out), c.error);
    EXPECT_EQ(out, c.bytes);
    EXPECT_LT(secondsSince(t), kWaitedTooLong);
  }
  ::close(writer);
  ::close(reader);
}

// What is no regular file is refused before it is opened: an open has effects of its own
// (a FIFO's writer waiting for a reader is let go, a serial line is raised, a tape rewinds).
// The kernel notes every open of the FIFO in an inotify queue within the open itself, so
// the queue tells at once whether the read opened it.
TEST(PosixReadFile, WhatIsNoRegularFileIsNeverOpened) {
  TempDir dir;
  const std::string fifo = (dir.path() / "FIFO").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  posix::UniqueFd opens(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  ASSERT_TRUE(opens);
  ASSERT_GE(::inotify_add_watch(opens.get(), fifo.c_str(), IN_OPEN), 0);
  auto openedSinceLastLook = [&] {
    alignas(inotify_event) char buf[4096];
    return ::read(opens.get(), buf, sizeof buf) > 0;
  };
  std::string out;
  EXPECT_EQ(posix::readFile(fifo, 100, out), ESPIPE);
  EXPECT_FALSE(openedSinceLastLook()) << "the FIFO was opened";
  // The queue does see an open of the FIFO, so its silence above means something.
  posix::UniqueFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_TRUE(reader);
  EXPECT_TRUE(openedSinceLastLook());
}

// keystrip-print reads its inputs from pipes and FIFOs too, as a command-line tool does:
// to their end, and a device no further than the limit.
TEST(PosixReadFile, ACommandLineToolReadsAFifoToItsEndAndADeviceToTheLimit) {
  TempDir dir;
  const std::string fifo = (dir.path() / "FIFO").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The writer sends half, waits until the reader has read it, then sends the rest: the
  // reader goes on past a short read to the end.
  posix::UniqueFd reads(::inotify_init1(IN_CLOEXEC));
  ASSERT_TRUE(reads);
  ASSERT_GE(::inotify_add_watch(reads.get(), fifo.c_str(), IN_ACCESS), 0);
  pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    int fd = ::open(fifo.c_str(), O_WRONLY);
    ssize_t ignored = ::write(fd, "piped ", 6);
    pollfd read{reads.get(), POLLIN, 0};
    if (::poll(&read, 1, 10000) != 1) ::_exit(1);
    ignored = ::write(fd, "bytes", 5);
    (void)ignored;
    ::_exit(0);
  }
  std::string out;
  EXPECT_EQ(posix::readFile(fifo, 100, out, posix::ReadNonRegular::ReadIt), 0);
  EXPECT_EQ(out, "piped bytes");
  int status = -1;
  ::waitpid(writer, &status, 0);
  EXPECT_EQ(status, 0) << "the writer never saw its first half read";

  EXPECT_EQ(posix::readFile("/dev/zero", 5, out, posix::ReadNonRegular::ReadIt), 0);
  EXPECT_EQ(out, std::string(5, '\0'));
  fs::create_directory(dir.path() / "ADIR");
  EXPECT_EQ(posix::readFile((dir.path() / "ADIR").string(), 5, out, posix::ReadNonRegular::ReadIt), EISDIR);
}

// Bytes this process has read so far (rchar of /proc/self/io), or -1.
long long bytesReadSoFar() {
  std::FILE* f = std::fopen("/proc/self/io", "r");
  if (!f) return -1;
  long long n = -1;
  char key[32];
  long long value = 0;
  while (std::fscanf(f, "%31s %lld", key, &value) == 2)
    if (std::strcmp(key, "rchar:") == 0) n = value;
  std::fclose(f);
  return n;
}

TEST(PosixReadFile, AFileLongerThanTheLimitIsRefusedBeforeItIsRead) {
  TempDir dir;
  dir.write("EXACT", std::string(10, 'x'));
  dir.write("LONGER", std::string(11, 'x'));
  std::string out;
  EXPECT_EQ(posix::readFile((dir.path() / "EXACT").string(), 10, out, posix::ReadNonRegular::ReadIt,
                            posix::Oversize::Refuse),
            0);
  EXPECT_EQ(out, std::string(10, 'x'));
  EXPECT_EQ(posix::readFile((dir.path() / "LONGER").string(), 10, out, posix::ReadNonRegular::ReadIt,
                            posix::Oversize::Refuse),
            EFBIG);
  EXPECT_EQ(out, "");
  EXPECT_EQ(posix::readFile((dir.path() / "LONGER").string(), 10, out), 0);  // cut, as the program reads
  EXPECT_EQ(out, std::string(10, 'x'));

  // A gigabyte (sparse) at a limit of a mebibyte: looked at, not read.
  const fs::path big = dir.path() / "BIG";
  { std::ofstream(big).close(); }
  fs::resize_file(big, std::uintmax_t{1} << 30);
  const long long before = bytesReadSoFar();
  if (before < 0) GTEST_SKIP() << "no /proc/self/io";
  EXPECT_EQ(posix::readFile(big.string(), 1 << 20, out, posix::ReadNonRegular::ReadIt, posix::Oversize::Refuse), EFBIG);
  EXPECT_LT(bytesReadSoFar() - before, 65536);

  // What has no size is read one byte past the limit to tell.
  EXPECT_EQ(posix::readFile("/dev/zero", 5, out, posix::ReadNonRegular::ReadIt, posix::Oversize::Refuse), EFBIG);
  EXPECT_EQ(out, "");
}

TEST(PosixFollowLinks, ChainsDanglingLinksAndLoops) {
  TempDir dir;
  const fs::path d = dir.path();
  dir.write("REAL", "r");
  fs::create_directory(d / "SUB");
  fs::create_symlink("REAL", d / "ONE");
  fs::create_symlink("ONE", d / "TWO");
  fs::create_symlink("../REAL", d / "SUB" / "UP");
  fs::create_symlink("GONE", d / "DANGLING");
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
    if (c.error == 0) { EXPECT_EQ(target, c.target.string()); }
  }
}

TEST(PosixReplaceFile, ReplacesWholeKeepingPermissionsAndLinks) {
  TempDir dir;
  const fs::path d = dir.path();
  dir.write("OLD", "the old file, whole");
  ::chmod((d / "OLD").c_str(), 0640);
  ASSERT_EQ(posix::replaceFile((d / "OLD").string(), "new"), 0);
  EXPECT_EQ(dir.read("OLD"), "new");
  struct stat st {};
  ASSERT_EQ(::stat((d / "OLD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A new file: the permissions asked for, less the umask.
  mode_t mask = ::umask(022);
  posix::ReplaceOptions options;
  options.newFileMode = 0666;
  ASSERT_EQ(posix::replaceFile((d / "NEW").string(), "n", options), 0);
  ::umask(mask);
  ASSERT_EQ(::stat((d / "NEW").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  // Without refuseUnwritable a read-only file is replaced like any other.
  ::chmod((d / "OLD").c_str(), 0444);
  ASSERT_EQ(posix::replaceFile((d / "OLD").string(), "over a read-only file"), 0);
  EXPECT_EQ(dir.read("OLD"), "over a read-only file");

  // A name as long as the system takes: the temporary name beside it is no longer.
  const std::string longest(255, 'L');
  EXPECT_EQ(posix::replaceFile((d / longest).string(), "long"), 0);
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
    const char* kindAfter;    // of the name itself
    const char* bytesAfter;   // of the file the name finally stands for; null: not a file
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
    if (kind.starts_with("link to a file")) dir.write("REAL", "old"), fs::create_symlink("REAL", name), finalFile = d / "REAL";
    if (kind.starts_with("chain")) {
      dir.write("REAL", "old");
      fs::create_symlink("REAL", d / "MID");
      fs::create_symlink("MID", name);
      finalFile = d / "REAL";
    }
    if (kind.starts_with("dangling")) fs::create_symlink("GONE", name), finalFile = d / "GONE";
    if (kind.starts_with("link loop")) fs::create_symlink("T2", name), fs::create_symlink("T", d / "T2");
    if (kind.starts_with("directory")) fs::create_directory(name);
    if (kind.starts_with("fifo")) { ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0); }
    if (kind.starts_with("fifo with a reader")) reader = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
    if (kind.starts_with("link to a device")) fs::create_symlink("/dev/null", name);
    posix::ReplaceOptions options;
    options.nonRegular = c.policy;
    options.patience = within(300ms);
    const std::string target = kind.starts_with("device") ? "/dev/null" : name.string();
    const auto t = Clock::now();
    EXPECT_EQ(posix::replaceFile(target, "new", options), c.error) << std::strerror(c.error);
    EXPECT_LT(secondsSince(t), kWaitedTooLong);
    if (kind.starts_with("device")) {
      EXPECT_EQ(kindOf("/dev/null"), "device");
    } else {
      EXPECT_EQ(kindOf(name), c.kindAfter);
    }
    if (c.bytesAfter) { EXPECT_EQ(dir.read(finalFile.lexically_relative(d).string()), c.bytesAfter); }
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
    const char* prefix;   // the descriptor's name is prefix + its number
    const char* opened;   // "pipe", "append" (>> file), "offset" (after a header, shared)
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
      if (kind == "offset") { ASSERT_EQ(::lseek(fd, 7, SEEK_SET), 7); }
    }
    struct stat before {};
    ::stat((d / "LOG").c_str(), &before);
    posix::ReplaceOptions writeInto;
    writeInto.nonRegular = posix::NonRegular::WriteInto;
    writeInto.patience = within(300ms);
    const std::string name = c.prefix + std::to_string(fd);
    EXPECT_EQ(posix::replaceFile(name, "new\n", writeInto), 0) << std::strerror(errno);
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
    EXPECT_EQ(posix::replaceFile(name, "refused"), ESPIPE);
    EXPECT_EQ(dir.read("LOG"), "header\nnew\ntail\n");
    ::close(fd);
    for (const std::string& n : namesIn(d)) EXPECT_FALSE(n.starts_with(".")) << n;
  }
}

TEST(PosixReplaceFile, AReplaceThatFailsPartWayLeavesTheOldFileWhole) {
  TempDir dir;
  dir.write("OLD", "the old file, whole");
  FileSizeLimit limit(1000);
  int e = posix::replaceFile((dir.path() / "OLD").string(), std::string(5000, 'n'));
  limit.lift();
  EXPECT_EQ(e, EFBIG);
  EXPECT_EQ(dir.read("OLD"), "the old file, whole");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"OLD"});
}

TEST(PosixReplaceFile, ALeftoverOfAKilledRunDoesNotBlockALaterReplace) {
  TempDir dir;
  const std::string path = (dir.path() / "OLD").string();
  dir.write("OLD", "the old file, whole");
  // A run killed while it writes: a child replacing the file with a large one over and
  // over, killed once its temporary file is there.
  std::set<std::string> leftovers;
  for (int attempt = 0; attempt < 50 && leftovers.empty(); ++attempt) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const std::string big(8 << 20, 'k');
      for (;;) posix::replaceFile(path, big);
    }
    for (int i = 0; i < 2000 && leftovers.empty(); ++i) {
      for (const std::string& n : namesIn(dir.path()))
        if (n.starts_with(".")) leftovers.insert(n);
      if (leftovers.empty()) ::usleep(500);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    leftovers.clear();
    for (const std::string& n : namesIn(dir.path()))
      if (n.starts_with(".")) leftovers.insert(n);
  }
  ASSERT_FALSE(leftovers.empty()) << "the child was never caught with its temporary file";
  // Also an old program's fixed name.
  dir.write("OLD.new~", "left by an older version");
  ASSERT_EQ(posix::replaceFile(path, "stored after the kill"), 0);
  EXPECT_EQ(dir.read("OLD"), "stored after the kill");
  // What this run did not make it leaves alone.
  EXPECT_EQ(dir.read("OLD.new~"), "left by an older version");
  for (const std::string& n : leftovers) EXPECT_TRUE(dir.exists(n)) << n;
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
      for (int i = 0; i < 300; ++i) failures += posix::replaceFile(path, *content) != 0;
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

TEST(PosixWrite, AWriteThatNobodyTakesGivesUpAfterItsLimitOrWhenStopped) {
  TempDir dir;
  const std::string fifo = (dir.path() / "FIFO").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // No reader: the open gives up.
  auto t = Clock::now();
  posix::Opened none = posix::openForWriting(fifo, 0, 0, within(300ms));
  EXPECT_FALSE(none.fd);
  EXPECT_EQ(none.error, ETIMEDOUT);
  EXPECT_GT(secondsSince(t), 0.25);
  EXPECT_LT(secondsSince(t), kWaitedTooLong);
  // A reader that never reads: the write fills the pipe, then gives up.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  posix::Opened opened = posix::openForWriting(fifo, 0, 0, within(300ms));
  ASSERT_TRUE(opened.fd);
  const int fd = opened.fd.get();
  t = Clock::now();
  EXPECT_EQ(posix::writeAll(fd, std::string(1 << 20, 'x'), within(300ms)), ETIMEDOUT);
  EXPECT_LT(secondsSince(t), kWaitedTooLong);
  // The stop question ends a wait however long its limit.
  int asked = 0;
  posix::Patience stopping{60s, [&] { return ++asked > 2; }, {}};
  t = Clock::now();
  EXPECT_EQ(posix::writeAll(fd, "more", stopping), EINTR);
  EXPECT_LT(secondsSince(t), kWaitedTooLong);
  ::close(reader);
}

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
      if (c.writeError == 0) { EXPECT_EQ(cmd.finish(within(500ms)), c.finishError); }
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
      {"far more than a pipe holds", "seq 1 20000 >&2; cat >/dev/null; seq 1 20000 >&2; exit 1", EIO,
       {"19991", "19992", "19993", "19994", "19995", "19996", "19997", "19998", "19999", "20000"}},
      // Over 4096 bytes in the last ten lines: those whose beginning is lost are left out.
      {"long lines", "cat >/dev/null; for i in 1 2 3; do printf '%02000d\\n' $i >&2; done; exit 1", EIO,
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
