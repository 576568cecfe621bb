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
      {"1", 1000},
      {"30", 30000},
      {"3600", 3600000},
      {"0", kRefused},
      {"3601", kRefused},
      {"-1", kRefused},
      {"1.5", kRefused},
      {" 5", kRefused},
      {"5s", kRefused},
      {"", kRefused},
      {"abc", kRefused},
      {"99999", kRefused},
      {"99999999999999999999", kRefused},
  };
  for (const Case& c : cases) {
    const auto limit = posix::timeLimitSetting(c.value, fallback);
    EXPECT_EQ(limit ? limit->count() : kRefused, c.ms) << '"' << c.value << '"';
  }
  EXPECT_EQ(posix::timeLimitSetting(nullptr, fallback), fallback);  // not set
}

// Both commands refuse a bad value with these words and read a good one the same way.
TEST(PosixPrintTimeLimit, TheRuleAndTheEnvironment) {
  EXPECT_EQ(posix::printTimeoutRule(),
            "KEYSTRIP_PRINT_TIMEOUT must be a whole number of seconds from 1 to 3600 (without it the limit is 30)");
  EXPECT_EQ(posix::kPrintTimeLimit, std::chrono::milliseconds(30000));
  struct Case {
    const char* value;  // of KEYSTRIP_PRINT_TIMEOUT; null: not set
    long long ms;       // -1: refused
  } cases[] = {{nullptr, 30000}, {"7", 7000}, {"0", -1}, {"", -1}};
  for (const Case& c : cases) {
    const auto env = [&](const char* name) -> const char* {
      return std::string(name) == "KEYSTRIP_PRINT_TIMEOUT" ? c.value : "5";
    };
    const auto limit = posix::printTimeLimitOf(env);
    EXPECT_EQ(limit ? limit->count() : -1, c.ms) << (c.value ? c.value : "(not set)");
  }
  // No environment at all sets nothing, and the fallback given stands.
  EXPECT_EQ(posix::printTimeLimitOf({}, std::chrono::milliseconds(1234)), std::chrono::milliseconds(1234));
}

}  // namespace
}  // namespace ks::test
