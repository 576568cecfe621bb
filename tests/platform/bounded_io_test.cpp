#include "platform/bounded_io.h"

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
#include "support/patience.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
  EXPECT_EQ(
      posix::readFile((dir.path() / "EXACT").string(), 10, out, posix::ReadNonRegular::ReadIt, posix::Oversize::Refuse),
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

}  // namespace
}  // namespace ks::test
