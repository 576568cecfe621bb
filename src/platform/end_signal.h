#pragma once
// The end signal (SIGTERM, SIGHUP, SIGINT or SIGQUIT) that has come and not been acted on
// yet. The terminal backend's handler sets it; every wait of the program, and every
// blocking step of a print, looks at it when it wakes up, so that the first end signal
// ends the program with the terminal restored.
#include <csignal>

namespace ks {

// 0 while no end signal has come, else its number.
extern volatile std::sig_atomic_t gEndSignal;

inline int pendingEndSignal() { return gEndSignal; }

}  // namespace ks
