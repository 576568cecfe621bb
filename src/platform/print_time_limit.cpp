/*
 * Turns the text of the environment variable into a time limit, and words its refusal from the
 * same constants that bound the check, so the message and the accepted range cannot drift apart.
 */
#include "platform/print_time_limit.h"

namespace ks::posix {

std::string printTimeoutRule() {
  return std::string(kPrintTimeoutVariable) + " must be a whole number of seconds from " +
         std::to_string(kPrintTimeLimitLeast.count()) + " to " + std::to_string(kPrintTimeLimitMost.count()) +
         " (without it the limit is " + std::to_string(kPrintTimeLimitDefault.count()) + ")";
}

std::optional<std::chrono::milliseconds> timeLimitSetting(const char* value, std::chrono::milliseconds fallback) {
  if (!value) return fallback;
  if (!*value) return std::nullopt;
  long seconds = 0;
  for (const char* c = value; *c; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    seconds = seconds * 10 + (*c - '0');
    // Checked after each digit, so the number never grows far enough to overflow: "3601" and a row
    // of a hundred nines both end here. Leading zeros do no harm, "0030" being 30.
    if (seconds > kPrintTimeLimitMost.count()) return std::nullopt;
  }
  if (seconds < kPrintTimeLimitLeast.count()) return std::nullopt;
  return std::chrono::seconds(seconds);
}

std::optional<std::chrono::milliseconds> printTimeLimitOf(const std::function<const char*(const char*)>& env,
                                                          std::chrono::milliseconds fallback) {
  return timeLimitSetting(env ? env(kPrintTimeoutVariable) : nullptr, fallback);
}

}  // namespace ks::posix
