#pragma once
// A wait of the file layer bounded by `limit` alone: nothing cuts it short, no peer ends it.
#include <chrono>

#include "platform/bounded_io.h"

namespace ks::test {

inline posix::Patience within(std::chrono::milliseconds limit) { return {limit, {}, {}}; }

}  // namespace ks::test
