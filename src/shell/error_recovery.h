#pragma once
// The program's one error recovery. Every file operation sets the error context before it
// touches a file; a DeviceError raised while it runs is sorted here by context and number:
// the start-up case and the fatal report end the program, the drive and printer dialogues
// let the user continue at the operation's continue point or go back to the main menu.
#include <functional>

#include "platform/flow.h"
#include "shell/state.h"

namespace ks {

using Operation = std::function<void(State&)>;

// Runs op; when it fails with a DeviceError, handles the error, and on a continue runs the
// continue point of the error context the same way, as often as the user retries.
void runGuarded(State& st, Operation op);

// What the recovery does with one error: returns the continue point to run, or throws
// Abandon (main menu chosen) or EndProgram.
Operation handleDeviceError(State& st, const DeviceError& e);

enum class ErrorCase { StartUp, Drive, Printer, Fatal };
ErrorCase sortError(int errorContext, int errorNumber);

// The start-up message naming the failing file, then the end of the program.
[[noreturn]] void startUpFailure(State& st);
// The fatal error report, then the end of the program.
[[noreturn]] void fatalErrorReport(State& st, const DeviceError& e);

}  // namespace ks
