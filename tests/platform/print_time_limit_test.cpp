#include "platform/print_time_limit.h"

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

}  // namespace
}  // namespace ks::test
