#pragma once
// How long a printer, a FIFO or a spool command may take no byte at all, or a spool command
// go on after its last byte, before that is a fault; and the variable that sets it, which
// both commands read the same way and refuse the same way.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace ks::posix {

// A printer that has to wake up, or a queue that has to start, may take a good while; one
// that has taken nothing for the default is not coming.
inline constexpr std::chrono::seconds kPrintTimeLimitLeast{1};
inline constexpr std::chrono::seconds kPrintTimeLimitMost{3600};
inline constexpr std::chrono::seconds kPrintTimeLimitDefault{30};
inline constexpr std::chrono::milliseconds kPrintTimeLimit = kPrintTimeLimitDefault;

inline constexpr char kPrintTimeoutVariable[] = "KEYSTRIP_PRINT_TIMEOUT";

// What a command says of a value of the variable that it refuses.
std::string printTimeoutRule();

// The time limit a value of the variable names; `fallback` when the variable is not set (a
// null `value`); nothing for a value that is no setting, the empty one included.
std::optional<std::chrono::milliseconds> timeLimitSetting(const char* value, std::chrono::milliseconds fallback);

// The time limit the environment `env` sets (an empty `env` sets none), as timeLimitSetting
// reads it: nothing when the variable holds no setting, which a command refuses at its
// start rather than carry on with a limit nobody asked for.
std::optional<std::chrono::milliseconds> printTimeLimitOf(const std::function<const char*(const char*)>& env,
                                                          std::chrono::milliseconds fallback = kPrintTimeLimit);

}  // namespace ks::posix
