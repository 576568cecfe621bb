#include "platform/file_descriptor.h"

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
  EXPECT_EQ(held.close(), 0);    // nothing held: nothing to close
  posix::UniqueFd bad(1 << 20);  // a number no file has
  EXPECT_EQ(bad.close(), EBADF);
}

}  // namespace
}  // namespace ks::test
